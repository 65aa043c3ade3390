// Flower strings, the cookie maker's spread, magic grass and growth.

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Random.h"
#include "foundation/tuning/M_Functions.h"
#include "mechanics/StoneManager.h"
#include "support/BoardFixture.h"
#include "support/Frames.h"

using testkit::RunFor;

namespace {

using fixture::V;

// Dereferences the shared instance without a null check, so a test builds its Board before it
// calls this.
MoveEffectManager& Effects() {
    return *MoveEffectManager::Instance;
}

// Flower squares; each flower item carries its blocker view.
void Flowers(fixture::Board& b, std::initializer_list<std::pair<int, int>> cells) {
    for (auto [x, y] : cells) {
        b.square(x, y)->SquareState = M_SquareState::FlowerState1;
        // A cell without an item still becomes a flower square but gets no StoneManager.
        if (ItemManager* im = b.item(x, y))
            im->gameObject().AddComponent<StoneManager>().m_gamePlay = &b.gp();
    }
}

// Hits one flower as both cells of the call, then lets 2/60 s pass so that the result can be read
// by the next line of a test.
void HitFlower(int x, int y) {
    Effects().tryCleanBlock(V(x, y), M_ItemColor::Color_G, nullptr, V(x, y), false, false);
    RunFor(2.f / 60);
}

TEST(Flowers, OnlyTheHitFlowerGrowsAndTheThirdHitCollectsTheString) {
    fixture::Board b;
    b.Set({"1 1 1"});
    Flowers(b, {{0, 0}, {1, 0}, {2, 0}});
    HitFlower(1, 0);
    HitFlower(1, 0);
    // Two hits take the middle flower from state 1 to state 3, and its neighbours stay at state 1
    // although they belong to the same string.
    EXPECT_EQ(b.square(1, 0)->SquareState, M_SquareState::FlowerState3);
    EXPECT_EQ(b.square(0, 0)->SquareState, M_SquareState::FlowerState1);
    EXPECT_EQ(b.square(2, 0)->SquareState, M_SquareState::FlowerState1);
    HitFlower(1, 0);
    EXPECT_EQ(Effects().flowerString.size(), 3u);
    // The wait is 0.06 s per flower plus 0.2 s: 0.38 s for three flowers, and 0.5 s for the five
    // in the later test.
    EXPECT_FLOAT_EQ(b.gp().waitTime, 3 * 0.06f + 0.2f);
    RunFor(1.0f);
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(b.square(x, 0)->SquareState, M_SquareState::Normal);
        EXPECT_EQ(b.item(x, 0), nullptr);
    }
}

TEST(Flowers, StringIsBreadthFirstAndDiagonalsAreSeparate) {
    fixture::Board b;
    b.Set({". 1 .", "1 1 1", ". . 1"});
    Flowers(b, {{1, 2}, {0, 1}, {1, 1}, {2, 1}, {2, 0}});
    // (0,0) touches (0,1) through a side, so it belongs to the string too.
    b.square(0, 0)->SquareState = M_SquareState::FlowerState1;
    // The traversal is called directly here, so the visit marks and the list are emptied first;
    // otherwise cells left from an earlier walk could change the size and order checked below.
    Effects().ClearVisitFlower();
    Effects().flowerString.clear();
    Effects().TraversalFlowerString(1, 1);
    // Five cells come from Flowers and the sixth is (0,0), which has no item: the walk goes by
    // square state. It starts at (1,1), then takes (1,2) above it.
    ASSERT_EQ(Effects().flowerString.size(), 6u);
    EXPECT_EQ(Effects().flowerString[0].x, 1);
    EXPECT_EQ(Effects().flowerString[1].y, 2); // up first
    fixture::Board c;
    c.Set({". 1", "1 ."});
    Flowers(c, {{0, 0}, {1, 1}});
    Effects().ClearVisitFlower();
    Effects().flowerString.clear();
    Effects().TraversalFlowerString(0, 0);
    EXPECT_EQ(Effects().flowerString.size(), 1u);
}

TEST(Flowers, FiveFlowerStringWaitsHalfASecond) {
    fixture::Board b;
    b.Set({"1 1 1 1 1"});
    Flowers(b, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
    // The struck flower starts at state 3, so a single hit collects the string.
    b.square(0, 0)->SquareState = M_SquareState::FlowerState3;
    HitFlower(0, 0);
    EXPECT_FLOAT_EQ(b.gp().waitTime, 0.5f);
    // With the 2/60 s inside HitFlower this is about 0.63 s after the hit. The last of five
    // flowers starts 4 * 0.06 = 0.24 s after the first, so the two can be told apart here.
    RunFor(0.5f + 0.067f + 0.03f);
    EXPECT_EQ(b.item(0, 0), nullptr); // the first has vanished
    EXPECT_NE(b.item(4, 0), nullptr); // the last starts 0.24 s after the first
    RunFor(0.3f);
    EXPECT_EQ(b.item(4, 0), nullptr);
}

TEST(CookieMaker, CornerMakerSpreadsOnlyToFreePlainSquares) {
    fixture::Board b;
    b.Set({"1 .", "1 2L"});
    b.item(0, 0)->ItemType = M_ItemType::CookieMaker;
    Effects().tryCleanBlock(V(0, 0), M_ItemColor::Color_G, nullptr, V(0, 0), false, true);
    RunFor(2.f / 60);
    EXPECT_EQ(b.item(0, 0), nullptr);
    EXPECT_EQ(b.square(0, 0)->SquareState_Down, M_SquareState::Cookie1);
    // The maker's own square and the free one above it turn to cookie, while the locked neighbour
    // keeps its lower state.
    EXPECT_EQ(b.square(0, 1)->SquareState_Down, M_SquareState::Cookie1);
    EXPECT_EQ(b.square(1, 0)->SquareState_Down, M_SquareState::Normal); // locked
    // A column off the board must be answered with false.
    EXPECT_FALSE(Effects().JudgeCookieMaker(-1, 0));
    b.square(1, 1)->SquareState_Down = M_SquareState::Frozen1;
    EXPECT_FALSE(Effects().JudgeCookieMaker(1, 1));
}

TEST(Growth, MagicGrassAddsItsDrawAndGrowAddsOne) {
    fixture::Board b;
    b.Set({"1 2"});
    // Find a seed whose grass draw is 3.
    int seed = 0;
    for (; seed < 1000; ++seed) {
        engine::Random::InitState(seed);
        if (M_Functions::GetRandomPowerOfGrass() == 3) break;
    }
    // The search has used up the draw, so the seed is set again before each grass call to make it
    // draw the same 3.
    engine::Random::InitState(seed);
    Effects().MagicGrassAddPower(&b.item(0, 0)->gameObject());
    // A new candy has power 1, so 1 + 3 = 4; the second candy is set to 2 and reaches 5.
    EXPECT_EQ(b.item(0, 0)->m_Power, 4);
    b.item(1, 0)->m_Power = 2;
    engine::Random::InitState(seed);
    Effects().MagicGrassAddPower(&b.item(1, 0)->gameObject());
    EXPECT_EQ(b.item(1, 0)->m_Power, 5);
    b.Set({"1"});
    Effects().Grow(V(0, 0));
    EXPECT_EQ(b.item(0, 0)->m_Power, 2);
}

} // namespace
