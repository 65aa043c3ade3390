// Explosion groups and their order: one-colour areas, pairs per special, dragon merge cells,
// and the appended groups after the match groups.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/BoardFixture.h"

namespace {

using fixture::Cells;
using fixture::V;

using fixture::Text;

// Set takes its rows from the top down, so the last string is y = 0, and Text prints each cell as
// x,y. The run's last cell, (2,0), seeds the group and the flood then walks left to (0,0).
TEST(Groups, PlainThreeIsOneGroupOfOnePairLastCellFirst) {
    fixture::Board b;
    b.Set({"2 2 2 1"});
    ASSERT_TRUE(b.march().checkMatch());
    const auto& g = b.gp().m_AllOrderExplosionPairs;
    ASSERT_EQ(g.size(), 1u);
    // ASSERT instead of EXPECT, because a failed ASSERT leaves the test before g[0][0] would index
    // an empty list.
    ASSERT_EQ(g[0].size(), 1u);
    EXPECT_EQ(Text(g[0][0]), "2,0 1,0 0,0");
}

TEST(Groups, FiveAndAThreeSharingItsEndCellAreOneGroupWithOnePair) {
    fixture::Board b;
    // The five spans (2,0) to (6,0) and the three climbs from (6,0) to (6,2). Only the five makes
    // a special, at its middle cell (4,0), so the joined cells form a single pair.
    b.Set({". . . . . . 4", ". . . . . . 4", ". . 4 4 4 4 4"});
    ASSERT_TRUE(b.march().checkMatch());
    const auto& g = b.gp().m_AllOrderExplosionPairs;
    ASSERT_EQ(g.size(), 1u);
    ASSERT_EQ(g[0].size(), 1u);
    // Seeded by the five's first cell, flooded right, left, up, down.
    EXPECT_EQ(Text(g[0][0]), "6,0 5,0 4,0 3,0 2,0 6,1 6,2");
    EXPECT_EQ(Text(b.gp().m_ItemPoint_All), "4,0");
}

TEST(Groups, TwoFoursInAdjacentRowsAreOneGroupWithTwoPairs) {
    fixture::Board b;
    // Each four makes its own special, so the one group splits into two pairs, and neither pair
    // takes cells of the other row although the rows touch. The columns are only two cells high,
    // so no vertical run and no cross arises.
    b.Set({"3 3 3 3 1", "3 3 3 3 2"});
    ASSERT_TRUE(b.march().checkMatch());
    auto& gp = b.gp();
    EXPECT_TRUE(gp.m_ItemPoint_CrossMarch.empty());
    EXPECT_EQ(Text(gp.m_ItemPoint_FourMarchRow), "2,0 2,1");
    ASSERT_EQ(gp.m_AllOrderExplosionPairs.size(), 1u);
    const auto& pairs = gp.m_AllOrderExplosionPairs[0];
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(Text(pairs[0]), "3,0 2,0 1,0 0,0");
    EXPECT_EQ(Text(pairs[1]), "3,1 2,1 1,1 0,1");
}

TEST(Groups, PlainCellsGoToTheFirstPairThatReachesThem) {
    // A five in row 1, a four in row 0 and a plain three up column 4 from the five's end.
    fixture::Board b;
    b.Set({". . . . 3", ". . . . 3", "3 3 3 3 3", "3 3 3 3 1"});
    ASSERT_TRUE(b.march().checkMatch());
    auto& gp = b.gp();
    // The pairs follow the order of these specials. The plain cells (4,2) and (4,3) are reached
    // through the five's end (4,1), so the first pair has 5 + 2 = 7 cells and the four keeps just
    // its own 4.
    EXPECT_EQ(Text(gp.m_ItemPoint_All), "2,1 2,0");
    ASSERT_EQ(gp.m_AllOrderExplosionPairs.size(), 1u);
    const auto& pairs = gp.m_AllOrderExplosionPairs[0];
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(Text(pairs[0]), "4,1 3,1 2,1 1,1 0,1 4,2 4,3");
    EXPECT_EQ(Text(pairs[1]), "3,0 2,0 1,0 0,0");
}

TEST(Groups, CrossTakingBothFoursEndsLeavesOneSpecial) {
    fixture::Board b;
    // Column 5 joins the right ends of both fours, (5,0) and (5,2). The cross at (5,0) remains the
    // only special, so all 4 + 1 + 4 = 9 cells land in one pair.
    b.Set({". . 3 3 3 3", ". . . . . 3", ". . 3 3 3 3"});
    ASSERT_TRUE(b.march().checkMatch());
    auto& gp = b.gp();
    EXPECT_EQ(Text(gp.m_ItemPoint_All), "5,0");
    ASSERT_EQ(gp.m_AllOrderExplosionPairs.size(), 1u);
    ASSERT_EQ(gp.m_AllOrderExplosionPairs[0].size(), 1u);
    EXPECT_EQ(gp.m_AllOrderExplosionPairs[0][0].size(), 9u);
}

TEST(Groups, DiagonalTouchMakesTwoGroupsSideTouchOne) {
    {
        fixture::Board b;
        // (2,0) and (3,1) meet only at a corner, and the flood steps right, left, up and down, so
        // it cannot pass from one run to the other.
        b.Set({". . . 2 2 2", "2 2 2"});
        ASSERT_TRUE(b.march().checkMatch());
        EXPECT_EQ(b.gp().m_AllOrderExplosionPairs.size(), 2u);
    }
    {
        fixture::Board b;
        b.Set({"2 2 2", "2 2 2"});
        ASSERT_TRUE(b.march().checkMatch());
        ASSERT_EQ(b.gp().m_AllOrderExplosionPairs.size(), 1u);
        EXPECT_EQ(b.gp().m_AllOrderExplosionPairs[0][0].size(), 6u);
    }
}

TEST(Groups, OtherColoursNextToARunStayOut) {
    fixture::Board b;
    b.Set({"2 2 2", "3 3 3"});
    ASSERT_TRUE(b.march().checkMatch());
    ASSERT_EQ(b.gp().m_AllOrderExplosionPairs.size(), 2u);
    EXPECT_EQ(Text(b.gp().m_AllOrderExplosionPairs[0][0]), "2,0 1,0 0,0");
    EXPECT_EQ(Text(b.gp().m_AllOrderExplosionPairs[1][0]), "2,1 1,1 0,1");
}

TEST(Groups, GroupOrderIsFivesCrossesFoursThrees) {
    fixture::Board b;
    // The empty rows keep the runs apart, so each kind forms its own group. The three and the four
    // share row y = 6 with the three further left, yet the three's group comes last: the kind of
    // match decides the order, not the position.
    b.Set({"5 5 5 . 6 6 6 6", ". . . . . . . . .", "2", "2", "2 2 2", ". . . . . . . . .",
           "1 1 1 1 1"});
    ASSERT_TRUE(b.march().checkMatch());
    const auto& g = b.gp().m_AllOrderExplosionPairs;
    ASSERT_EQ(g.size(), 4u);
    EXPECT_EQ(Text(g[0][0]), "4,0 3,0 2,0 1,0 0,0"); // five
    EXPECT_EQ(g[1][0].size(), 5u);                   // cross
    EXPECT_EQ(Text(g[2][0]), "7,6 6,6 5,6 4,6");     // four
    EXPECT_EQ(Text(g[3][0]), "2,6 1,6 0,6");         // three
}

TEST(Groups, DragonMergeCellIsTheMiddleOrTheSwappedDragon) {
    fixture::Board b;
    b.level().isMod_Dragon = true;
    b.Set({"41D 41D 41D 1"});
    ASSERT_TRUE(b.march().checkMatch());
    // In group order the dragons stand at x = 2, 1, 0. Their mean is 1, which gives (1,0), and the
    // merge cell is also listed among the specials.
    EXPECT_EQ(Text(b.march().itemPointDragon()), "1,0");
    EXPECT_EQ(Text(b.gp().m_ItemPoint_All), "1,0");

    b.Set({"41D 41D 41D 1"});
    b.Swap(V(0, 0), V(0, 1), /*exchange=*/false); // the dragon at x = 0 was swapped in
    ASSERT_TRUE(b.march().checkMatch());
    EXPECT_EQ(Text(b.march().itemPointDragon()), "0,0");
}

// Dragons are counted from the group's seed on, so the same mix of two dragons and a candy gives a
// merge cell or none depending on which end the candy stands at.
TEST(Groups, DragonsOnlyCountAtTheStartOfTheGroup) {
    fixture::Board b;
    b.level().isMod_Dragon = true;
    b.Set({"42 42D 42D"}); // the seed (2,0) is a dragon, (0,0) a candy of the same colour
    ASSERT_TRUE(b.march().checkMatch());
    // Group order (2,0) (1,0) (0,0): two dragons, mean 1.5, rounded half to even.
    EXPECT_EQ(Text(b.march().itemPointDragon()), "2,0");

    b.Set({"42D 42D 42"}); // the seed is a candy: no merge cell
    ASSERT_TRUE(b.march().checkMatch());
    EXPECT_TRUE(b.march().itemPointDragon().empty());
}

TEST(Groups, WithoutDragonModeNoMergeCell) {
    fixture::Board b;
    // The three dragons still match as a run of one colour. Without isMod_Dragon they yield no
    // merge cell, and a plain three adds no special either.
    b.Set({"41D 41D 41D"});
    ASSERT_TRUE(b.march().checkMatch());
    EXPECT_TRUE(b.march().itemPointDragon().empty());
    EXPECT_TRUE(b.gp().m_ItemPoint_All.empty());
}

TEST(Groups, BonusGroupComesAfterTheMatchGroups) {
    fixture::Board b;
    // The special at (3,0) is in no run and touches (2,1) only at a corner. With isHarvest set it
    // still gets a group of its own, appended last although its row is below the match.
    b.Set({"2 2 2", ". . . 4R"});
    b.gp().isHarvest = true;
    ASSERT_TRUE(b.march().checkMatch());
    const auto& g = b.gp().m_AllOrderExplosionPairs;
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(Text(g[0][0]), "2,1 1,1 0,1");
    EXPECT_EQ(Text(g[1][0]), "3,0");
}

TEST(Groups, RepeatedChecksGiveTheSameResult) {
    fixture::Board b;
    b.Set({"3 3 3 3 1", "3 3 3 3 2", "1 2 2 2 2 2 1"});
    ASSERT_TRUE(b.march().checkMatch(false));
    // A copy, since auto drops any reference. Later checks are compared with this snapshot, so
    // cells or groups left over from an earlier check would show up as a difference.
    const auto first = b.march().allOrderExplosionPairs();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(b.march().checkMatch(false));
        EXPECT_EQ(b.march().allOrderExplosionPairs(), first);
    }
}

} // namespace
