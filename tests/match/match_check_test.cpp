// The match check over boards written as text: runs, fives, crosses, fours, the special
// cells and their kinds, the no-match clear sets and the pudding check.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Debug.h"
#include "support/BoardFixture.h"

namespace {

using fixture::Cells;
using fixture::V;

using fixture::SortedText;
using fixture::Text;

// The two cells handed to Board::Swap before the check. The order matters: a special combination
// lists the target cell first.
struct SwapSpec {
    engine::Vector2 touched, target;
};

// One board with the lists expected from a real check. An empty string means that the list must be
// empty. The cleared cells are compared sorted, but the special cells are compared in the order
// the matcher lists them, so "4,0 4,3" is not the same as "4,3 4,0".
struct MatchCase {
    const char* name;
    std::vector<std::string_view> rows; // top first, last row is y = 0
    // Left empty for a cascade, where no swapped cell can claim the special.
    std::optional<SwapSpec> swap;
    const char* cleared; // sorted
    const char* fives;
    const char* crosses;
    const char* fourRows; // horizontal fours: FourMarch_Column specials
    // Vertical fours; the column 0,0 to 0,3 puts its special at 0,2.
    const char* fourColumns;
};

// Holds no state of its own; each case builds a new board in the test body.
class MatchTable : public ::testing::TestWithParam<MatchCase> {};

// Builds the board, makes the swap if there is one, runs a real check and reads the answer from
// the controller's lists rather than from the matcher.
TEST_P(MatchTable, ClearedAndSpecialCells) {
    const MatchCase& c = GetParam();
    fixture::Board b;
    b.Set(c.rows);
    if (c.swap) b.Swap(c.swap->touched, c.swap->target);
    const bool found = b.march().checkMatch(true);
    auto& gp = b.gp();
    // The check must return true exactly when the case expects cleared cells.
    EXPECT_EQ(found, std::string(c.cleared).size() > 0);
    EXPECT_EQ(SortedText(gp.m_wholeMarch), SortedText(Cells(c.cleared)));
    EXPECT_EQ(Text(gp.m_ItemPoint_FiveMarch), c.fives);
    EXPECT_EQ(Text(gp.m_ItemPoint_CrossMarch), c.crosses);
    EXPECT_EQ(Text(gp.m_ItemPoint_FourMarchRow), c.fourRows);
    EXPECT_EQ(Text(gp.m_ItemPoint_FourMarchColumn), c.fourColumns);
    // None of the cases may produce a square special, so this is checked for the whole table and
    // has no column there.
    EXPECT_TRUE(gp.m_ItemPoint_SquareMarch.empty());
}

// Without a swap, a straight run puts its special at first cell + length / 2 in whole numbers: the
// five from 2 to 6 gives 2 + 2 = 4, the six from 0 to 5 gives 3, the four from 3 to 6 gives 5. A
// swapped cell in the run takes precedence. Where a row and a column meet, the shared cell gets a
// cross and a four in the bar is not listed, but a straight five wins over the cross. If the
// middle cell cannot hold a special, another cell of the run that can takes it.
const MatchCase kMatchCases[] = {
    {"FiveAt2to6", {"1 2 4 4 4 4 4 1 2"}, {}, "2,0 3,0 4,0 5,0 6,0", "4,0", "", "", ""},
    {"SixAt0to5", {"4 4 4 4 4 4 1 2 1"}, {}, "0,0 1,0 2,0 3,0 4,0 5,0", "3,0", "", "", ""},
    {"EightAt0to7",
     {"4 4 4 4 4 4 4 4 1"},
     {},
     "0,0 1,0 2,0 3,0 4,0 5,0 6,0 7,0",
     "4,0",
     "",
     "",
     ""},
    {"NineAt0to8",
     {"4 4 4 4 4 4 4 4 4"},
     {},
     "0,0 1,0 2,0 3,0 4,0 5,0 6,0 7,0 8,0",
     "4,0",
     "",
     "",
     ""},
    {"VerticalFive",
     {"3", "3", "3", "3", "3", "1", "2"},
     {},
     "0,2 0,3 0,4 0,5 0,6",
     "0,4",
     "",
     "",
     ""},
    // The red at (3,1) swapped down into (3,0) completes 3..6: the special stands there.
    {"FourSwappedIntoItsFirstCell",
     {". . . 4", "1 2 1 2 4 4 4 2 1"},
     SwapSpec{V(3, 1), V(3, 0)},
     "3,0 4,0 5,0 6,0",
     "",
     "",
     "3,0",
     ""},
    {"FourInACascade", {"1 2 1 4 4 4 4 2 1"}, {}, "3,0 4,0 5,0 6,0", "", "", "5,0", ""},
    {"FourAtTheRightEdge", {"1 2 1 2 1 4 4 4 4"}, {}, "5,0 6,0 7,0 8,0", "", "", "7,0", ""},
    {"VerticalFourMakesARowSpecial",
     {"2", "2", "2", "2"},
     {},
     "0,0 0,1 0,2 0,3",
     "",
     "",
     "",
     "0,2"},
    {"LOfThreeByThree", {"4", "4", "4 4 4"}, {}, "0,0 0,1 0,2 1,0 2,0", "", "0,0", "", ""},
    {"TWhoseBarIsAFour",
     {". 4", ". 4", "4 4 4 4"},
     {},
     "0,0 1,0 1,1 1,2 2,0 3,0",
     "",
     "1,0",
     "",
     ""},
    {"FiveAndThreeSharingAnEnd",
     {". . . . . . 4", ". . . . . . 4", ". . 4 4 4 4 4"},
     {},
     "2,0 3,0 4,0 5,0 6,0 6,1 6,2",
     "4,0",
     "",
     "",
     ""},
    {"FiveCrossingTheBottomOfASix",
     {". . . . 4", ". . . . 4", ". . . . 4", ". . . . 4", ". . . . 4", ". . 4 4 4 4 4"},
     {},
     "2,0 3,0 4,0 5,0 6,0 4,1 4,2 4,3 4,4 4,5",
     "4,0 4,3",
     "",
     "",
     ""},
    {"ColourNullRun", {"0 0 0 1"}, {}, "0,0 1,0 2,0", "", "", "", ""},
    {"StoneStartsARun", {"2S 2 2"}, {}, "0,0 1,0 2,0", "", "", "", ""},
    {"StoneInTheMiddleBreaksIt", {"2 2S 2"}, {}, "", "", "", "", ""},
    {"JellyAndIceEndRuns", {"2 2J 2 2I 2"}, {}, "", "", "", "", ""},
    {"DragonsRun", {"41D 41D 41D 42D"}, {}, "0,0 1,0 2,0", "", "", "", ""},
    // A five whose cells cannot hold a special (books) makes no special but still clears.
    {"FiveOfBooksMakesNoSpecial", {"3B 3B 3B 3B 3B 1"}, {}, "0,0 1,0 2,0 3,0 4,0", "", "", "", ""},
    {"FiveTakesItsHolderWhenTheMiddleCannot",
     {"3 3B 3B 3B 3B 3B"},
     {},
     "0,0 1,0 2,0 3,0 4,0 5,0",
     "0,0",
     "",
     "",
     ""},
    // A four none of whose cells can hold a special lists the no-cell point.
    {"FourOfBooksListsTheNoCell",
     {"3B 3B 3B 3B 1"},
     {},
     "0,0 1,0 2,0 3,0",
     "",
     "",
     "10000,10000",
     ""},
};

// The case name becomes part of the test name, so it has to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Match, MatchTable, ::testing::ValuesIn(kMatchCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Match, FiveSpecialMovesToTheSwappedCell) {
    fixture::Board b;
    b.Set({". . . . . . 4", ". . 4 4 4 4 2"});
    // The swap completes the run from 2 to 6. Its middle is 4,0, yet the special goes to 6,0,
    // where the moved candy landed.
    b.Swap(V(6, 1), V(6, 0));
    // Called without an argument, the check is a real one.
    ASSERT_TRUE(b.march().checkMatch());
    EXPECT_EQ(Text(b.gp().m_ItemPoint_FiveMarch), "6,0");
    EXPECT_TRUE(b.gp().m_SortExchange.empty()) << "a real check empties the swapped cells";
}

