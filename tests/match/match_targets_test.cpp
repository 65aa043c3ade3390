// Target finders of skills and boosters: candidate lists handed out once each, scans from a
// random start, and the unavailable cell (0, 1000) once nothing fits.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Random.h"
#include "foundation/tuning/M_Functions.h"
#include "mechanics/gum/TataGum.h"
#include "support/BoardFixture.h"

namespace {

using fixture::Cells;
using fixture::V;

using CellKey = std::pair<int, int>;
// Turns a float cell into an ordered pair of ints, so that cells can be kept in a std::set and
// compared without regard to the order they were handed out in.
CellKey Key(engine::Vector2 v) {
    return {static_cast<int>(v.x), static_cast<int>(v.y)};
}
// The exact float comparison works because 1000 is represented exactly, and no cell of the 9 x 9
// board has that y.
bool IsUnavailable(engine::Vector2 v) {
    return v.x == 0 && v.y == 1000;
}

// A full board of plain candies, colour (x + y) % 6 + 1.
void FillPlain(fixture::Board& b) {
    // Side neighbours differ by one in x + y, so they never share a colour and the full board
    // holds no run. Row 0 reads 1 2 3 4 5 6 1 2 3.
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            b.Put(x, y, fixture::ParseCell(std::to_string((x + y) % 6 + 1)));
}

TEST(Targets, BlessTargetNeedsTwoGoalColouredCandies) {
    fixture::Board b;
    b.level().m_Collections = {Collections::Item_R, Collections::NoCollection,
                               Collections::NoCollection};
    b.Set({"4 1 2 4L"}); // the red under Lock1 does not count
    b.march().RefreshBlessTargetList();
    EXPECT_TRUE(IsUnavailable(b.march().FindABlessTargetPos()));

    // With the lock gone both reds count, at x = 0 and x = 3. The list is refreshed again because
    // the board has changed, and the two candies yield one target only: the second call already
    // gets the unavailable cell.
    b.Set({"4 1 2 4"});
    b.march().RefreshBlessTargetList();
    const auto first = b.march().FindABlessTargetPos();
    EXPECT_TRUE(Key(first) == CellKey(0, 0) || Key(first) == CellKey(3, 0));
    EXPECT_TRUE(IsUnavailable(b.march().FindABlessTargetPos()));
}

TEST(Targets, BlockItemsFirstThenEachPlainCandyOnceThenUnavailable) {
    fixture::Board b;
    // The blockers are (0,1), (2,1) and (0,0), and the plain candies (1,1), (3,1) and (1,0). One
    // refresh serves all seven calls. Three calls filling a set of three cells also prove that
    // none was handed out twice.
    b.Set({"2S 1 3L 5", "80P 2 ."});
    b.march().RefreshSkillBlocksItemList();
    std::set<CellKey> blocks;
    for (int i = 0; i < 3; ++i)
        blocks.insert(Key(b.march().FindABlockItem()));
    EXPECT_EQ(blocks, (std::set<CellKey>{{0, 1}, {2, 1}, {0, 0}}));
    // No blocker left: the plain candies, each once.
    std::set<CellKey> plain;
    for (int i = 0; i < 3; ++i)
        plain.insert(Key(b.march().FindABlockItem()));
    EXPECT_EQ(plain, (std::set<CellKey>{{1, 1}, {3, 1}, {1, 0}}));
    EXPECT_TRUE(IsUnavailable(b.march().FindABlockItem()));
}

TEST(Targets, SkillBlocksListGumRollsAfterTheItemsLastChainFirst) {
    fixture::Board b;
    b.Set({"2S"});
    // The gum rolls are pushed as (1,1), then (2,2), and are expected back in reverse, behind the
    // blocker at (0,0).
    for (engine::Vector2Int cell : {engine::Vector2Int{1, 1}, engine::Vector2Int{2, 2}}) {
        auto& gum = engine::GameObject::Create("Gum").AddComponent<TataGum>();
        gum.m_pos = cell;
        b.level().Level_TataGums.push_back(&gum);
    }
    b.march().RefreshSkillBlocksItemList();
    const auto& list = b.march().m_SkillBlocksItemList;
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(Key(list[0]), CellKey(0, 0));
    EXPECT_EQ(Key(list[1]), CellKey(2, 2));
    EXPECT_EQ(Key(list[2]), CellKey(1, 1));
}

TEST(Targets, NormalItemListSkipsTheColourScorchedAndFixedSquares) {
    fixture::Board b;
    // Only x = 0 and x = 5 remain: x = 1 and the special at x = 4 carry the excluded colour, x = 2
    // is scorched and x = 3 is a fixed square.
    b.Set({"1 2 108 3! 2R 4"});
    b.march().refreshNormalItemList(M_ItemColor::Color_Y);
    std::set<CellKey> got;
    for (auto c : b.march().m_NormalItemList)
        got.insert(Key(c));
    EXPECT_EQ(got, (std::set<CellKey>{{0, 0}, {5, 0}}));
}

// The boss area includes the diagonal neighbour (5,5) of the centre (4,4) but not (6,4), two cells
// away. A refused gift does not use up the candidate, so the later call without a gift still gets
// it, and only then is the list exhausted.
TEST(Targets, NormalItemForAGiftIsRefusedNextToTheBoss) {
    fixture::Board b;
    b.level().isModBoss = true;
    b.gp().m_BossCenter = V(4, 4);
    b.Put(5, 5, fixture::ParseCell("1"));
    b.march().refreshNormalItemList(M_ItemColor::Color_Null);
    EXPECT_TRUE(b.march().isBossPos(V(5, 5)));
    EXPECT_FALSE(b.march().isBossPos(V(6, 4)));
    EXPECT_TRUE(IsUnavailable(b.march().FindANormalItem(true)));
    EXPECT_EQ(b.march().m_NormalItemList.size(), 1u) << "the refused entry stays";
    EXPECT_EQ(Key(b.march().FindANormalItem(false)), CellKey(5, 5));
    EXPECT_TRUE(IsUnavailable(b.march().FindANormalItem(false)));
}

TEST(Targets, BossPositionOnlyInBossLevels) {
    fixture::Board b;
    // Even the centre cell itself does not count while isModBoss is unset.
    b.gp().m_BossCenter = V(4, 4);
    EXPECT_FALSE(b.march().isBossPos(V(4, 4)));
}

TEST(Targets, ColourTargetInASantaLevelKeepsAwayFromTheStartAndFromBless) {
    fixture::Board b;
    FillPlain(b);
    b.Put(7, 7, fixture::ParseCell("7"));
    b.level().isMod_SantaGift = true;
    b.level().m_Collections = {Collections::Item_B, Collections::NoCollection,
                               Collections::NoCollection};
    const engine::Vector2 start = V(6, 6);
    // The scan starts at a random cell, so many seeds are tried, each set explicitly to keep a
    // failure repeatable.
    for (int seed = 0; seed < 40; ++seed) {
        engine::Random::InitState(seed);
        const auto c = b.march().FindColorTarget(M_ItemColor::Color_G, {}, start, false);
        // This must stop the test first, because the unavailable cell's y = 1000 would send the
        // item lookup below off the board.
        ASSERT_FALSE(IsUnavailable(c));
        const ItemManager* it = b.item(static_cast<int>(c.x), static_cast<int>(c.y));
        // The distance is the sum of both offsets: from (6,6), the cell (8,6) at 2 is too near,
        // while (8,7) at 3 is allowed.
        EXPECT_GT(std::abs(c.x - start.x) + std::abs(c.y - start.y), 2.0f);
        EXPECT_NE(it->m_Color, M_ItemColor::Color_Bless);
        EXPECT_NE(it->m_Color, M_ItemColor::Color_G);
        EXPECT_NE(it->m_Color, M_ItemColor::Color_B) << "a goal colour";
    }
}

TEST(Targets, ColourTargetWithEveryCandidateExcludedIsUnavailable) {
    fixture::Board b;
    // The blocked item, the special and the two greens at (2,1) and (0,0) drop out, which leaves
    // (1,0) and (2,0). Excluding both leaves nothing, and excluding only (1,0) leaves (2,0).
    b.Set({"2S 2R 1", "1 2 3"});
    const auto poss = Cells("1,0 2,0");
    EXPECT_TRUE(IsUnavailable(b.march().FindColorTarget(M_ItemColor::Color_G, poss, false)));
    const auto one = Cells("1,0");
    EXPECT_EQ(Key(b.march().FindColorTarget(M_ItemColor::Color_G, one, false)), CellKey(2, 0));
    b.Put(2, 0, fixture::ParseCell("3!"));
    EXPECT_TRUE(IsUnavailable(b.march().FindColorTarget(M_ItemColor::Color_G, one, true)))
        << "a gift needs a square that lets its item move";
}

TEST(Targets, NormalTargetPrefersNonGoalColoursAndHandsEachOutOnce) {
    fixture::Board b;
    b.level().m_Collections = {Collections::Item_R, Collections::NoCollection,
                               Collections::NoCollection};
    b.Put(0, 0, fixture::ParseCell("4"));
    b.Put(8, 8, fixture::ParseCell("2"));
    b.Put(5, 5, fixture::ParseCell("3="));
    for (int seed = 0; seed < 20; ++seed) {
        // Cells already handed out are remembered here between calls, so each seed has to start
        // with an empty list.
        b.march().UseredTarget.clear();
        engine::Random::InitState(seed);
        // These two draws predict the finder's random first cell. Seeding again with the same
        // value lets FindNormalTarget draw the same numbers, x before y, so the test knows which
        // result to expect.
        const int x0 = M_Functions::RandomInt(9);
        const int y0 = M_Functions::RandomInt(9);
        engine::Random::InitState(seed);
        const auto first = b.march().FindNormalTarget();
        if (x0 == 0 && y0 == 0)
            EXPECT_EQ(Key(first), CellKey(0, 0)) << "the random first cell, goal colour or not";
        else
            EXPECT_EQ(Key(first), CellKey(8, 8));
        ASSERT_EQ(b.march().UseredTarget.size(), 1u);
        // The next one: the goal-coloured candy is only returned, never marked.
        const auto second = b.march().FindNormalTarget();
        // With (8,8) marked, the goal-coloured candy is all that is left to fall back on.
        if (Key(first) == CellKey(8, 8)) {
            EXPECT_EQ(Key(second), CellKey(0, 0));
        }
    }
    // With both other candies marked, the unavailable cell shows that the one at (5,5) is no
    // candidate even as a last resort.
    b.march().UseredTarget = Cells("0,0 8,8");
    EXPECT_TRUE(IsUnavailable(b.march().FindNormalTarget()));
}

TEST(Targets, CreatePointsLeaveTheMatchedCells) {
    std::vector<engine::Vector2> whole = Cells("1,1 2,1 3,1 4,1");
    MarchManager::tryRemoveCreatePoint(whole, {});
    EXPECT_EQ(whole.size(), 4u);
    // The list is edited in place: (2,1) goes, (7,7) is not in it and is ignored, and the
    // remaining cells keep their order.
    MarchManager::tryRemoveCreatePoint(whole, Cells("2,1 7,7"));
    EXPECT_EQ(whole, Cells("1,1 3,1 4,1"));
}

} // namespace
