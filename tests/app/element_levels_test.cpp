// Shipped levels built around one element play to their end with that element's own
// behaviour: no stand-in of it is reached on the way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/LevelSession.h"

namespace {

struct ElementLevel {
    int level;
    std::vector<std::string> words; // a stand-in whose name holds one belongs to the element
};

const ElementLevel kLevels[] = {
    {8, {"Lock"}},
    {11, {"GoldKey"}},
    {12, {"Pend"}},
    {13, {"Extend"}},
    {14, {"Door"}},
    {15, {"PassLine"}},
    {16, {"Tata", "Gum"}},
    {17, {"FlowerString"}},
    {18, {"Coco", "YellowFlower", "ShowFlowers"}},
    {19, {"Gopher"}},
    {20, {"PushRocket"}},
    {26, {"CrossWall"}},
    {42, {"Bone"}},
    {43, {"ItemMachine"}},
    {44, {"Pudding"}},
    {45, {"StoneMaker", "CreateStone"}},
    {56, {"Macaroon"}},
    {57, {"ColorBomb", "BombStart", "CleanColor"}},
};

} // namespace

TEST(ElementLevels, PlayToTheirEndWithoutTheElementsStandIns) {
    for (const ElementLevel& e : kLevels) {
        for (unsigned seed : {1u, 2u}) {
            LevelSession::Options o;
            o.level = e.level;
            o.seed = seed;
            const LevelOutcome r = LevelSession::PlayLevel(std::move(o));
            EXPECT_TRUE(r.end == PlayEnd::Won || r.end == PlayEnd::Lost)
                << "level " << e.level << " seed " << seed << ": " << PlayEndName(r.end);
            for (const std::string& name : r.standIns)
                for (const std::string& w : e.words)
                    EXPECT_EQ(name.find(w), std::string::npos)
                        << "level " << e.level << " seed " << seed << " reached " << name;
        }
    }
}