TEST(Match, TwoSpecialsSwappedGiveTheTwoCellsTargetFirstAndNoGroups) {
    // The F special stands on either side of a plain candy, so a combination must not depend on
    // which of the two cells was touched.
    for (const char* pair : {"4R 2C", "4F 2", "1 4F", "4X 5Q"}) {
        fixture::Board b;
        // A run elsewhere is ignored: the combination clears only the two cells.
        b.Set({"1 1 1", ". . .", std::string_view(pair)});
        b.Swap(V(0, 0), V(1, 0));
        ASSERT_TRUE(b.march().checkMatch()) << pair;
        EXPECT_EQ(Text(b.gp().m_wholeMarch), "1,0 0,0") << pair;
        // A combination clears its cells without groups or special points, so code that reads the
        // groups finds none here although the check returned true.
        EXPECT_TRUE(b.gp().m_AllOrderExplosionPairs.empty()) << pair;
        EXPECT_TRUE(b.gp().m_ItemPoint_All.empty()) << pair;
        EXPECT_TRUE(b.gp().isMultyExchange);
        EXPECT_TRUE(b.gp().isExchangeMarch);
    }
}

TEST(Match, ALineSpecialWithAPlainCandyIsNoCombination) {
    fixture::Board b;
    b.Set({"4R 2"});
    b.Swap(V(0, 0), V(1, 0));
    // After the swap there is neither a run nor a combination, so nothing is found. Unlike F in
    // the test above, R needs another special beside it.
    EXPECT_FALSE(b.march().checkMatch());
    EXPECT_FALSE(b.gp().isMultyExchange);
}

