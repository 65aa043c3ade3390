// The shuffle: random deals, the built deal's cells and the give-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "../support/BoardFixture.h"
#include "engine/Debug.h"
#include "engine/Random.h"
#include "support/Frames.h"

namespace {

struct ShuffleBoard : fixture::Board {
    ShuffleBoard() {
        level().ColumnTopLine.fill(8);
        engine::Engine::Tick(1.f / 60.f);
        me = MoveEffectManager::Instance.get();
    }
    void Start() {
        gp().m_gameState(M_GameState::waitToReset);
        gp().StartCoroutine(me->ResetAllItemsPosition());
    }
    void Run(float seconds) { testkit::Seconds(seconds); }
    std::map<int, int> ColourCounts() {
        std::map<int, int> n;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                if (ItemManager* im = item(x, y)) ++n[static_cast<int>(im->m_Color)];
        return n;
    }
    MoveEffectManager* me = nullptr;
};

std::vector<engine::Vector2> Sorted(std::vector<engine::Vector2> v) {
    std::sort(v.begin(), v.end(),
              [](auto a, auto b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    return v;
}

} // namespace

TEST(Shuffle, BoardWithoutMovableCandiesOnlyWaitsAndRefills) {
    ShuffleBoard b;
    b.Set({"1S 2S . 3X", "4! 5! 6!"}); // stones, a special and candies that cannot move
    const auto before = b.ColourIndex();
    b.gp().waitTime = 0.5f;
    b.Start();
    b.Run(1.1f);
    EXPECT_EQ(b.gp().m_gameState(), M_GameState::waitToReset);
    b.Run(0.25f); // 0.05 + 0.3 + 0.905 s after the start
    EXPECT_EQ(b.gp().m_gameState(), M_GameState::waitToCreateNew);
    EXPECT_FLOAT_EQ(b.gp().waitTime, 0.f);
    EXPECT_EQ(b.ColourIndex(), before);
    EXPECT_EQ(b.me->ResetIndex, 0);
}

TEST(Shuffle, TwoSpecialsAreNotAMoveAndNoColourOfThreeGivesUp) {
    ShuffleBoard b;
    // Five plain candies of five colours: no deal makes a move, no colour has three
    // candies. The two specials side by side are a move for the hint, not for the shuffle.
    b.Set({"1 . 2 . 3 . 4 . 5", ". . . . . . . . .", "6X 6R"});
    const auto before = b.ColourIndex();
    std::vector<engine::GameObject*> objects;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            objects.push_back(b.gp().ItemPool[x][y].get());
    ASSERT_EQ(b.march().findNextMove().size(), 2u);
    b.gp().waitTime = 0.77f;
    engine::Debug::Capture log;
    b.Start();
    b.Run(0.5f);
    EXPECT_EQ(b.me->ResetIndex, 11);
    EXPECT_TRUE(b.me->m_lastShuffleGaveUp);
    EXPECT_EQ(b.gp().m_gameState(), M_GameState::waitToCreateNew);
    EXPECT_FLOAT_EQ(b.gp().waitTime, 0.77f); // the give-up leaves the wait as it was
    std::size_t k = 0;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            EXPECT_EQ(b.gp().ItemPool[x][y].get(), objects[k++]) << x << "," << y;
    EXPECT_EQ(b.ColourIndex(), before);
}

// Five candies of five colours in one row: no colour has three, so the built deal cannot
// choose, yet the row can hold a line. Two of them take the commonest colour (all tie: the
// lowest, 1) and the board is left with a move instead of waiting for a booster.
TEST(Shuffle, NoColourOfThreeOnCellsThatHoldALineRecoloursTwoCandies) {
    ShuffleBoard b;
    b.Set({"1 2 3 4 5"});
    ASSERT_LT(b.march().findNextMove().size(), 2u);
    b.gp().waitTime = 0.77f;
    engine::Debug::Capture log;
    b.Start();
    b.Run(2.f);
    EXPECT_FALSE(b.me->m_lastShuffleGaveUp);
    EXPECT_EQ(b.me->ResetIndex, 11);
    EXPECT_EQ(b.gp().m_gameState(), M_GameState::waitToCreateNew);
    EXPECT_FLOAT_EQ(b.gp().waitTime, 0.f);
    const auto n = b.ColourCounts();
    EXPECT_EQ(n.at(1), 3);
    int others = 0;
    for (int c = 2; c <= 5; ++c)
        others += n.count(c) ? n.at(c) : 0;
    EXPECT_EQ(others, 2) << "only two candies change colour";
    EXPECT_GT(b.march().findNextMove().size(), 2u);
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            if (ItemManager* im = b.item(x, y)) {
                EXPECT_EQ(im->X, x);
                EXPECT_EQ(im->Y, y);
            }
}

TEST(Shuffle, DealLeavesAMoveAndEveryCandyLandsOnItsCell) {
    ShuffleBoard b;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            b.Put(x, y, fixture::ParseCell(std::to_string(1 + (x + 2 * y) % 3 + 3 * (y % 2))));
    b.Put(4, 4, fixture::ParseCell("1X")); // a special stays where it is
    engine::GameObject* special = b.gp().ItemPool[4][4].get();
    ASSERT_TRUE(b.march().findNextMove().empty());
    const auto counts = b.ColourCounts();
    engine::Random::InitState(11);
    b.Start();
    b.Run(0.5f);
    EXPECT_GT(b.march().findNextMove().size(), 2u);
    EXPECT_LE(b.me->ResetIndex, 10);
    EXPECT_EQ(b.gp().ItemPool[4][4].get(), special);
    b.Run(2.f);
    EXPECT_EQ(b.gp().m_gameState(), M_GameState::waitToCreateNew);
    EXPECT_EQ(b.ColourCounts(), counts);
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            engine::GameObject* go = b.gp().ItemPool[x][y].get();
            ASSERT_NE(go, nullptr);
            if (go == special) continue;
            EXPECT_NEAR(go->transform().localPosition.x, (x - 4) * 160.f, 0.5f) << x << "," << y;
            EXPECT_NEAR(go->transform().localPosition.y, (y - 4) * 160.f, 0.5f) << x << "," << y;
        }
}

TEST(BuiltDeal, CellsOfTheFirstStartCell) {
    using engine::Vector2;
    struct Case {
        std::vector<Vector2> set;
        std::vector<std::vector<Vector2>> allowed; // empty: no result
    };
    const Case cases[] = {
        // Three more cells to the right: the first and the fourth, with the second or third.
        {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {5, 5}},
         {{{0, 0}, {2, 0}, {3, 0}}, {{0, 0}, {1, 0}, {3, 0}}}},
        // A column only: the start cell stays, one of the two above it goes.
        {{{2, 1}, {2, 2}, {2, 3}, {2, 4}}, {{{2, 1}, {2, 3}, {2, 4}}, {{2, 1}, {2, 2}, {2, 4}}}},
        // Two cells to the right and one up: the start cell goes (an L).
        {{{0, 0}, {1, 0}, {2, 0}, {0, 1}}, {{{1, 0}, {2, 0}, {0, 1}}}},
        // No start cell gives four: the last start cell's three cells stand.
        {{{3, 3}, {4, 3}, {5, 3}}, {{{3, 3}, {4, 3}, {5, 3}}}},
        // Three cells in an L around the corner: no result.
        {{{0, 0}, {1, 0}, {0, 1}}, {}},
    };
    engine::Random::InitState(5);
    for (const Case& c : cases)
        for (int round = 0; round < 8; ++round) {
            std::vector<Vector2> result;
            const bool found = MoveEffectManager::FindBuiltDealCells(c.set, result);
            ASSERT_EQ(found, !c.allowed.empty());
            if (!found) continue;
            bool ok = false;
            for (const auto& a : c.allowed)
                ok = ok || Sorted(a) == Sorted(result);
            EXPECT_TRUE(ok) << "first cell " << c.set[0].x << "," << c.set[0].y;
        }
}
