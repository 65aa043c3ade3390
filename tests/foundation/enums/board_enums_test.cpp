/*
 * Pins the numeric values of the board enums, because stored data holds the numbers and a
 * renumbering would change its meaning without a compile error. The tests compare values within
 * one enum, across enums and against literals, and then check the conversion between values and
 * names.
 */
#include <gtest/gtest.h>

#include "foundation/enums/M_Enums.h"

namespace {
// Takes any enum type, since scoped enums do not convert to int by themselves.
constexpr int N(auto e) {
    return static_cast<int>(e);
}
} // namespace

// Level files and saved keys store these numbers; a few that are easy to get wrong.
TEST(BoardEnums, NumbersBelow34DifferBetweenItemTypeAndSquareState) {
    EXPECT_EQ(N(M_ItemType::CrossMarch), 2);
    EXPECT_EQ(N(M_SquareState::Block1), 2);
    EXPECT_EQ(N(M_ItemType::SantaGift), 10);
    // SantaGift is 10 as an item type but 26 as a square state, so a plain cast between the two
    // enums gives the wrong element in this range.
    EXPECT_EQ(N(M_SquareState::SantaGift), 26);
    EXPECT_EQ(N(M_ItemType::BombBox), 11);
    EXPECT_EQ(N(M_SquareState::BombBox), 27);
}

TEST(BoardEnums, ElementCodesFrom34MatchAcrossEnums) {
    struct Row {
        M_ItemType type;
        M_SquareState square;
    };
    const Row rows[] = {
        {M_ItemType::ColorBomb, M_SquareState::ColorBomb},
        {M_ItemType::Book_O, M_SquareState::Book_O},
        {M_ItemType::Stone_G, M_SquareState::Stone_G},
        {M_ItemType::GemBoxOpen, M_SquareState::GemBoxOpen},
        {M_ItemType::Bone8_Col, M_SquareState::Bone8_Col},
        {M_ItemType::PushRocket_O, M_SquareState::PushRocket_O},
        {M_ItemType::GopherBaseCandy, M_SquareState::GopherBaseCandy},
    };
    for (const Row& r : rows)
        EXPECT_EQ(N(r.type), N(r.square));
    // The rows above would still agree if both enums shifted together; this literal fixes the
    // actual number.
    EXPECT_EQ(N(M_ItemType::GopherBaseCandy), 211);
    EXPECT_EQ(N(M_ItemColor::Color_GopherCandy), 210);
}

TEST(BoardEnums, PendingCodesAreHundredPlusContentExceptPlainCandies) {
    EXPECT_EQ(N(M_SquareState::Pending_ItemNull), 100 + N(M_SquareState::ItemNull));
    EXPECT_EQ(N(M_SquareState::Pending_Frozen4), 100 + N(M_SquareState::Frozen4));
    EXPECT_EQ(N(M_SquareState::Pending_GemBox), 100 + N(M_SquareState::GemBoxClose));
    EXPECT_EQ(N(M_SquareState::Pending_GopherCandy), 100 + N(M_SquareState::GopherBaseCandy));
    // The plain candies break the rule: the sum for GopherBaseCandy ends at 100 + 211 = 311, and
    // these codes carry on from 312.
    EXPECT_EQ(N(M_SquareState::Pending_NormalG), 312);
    EXPECT_EQ(N(M_SquareState::Pending_NormalO), 317);
    EXPECT_EQ(N(M_SquareState::Pending_FiveMarch), 318);
}

TEST(BoardEnums, ColourCodesKeepTheirGaps) {
    EXPECT_EQ(N(M_ItemColor::Color_specail_B), 11);
    EXPECT_EQ(N(M_ItemColor::Color_Multy), 12);
    EXPECT_EQ(N(M_ItemColor::Color_Book), 13);
    EXPECT_EQ(N(M_ItemColor::Bottle_Item), 67);
    EXPECT_EQ(N(M_ItemColor::Cream), 88);
    EXPECT_EQ(N(M_ItemColor::Color_specail_Scoreched), 108);
    EXPECT_EQ(N(M_ItemAnimState::dead), 10);
    EXPECT_EQ(N(M_GameState::waitToPush), 22);
}

TEST(BoardEnums, NamesRoundTripAndUnknownValuesPrintAsNumbers) {
    EXPECT_EQ(EnumName(M_ItemColor::Color_Multy), "Color_Multy");
    EXPECT_EQ(EnumName(M_SquareState::Pending_FiveMarch), "Pending_FiveMarch");
    // 212 has no name in the enum, so its digits are printed instead.
    EXPECT_EQ(EnumName(static_cast<M_SquareState>(212)), "212");
    EXPECT_EQ(EnumParse<M_ItemType>("Specail"), M_ItemType::Specail);
    // Parsing needs the exact spelling of the member; a near match gives an empty optional, not a
    // default value.
    EXPECT_FALSE(EnumParse<M_ItemType>("Special").has_value());
}