TEST(Match, SpecialsSwappedDuringTheBonusPhaseAreNoCombination) {
    fixture::Board b;
    b.Set({"4R 2C"});
    b.gp().isHarvest = true;
    b.Swap(V(0, 0), V(1, 0));
    // The check still succeeds, because the bonus phase collects both specials by itself; they are
    // counted in HarvestOrigCount instead of being flagged as an exchange.
    ASSERT_TRUE(b.march().checkMatch());
    EXPECT_FALSE(b.gp().isMultyExchange);
    EXPECT_EQ(b.gp().HarvestOrigCount, 2);
}

TEST(Match, TrialCheckLeavesTheControllersListsAlone) {
    fixture::Board b;
    b.Set({"1 2 1 4 4 4 4 2 1"});
    // A real check first fills the controller's lists, so that there is something a trial could
    // overwrite.
    ASSERT_TRUE(b.march().checkMatch(true));
    auto& gp = b.gp();
    // These are copies, not references, so a later change to the controller's lists would show up
    // in the comparison.
    const auto whole = gp.m_wholeMarch;
    const auto groups = gp.m_AllOrderExplosionPairs;
    const auto points = gp.m_ItemPoint_All;
    // Added after the real check, which would have emptied this list.
    gp.m_MultyExplosionList.push_back({V(3, 0)}); // a blast the running clear still walks

    // While that clear runs, a special lands and the board asks a trial check.
    b.Set({"3 3 3 3 3", ". . . . .", "1 2 1 4 4 4 4 2 1"});
    // Both cells lie outside the runs, so they cannot draw the five's special away from its
    // middle.
    gp.m_SortExchange = {V(7, 7), V(7, 8)};
    EXPECT_TRUE(b.march().checkMatch(false));
    EXPECT_EQ(gp.m_wholeMarch, whole);
    EXPECT_EQ(gp.m_AllOrderExplosionPairs, groups);
    EXPECT_EQ(gp.m_ItemPoint_All, points);
    EXPECT_EQ(gp.m_MultyExplosionList.size(), 1u);
    EXPECT_EQ(gp.m_SortExchange.size(), 2u) << "a trial keeps the swapped cells";
    // The matcher's own lists hold the trial's answer.
    EXPECT_EQ(b.march().wholeMarch().size(), 9u);
    // The five in row 2 and the four in row 0 make the 9 cells above, and the five's middle is 0 +
    // 5 / 2 = 2.
    EXPECT_EQ(Text(b.march().itemPointFiveMarch()), "2,2");
}

