#include <gtest/gtest.h>

#include "mechanics/ItemId.h"

TEST(ItemId, TableOfIds) {
    using W = ItemIdInfo::What;
    struct Case {
        int id;
        W what;
        int code, kind, colour;
    } cases[] = {
        {1023, W::Candy, 0, 2, 3},   // cross special of colour 3
        {1040, W::Candy, 0, 4, 0},   // column special of a random colour
        {1000, W::Candy, 0, 0, 0},   // plain candy of a random colour
        {1007, W::Candy, 0, 0, 7},   // plain candy of colour 7
        {1010, W::Candy, 0, 1, 0},   // five-match special
        {1031, W::Candy, 0, 3, 1},   // row special of colour 1
        {1050, W::Nothing, 0, 5, 0}, // kinds above 4 make nothing
        {0, W::Invalid, 0, 0, 0},    // no id drawn
        {-3, W::Invalid, 0, 0, 0},    {35, W::Element, 35, 0, 0}, // an element code
        {999, W::Element, 999, 0, 0},
    };
    for (const Case& c : cases) {
        const ItemIdInfo r = DecodeItemId(c.id);
        EXPECT_EQ(r.what, c.what) << c.id;
        EXPECT_EQ(r.elementCode, c.code) << c.id;
        if (c.what == W::Candy || c.what == W::Nothing) {
            EXPECT_EQ(r.kind, c.kind) << c.id;
            EXPECT_EQ(r.colour, c.colour) << c.id;
        }
    }
}