TEST(Match, TrialCheckStillFlagsASpecialSwap) {
    fixture::Board b;
    b.Set({"4R 2C"});
    b.Swap(V(0, 0), V(1, 0));
    // A trial sets the two exchange flags on the controller even though it leaves the cleared
    // cells and the swapped cells as they were. A caller therefore cannot treat a trial as free of
    // side effects.
    EXPECT_TRUE(b.march().checkMatch(false));
    EXPECT_TRUE(b.gp().isMultyExchange);
    EXPECT_TRUE(b.gp().isExchangeMarch);
    EXPECT_TRUE(b.gp().m_wholeMarch.empty());
    EXPECT_EQ(b.gp().m_SortExchange.size(), 2u);
}

TEST(Match, BonusPhaseTakesEverySpecialTopRowFirstAfterTheRuns) {
    fixture::Board b;
    b.Set({". 3C", ". . . . . . . . 5F", "4R . 1 1 1"});
    b.gp().isHarvest = true;
    ASSERT_TRUE(b.march().checkMatch());
    auto& gp = b.gp();
    EXPECT_EQ(gp.HarvestOrigCount, 3);
    // The two results use opposite orders: in the cell list the specials come before the run,
    // while in the groups the run is first and the bonus group last. Specials are taken from the
    // top row down, so 1,2 comes before 8,1 and 0,0.
    EXPECT_EQ(Text(gp.m_wholeMarch), "1,2 8,1 0,0 4,0 3,0 2,0");
    ASSERT_EQ(gp.m_AllOrderExplosionPairs.size(), 2u);
    EXPECT_EQ(Text(gp.m_AllOrderExplosionPairs[0][0]), "4,0 3,0 2,0");
    const auto& bonus = gp.m_AllOrderExplosionPairs[1];
    // Each special is a pair of its own within the one bonus group.
    ASSERT_EQ(bonus.size(), 3u);
    EXPECT_EQ(Text(bonus[0]), "1,2");
    EXPECT_EQ(Text(bonus[1]), "8,1");
    EXPECT_EQ(Text(bonus[2]), "0,0");
}

TEST(Match, BonusPhaseWithoutRuns) {
    fixture::Board b;
    b.Set({"4R 2 3X"});
    b.gp().isHarvest = true;
    ASSERT_TRUE(b.march().checkMatch());
    // With no run on the board, the bonus group is the first and sole one.
    ASSERT_EQ(b.gp().m_AllOrderExplosionPairs.size(), 1u);
    EXPECT_EQ(b.gp().m_AllOrderExplosionPairs[0].size(), 2u);

    // The same board is filled again and is still in the bonus phase, but now has no special. The
    // check returns false yet leaves one empty group, so a group count above zero does not prove a
    // match.
    b.Set({"4 2 3"});
    EXPECT_FALSE(b.march().checkMatch());
    EXPECT_EQ(b.gp().HarvestOrigCount, 0);
    ASSERT_EQ(b.gp().m_AllOrderExplosionPairs.size(), 1u) << "the bonus group, empty";
    EXPECT_TRUE(b.gp().m_AllOrderExplosionPairs[0].empty());
}

TEST(Match, BoosterCellsFormOneGroupOfSinglePairsAfterTheRuns) {
    fixture::Board b;
    b.Set({"2 5 6", "1 1 1"});
    auto& gp = b.gp();
    // This state makes the check take its cells from the booster's list, in the order given, so
    // the run of 1s in the bottom row is left out.
    gp.m_gameState(M_GameState::waitToolLaunch);
    gp.m_toolDestryItem = Cells("2,1 0,1");
    gp.m_tool_Type = static_cast<M_Tool_Type>(2); // MagicCap
    ASSERT_TRUE(b.march().checkMatch());
    EXPECT_EQ(Text(gp.m_wholeMarch), "2,1 0,1") << "the booster skips the scan";
    ASSERT_EQ(gp.m_AllOrderExplosionPairs.size(), 1u);
    // Two chosen cells give two pairs of one cell each, not one pair of two.
    ASSERT_EQ(gp.m_AllOrderExplosionPairs[0].size(), 2u);
    EXPECT_EQ(Text(gp.m_AllOrderExplosionPairs[0][0]), "2,1");
    EXPECT_TRUE(gp.isToolFiveMarch);
}

TEST(Match, ColourBombTakesEveryCandyAndSpecialColumnByColumn) {
    // Created before the check so that it is in place when the message is logged; the last line of
    // the test looks for it.
    engine::Debug::Capture log;
    fixture::Board b;
    b.Set({"2 5S", "1 4R 1"});
    b.gp().m_gameState(M_GameState::waitToColorBomb);
    ASSERT_TRUE(b.march().checkMatch());
    // Columns go from left to right and each from the bottom up. The stone at 1,1 is passed over,
    // which leaves four cells for the single group.
    EXPECT_EQ(Text(b.gp().m_wholeMarch), "0,0 0,1 1,0 2,0");
    ASSERT_EQ(b.gp().m_AllOrderExplosionPairs.size(), 1u);
    EXPECT_EQ(b.gp().m_AllOrderExplosionPairs[0].size(), 4u);
    EXPECT_TRUE(log.Contains("爆炸！", engine::Debug::Level::Log));
}

TEST(Match, EmptyBoardFindsNothing) {
    fixture::Board b;
    // The board was never filled, so the check has to cope with empty cells. Outside the bonus
    // phase not even an empty group is left behind.
    EXPECT_FALSE(b.march().checkMatch());
    EXPECT_TRUE(b.gp().m_wholeMarch.empty());
    EXPECT_TRUE(b.gp().m_AllOrderExplosionPairs.empty());
}

TEST(Match, RealCheckEmptiesTheBlastList) {
    fixture::Board b;
    b.gp().m_MultyExplosionList.push_back({V(1, 1)});
    // The list is emptied even though the board holds nothing to match, so the clearing does not
    // depend on a find.
    b.march().checkMatch(true);
    EXPECT_TRUE(b.gp().m_MultyExplosionList.empty());
}

// ---- puddings -------------------------------------------------------------------------------

TEST(Pudding, FourInARowOneLockedLosesItsLockTheOthersAreCollected) {
    fixture::Board b;
    b.Set({"P P PL P"});
    // The check itself removes the puddings and opens the lock; no time has to pass before the
    // results are read.
    ASSERT_TRUE(b.march().checkMatchForPudding());
    // The locked cell 2,0 counts towards the run and is listed too, so being in this list does not
    // mean that the pudding was collected. The list is static and is shared by the matchers.
    EXPECT_EQ(Text(MarchManager::m_PuddingMatchList), "3,0 2,0 1,0 0,0");
    EXPECT_NE(b.item(2, 0), nullptr) << "the locked pudding stays";
    EXPECT_FALSE(b.square(2, 0)->IsInLock());
    EXPECT_EQ(b.item(0, 0), nullptr);
    EXPECT_EQ(b.item(1, 0), nullptr);
    EXPECT_EQ(b.item(3, 0), nullptr);
}

TEST(Pudding, ThreeAllLockedDoNothing) {
    fixture::Board b;
    b.Set({"PL PL2 PL3 2"});
    // At least one pudding in the run must be free: here three locked ones in a row give false,
    // and their locks stay as they were.
    EXPECT_FALSE(b.march().checkMatchForPudding());
    for (int x = 0; x < 3; ++x) {
        EXPECT_NE(b.item(x, 0), nullptr);
        EXPECT_TRUE(b.square(x, 0)->IsInLock());
    }
}

TEST(Pudding, ColumnsCountAndColoursDoNot) {
    fixture::Board b;
    b.Set({"3P", "1P", "80P", "2 2 2"});
    // The three puddings carry the different colour numbers 3, 1 and 80 and still match. The run
    // of plain 2s below them is not a pudding run and stays out of the list.
    ASSERT_TRUE(b.march().checkMatchForPudding());
    EXPECT_EQ(Text(MarchManager::m_PuddingMatchList), "0,3 0,2 0,1");
}

} // namespace
