// Clearing a turn: plain pairs, special pairs, group scores, task counts, the hand-over
// through explosionCount and the blast animation names.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClearFixture.h"
#include "engine/Debug.h"
#include "mechanics/rockets/ChargedRockets.h"

namespace {

using clearfix::Board;
using fixture::Cells;
using fixture::V;

// Clears the board's current check and runs until every step has ended.
void ClearAndSettle(Board& b) {
    // Needs a group list in place first, either from checkMatch() or built by hand; with an empty
    // list the clear only resets the count.
    b.gp().destroyAndCreatNewItems();
    Board::Run(1.0f);
    // Callers rely on this check for the balance of their own steps, so a step that ends later
    // than 1 s after the clear fails here, in every test that uses the helper.
    EXPECT_EQ(b.gp().explosionCount(), 0);
}

// The same three candies are cleared at two places in the row, cells 3 to 5 and cells 5 to 7, so
// the result cannot depend on the columns.
TEST(Clear, RowOfThreeIsOnePlainPairScoring60) {
    struct Case {
        const char* row;
        int first;
    };
    for (const Case c : {Case{". . . 2 2 2 . . .", 3}, Case{". . . . . 2 2 2 .", 5}}) {
        SCOPED_TRACE(c.row);
        Board b;
        b.Set({c.row});
        // The floors start two hits deep, so one hit leaves Frozen1; a floor hit twice or not at
        // all would show another state at the end.
        for (int x = c.first; x < c.first + 3; ++x)
            b.square(x, 0)->SquareState_Down = M_SquareState::Frozen2;
        ASSERT_TRUE(b.march().checkMatch());
        b.gp().destroyAndCreatNewItems();
        // Removed at once, scored at once; the turn waits for the refill.
        for (int x = c.first; x < c.first + 3; ++x)
            EXPECT_EQ(b.item(x, 0), nullptr);
        // A group of k cells scores k·(k−1)·10, here 3·2·10 = 60. The sum is pending at first and
        // is in m_scoreInLevel once the clock has run.
        EXPECT_EQ(b.level().m_pendingScore, 60);
        EXPECT_EQ(b.gp().gameState(), M_GameState::waitToCreateNew);
        EXPECT_FLOAT_EQ(b.gp().waitTime, 0.1f);
        // The items are already gone, but the steps that follow their removal still hold the
        // count, so an empty cell does not mean that the clear is over.
        EXPECT_GT(b.gp().explosionCount(), 0);
        Board::Run(1.0f);
        EXPECT_EQ(b.gp().explosionCount(), 0);
        EXPECT_EQ(b.level().m_scoreInLevel, 60);
        // Digit 2 in the board text is yellow. Each candy counts twice, once under its colour and
        // once under the total.
        EXPECT_EQ(Board::Task(ZQ_TaskDataType::Collect_Item_Y), 3);
        EXPECT_EQ(Board::Task(ZQ_TaskDataType::Collect_Item_All), 3);
        // Each floor below a removed candy took its hit.
        for (int x = c.first; x < c.first + 3; ++x)
            EXPECT_EQ(b.square(x, 0)->SquareState_Down, M_SquareState::Frozen1);
    }
}

TEST(Clear, RowOfFourConvergesIntoAColumnSpecialAtItsPoint) {
    Board b;
    b.Set({"3 3 3 3 1"});
    ASSERT_TRUE(b.march().checkMatch());
    // The point is copied before the clear, because the clear uses the points up: m_ItemPoint_All
    // is empty right after it.
    ASSERT_EQ(b.gp().m_ItemPoint_FourMarchRow.size(), 1u);
    const engine::Vector2 p = b.gp().m_ItemPoint_FourMarchRow[0];
    const int px = static_cast<int>(p.x);
    // The looks must be on the candy before the clear starts. They come back as plain, row,
    // column, so looks[0] is the old sprite and looks[2] the column one.
    const auto looks = b.AddLooks(px, 0);
    ItemManager* special = b.item(px, 0);
    b.gp().destroyAndCreatNewItems();
    // Four cells give 4·3·10 = 120. The candy that stays as the special is scored and counted with
    // the three that go.
    EXPECT_EQ(b.level().m_pendingScore, 120);
    EXPECT_EQ(Board::Task(ZQ_TaskDataType::Collect_Item_B), 4);
    EXPECT_EQ(Board::Task(ZQ_TaskDataType::Collect_Item_All), 4);
    // The candy at the point stays the same object and changes kind at once...
    ASSERT_EQ(b.item(px, 0), special);
    EXPECT_EQ(special->ItemType, M_ItemType::FourMarch_Column);
    EXPECT_TRUE(b.gp().m_ItemPoint_All.empty());
    // ...and its look 0.2 s later.
    Board::Run(0.15f);
    // Samples at 0.15 s and 0.25 s lie on both sides of the 0.2 s change; moving that delay means
    // moving both runs.
    EXPECT_EQ(special->m_spriteRenderer->sprite, looks[0]);
    Board::Run(0.1f);
    EXPECT_EQ(special->m_spriteRenderer->sprite, looks[2]);
    Board::Run(1.0f);
    EXPECT_EQ(b.gp().explosionCount(), 0);
    for (int x = 0; x < 4; ++x)
        if (x != px) {
            EXPECT_EQ(b.item(x, 0), nullptr) << x;
        }
    EXPECT_EQ(b.item(px, 0), special);
    // One new special raises three counters: its direction, the match of four and the total of
    // specials. The direction is across the match, so a row of four counts as a column special.
    EXPECT_EQ(Board::Task(ZQ_TaskDataType::Create_Explosion_Column), 1);
    EXPECT_EQ(Board::Task(ZQ_TaskDataType::Create_Explosion_FourMatch), 1);
    EXPECT_EQ(Board::Task(ZQ_TaskDataType::Create_Item_Multy), 1);
    EXPECT_EQ(Board::Task(ZQ_TaskDataType::Create_Explosion_Row), 0);
    EXPECT_EQ(Board::Started("event:/UI/MultyItemCreate"), 1);
    // LastParameter answers -1 when the parameter was never set, so 0 here shows that the clear
    // really sent it.
    EXPECT_FLOAT_EQ(Board::LastParameter("multyitemcreate"), 0.0f);
}

TEST(Clear, ColumnOfFourMakesARowSpecial) {
    Board b;
    // The last string is row 0, so the match fills rows 1 to 4 and the single 1 lies under it.
    b.Set({"2", "2", "2", "2", "1"});
    ASSERT_TRUE(b.march().checkMatch());
    ASSERT_EQ(b.gp().m_ItemPoint_FourMarchColumn.size(), 1u);
    const engine::Vector2 p = b.gp().m_ItemPoint_FourMarchColumn[0];
    ClearAndSettle(b);
    // A new special with a free cell below falls at once: it rests on the candy of row 0.
    ItemManager* special = b.item(static_cast<int>(p.x), 1);
    ASSERT_NE(special, nullptr);
    EXPECT_EQ(special->ItemType, M_ItemType::FourMarch_Row);
    EXPECT_EQ(Board::Task(ZQ_TaskDataType::Create_Explosion_Row), 1);
    EXPECT_EQ(Board::Task(ZQ_TaskDataType::Create_Explosion_FourMatch), 1);
    EXPECT_EQ(Board::Task(ZQ_TaskDataType::Create_Item_Multy), 1);
    EXPECT_EQ(Board::Task(ZQ_TaskDataType::Create_Explosion_Column), 0);
}

TEST(Clear, BonusPhaseScoresAndCountsNothingAndSpacesItsPairs) {
    Board b;
    b.Set({"4 4 4 4 1", "4 4 4 4 2"});
    ASSERT_TRUE(b.march().checkMatch());
    ASSERT_EQ(b.gp().m_AllOrderExplosionPairs.size(), 1u);
    ASSERT_EQ(b.gp().m_AllOrderExplosionPairs[0].size(), 2u);
    // Set after the check and before the clear, so the groups are found as in normal play and only
    // the clearing runs in the bonus phase.
    b.gp().isHarvest = true;
    b.gp().destroyAndCreatNewItems();
    // The first pair (row 0) goes at once, the second only after the pause.
    EXPECT_EQ(b.item(0, 0), nullptr);
    EXPECT_NE(b.item(0, 1), nullptr);
    // 0.04 s in, the second pair is still there, so the pause between pairs must stay longer than
    // that.
    Board::Run(0.04f);
    EXPECT_NE(b.item(0, 1), nullptr);
    Board::Run(1.0f);
    EXPECT_EQ(b.gp().explosionCount(), 0);
    EXPECT_EQ(b.item(0, 1), nullptr);
    // Both fields are added up because a score moves from pending to the level's total; looking at
    // one alone could miss it.
    EXPECT_EQ(b.level().m_scoreInLevel + b.level().m_pendingScore, 0);
    // The buffer itself must be empty, not just hold zeros. Don't call Board::Task() before this
    // line, since its lookup by key can add an entry.
    EXPECT_TRUE(ZQ_TaskManager::GetInstance().TaskData_Buffer.empty());
}

TEST(Clear, EmptyGroupListDropsTheCountToZeroAtOnce) {
    Board b;
    // These 3 units belong to no hold, so nothing would ever give them back; the count reaches 0
    // only because the clear writes it.
    ExplosionHold::SetCountForTests(b.gp(), 3); // left over by an earlier step
    b.gp().m_AllOrderExplosionPairs.clear();
    b.gp().destroyAndCreatNewItems();
    EXPECT_EQ(b.gp().explosionCount(), 0);
    EXPECT_EQ(b.gp().gameState(), M_GameState::waitToCreateNew);
    EXPECT_FLOAT_EQ(b.gp().waitTime, 0.1f);
    Board::Run(0.1f);
    EXPECT_EQ(b.gp().explosionCount(), 0);
}

TEST(Clear, ListedBlastsMakeTheRefillWait03Seconds) {
    Board b;
    b.Set({"5 5 5 1"});
    ASSERT_TRUE(b.march().checkMatch());
    // The x of an entry's second vector is the blast code, here 2 for a column. One listed entry
    // is enough to raise the wait from 0.1 s to 0.3 s.
    const std::vector<engine::Vector2> entry = Cells("7,7 2,0");
    b.gp().m_MultyExplosionList = {blast::Entry(entry.begin(), entry.end())};
    b.gp().destroyAndCreatNewItems();
    EXPECT_FLOAT_EQ(b.gp().waitTime, 0.3f);
    Board::Run(1.0f);
    EXPECT_EQ(b.gp().explosionCount(), 0);
}

TEST(Clear, ComboStepRisesPerPairAndStopsAt9) {
    // The board holds a single pair, so one clear adds one step: 0 becomes 1 and 8 becomes 9,
    // while 9 stays at the limit.
    for (const auto& [start, expected] : {std::pair{0, 1}, std::pair{8, 9}, std::pair{9, 9}}) {
        Board b;
        b.Set({"5 5 5 1"});
        ASSERT_TRUE(b.march().checkMatch());
        b.gp().soundCombo = start;
        ClearAndSettle(b);
        EXPECT_EQ(b.gp().soundCombo, expected) << start;
    }
}

// A pair around a point at (1, 0), built by hand.
void SetPointPair(Board& b, const char* row) {
    // Rows passed here have no three alike in them, so checkMatch() could not supply the pair. The
    // point goes into both lists, as for a real row of four, and the groups hold one group with
    // one pair of three cells.
    b.Set({row});
    auto& gp = b.gp();
    gp.m_ItemPoint_All = Cells("1,0");
    gp.m_ItemPoint_FourMarchRow = Cells("1,0");
    gp.m_AllOrderExplosionPairs = {{Cells("0,0 1,0 2,0")}};
}

TEST(Clear, DragonInAMatchedPairGrowsOneStageAndMakesNoSpecial) {
    Board b;
    b.level().isMod_Dragon = true;
    SetPointPair(b, "2 41D 2");
    ItemManager* dragon = b.item(1, 0);
    b.gp().destroyAndCreatNewItems();
    // The stage changes at once; only the hold on the board lasts, which the samples at 0.3 s and
    // 0.8 s enclose.
    EXPECT_EQ(dragon->m_Color, M_ItemColor::Color_Dragon2);
    // The growth holds the board for 0.5 s.
    Board::Run(0.3f);
    EXPECT_GT(b.gp().explosionCount(), 0);
    Board::Run(0.5f);
    EXPECT_EQ(b.gp().explosionCount(), 0);
    EXPECT_EQ(b.item(1, 0), dragon);
    EXPECT_EQ(dragon->ItemType, M_ItemType::Dragon);
    // The pair has a point for a special, but the dragon standing there keeps its type, so nothing
    // may be counted as created.
    EXPECT_EQ(Board::Task(ZQ_TaskDataType::Create_Item_Multy), 0);
}

TEST(Clear, FullyGrownDragonLeavesTheBoard) {
    Board b;
    b.level().isMod_Dragon = true;
    SetPointPair(b, "2 43D 2");
    engine::Debug::Capture capture;
    b.gp().destroyAndCreatNewItems();
    EXPECT_EQ(b.item(1, 0), nullptr);
    // Matched by its text and at Log level, so rewording the message or raising its level in the
    // board code fails this test.
    EXPECT_TRUE(capture.Contains("@@@@@@@@@@ 爆炸数减少一个！！！！", engine::Debug::Level::Log));
    Board::Run(1.0f);
    EXPECT_EQ(b.gp().explosionCount(), 0);
}

TEST(Clear, MissingItemAtThePointIsLoggedAndGivesItsCountBack) {
    Board b;
    SetPointPair(b, "2 . 2");
    engine::Debug::Capture capture;
    // The settle check is half of this test: the step for the empty cell (1,0) must give its unit
    // back although it has no item to work on.
    ClearAndSettle(b);
    EXPECT_TRUE(capture.ContainsError("special candy step failed at"));
}

TEST(Clear, PushRocketOfAnOpenGoalColourTakesItsNeedAndStarts) {
    Board b;
    auto& lm = b.level();
    lm.isMod_PushRocket = true;
    // The goal makes blue an open colour of the level, which together with the rocket's needColor
    // lets the cleared candies count for it.
    lm.m_Collections[0] = Collections::Item_B;
    PushRocketInfo rocket;
    rocket.pushIndex = 1;
    rocket.needColor = M_ItemColor::Color_B;
    rocket.needNum = 2;
    lm.PushRocketInfoDic = {rocket};
    b.Set({"3 3 3 3 1"});
    ASSERT_TRUE(b.march().checkMatch());
    ClearAndSettle(b);
    // Four blue candies meet a need of 2, and the need stops at 0 instead of going to -2.
    EXPECT_EQ(lm.PushRocketInfoDic.front().needNum, 0);
    ASSERT_EQ(b.gp().FindMechanic<ChargedRockets>()->activePushRockets.size(), 1u);
    // The started rocket has to be the very entry of the level's list, not a copy, hence the
    // comparison of addresses.
    EXPECT_EQ(b.gp().FindMechanic<ChargedRockets>()->activePushRockets[0].get(),
              &lm.PushRocketInfoDic.front());
}

TEST(Clear, ExtendAreasCountPiecesInOrderOfTheirIndex) {
    {
        // A special pair of four: the first area takes what it needs, the next the rest.
        Board b;
        auto& lm = b.level();
        lm.isMod_Extend = true;
        // Keys "1" and "2" go with positions 0 and 1 of the need lists, and canOpenIndex holds
        // those positions. The areas' own cells lie away from the match.
        lm.extendVectorDic = {{"1", {{8, 8}}}, {"2", {{8, 7}}}};
        lm.extendNeedColor = {M_ItemColor::Color_B, M_ItemColor::Color_B};
        lm.extendNeedNum = {2, 5};
        b.Set({"3 3 3 3 1"});
        ASSERT_TRUE(b.march().checkMatch());
        ClearAndSettle(b);
        // Four pieces: 2 fill the first area and the other 2 lower the second from 5 to 3. Only
        // the filled area may open.
        EXPECT_EQ(lm.extendNeedNum, (std::vector<int>{0, 3}));
        EXPECT_EQ(lm.canOpenIndex, (std::vector<int>{0}));
    }
    {
        // A plain pair: each removed candy counts for the first area still open.
        Board b;
        auto& lm = b.level();
        lm.isMod_Extend = true;
        lm.extendVectorDic = {{"1", {{8, 8}}}, {"2", {{8, 7}}}};
        lm.extendNeedColor = {M_ItemColor::Color_B, M_ItemColor::Color_B};
        lm.extendNeedNum = {1, 5};
        b.Set({"3 3 3 1"});
        ASSERT_TRUE(b.march().checkMatch());
        ClearAndSettle(b);
        // Three pieces: 1 fills the first area and 2 lower the second from 5 to 3, the same split
        // reached candy by candy.
        EXPECT_EQ(lm.extendNeedNum, (std::vector<int>{0, 3}));
        EXPECT_EQ(lm.canOpenIndex, (std::vector<int>{0}));
    }
}

TEST(Clear, AnimationNames) {
    Board b;
    struct Case {
        M_ItemColor colour;
        AnimationType type;
        const char* name;
    };
    // The names join a prefix for the type and a suffix for the colour. Type None leaves the bare
    // suffix, Color_Bless shares red's and Color_Multy yellow's.
    for (const Case& c : {
             Case{M_ItemColor::Color_B, AnimationType::BaoZha_Lie_X3, "lie_baozha_lan2"},
             Case{M_ItemColor::Color_Multy, AnimationType::BaoZha_5, "5_baozha_huang"},
             Case{M_ItemColor::Color_G, AnimationType::None, "_lv"},
             Case{M_ItemColor::Color_Bless, AnimationType::BaoZha_Cross, "L_baozha_hong"},
             Case{M_ItemColor::Color_O, AnimationType::BaoZha_5_Guang, "5xiao_guang_cheng"},
             Case{M_ItemColor::Color_V, AnimationType::BaoZha_Lie, "lie_baozha_zi"},
             Case{M_ItemColor::Color_specail_Scoreched, AnimationType::BaoZha_5, "5_baozha_huang"},
         })
        EXPECT_EQ(b.gp().GetAnimationName(c.colour, c.type), c.name);
    {
        // This colour takes the yellow name without an error, unlike the dragon below. The block
        // ends this capture before the next one begins.
        engine::Debug::Capture capture;
        b.gp().GetAnimationName(M_ItemColor::Color_specail_Scoreched, AnimationType::BaoZha_5);
        EXPECT_EQ(capture.Count(engine::Debug::Level::Error), 0);
    }
    engine::Debug::Capture capture;
    // An unknown colour falls back to the plain yellow line name, without the "2" that the X3 type
    // gives blue, and the error names the colour's number, 41.
    EXPECT_EQ(b.gp().GetAnimationName(M_ItemColor::Color_Dragon1, AnimationType::BaoZha_Lie_X3),
              "lie_baozha_huang");
    EXPECT_TRUE(capture.ContainsError("41"));
}

TEST(ExplosionHold, RaisesOnceReleasesOnceAndForgetsAfterAReset) {
    Board b;
    auto& gp = b.gp();
    {
        ExplosionHold a(gp);
        // The move hands over the single unit: the count stays 1, and from here only the new hold
        // may lower it.
        ExplosionHold moved = std::move(a);
        EXPECT_EQ(gp.explosionCount(), 1);
        moved.Release();
        moved.Release();
        EXPECT_EQ(gp.explosionCount(), 0);
    }
    // Both holds have been destroyed by now; a destructor that released again would have taken the
    // count below 0.
    EXPECT_EQ(gp.explosionCount(), 0);
    ExplosionHold stale(gp);
    gp.m_AllOrderExplosionPairs.clear();
    gp.destroyAndCreatNewItems(); // writes 0: the stale hold releases nothing
    stale.Release();
    EXPECT_EQ(gp.explosionCount(), 0);
}

// A unit lowered behind its hold's back, or a negative count at the refill: a fault, logged,
// counted on the board and handed to the fault handler; the game goes on with 0.
TEST(ExplosionHold, BrokenBalanceIsAFault) {
    // Unlike the reset in the test above, SetCountForTests leaves the hold believing that it still
    // owns a unit, which is what makes its release a fault.
    Board b;
    auto& gp = b.gp();
    std::vector<std::string> faults;
    // The handler is shared by all boards and refers to the local list, so the previous one must
    // be put back before this test returns. Until then use EXPECT, since a failing ASSERT would
    // leave early.
    ExplosionHold::FaultHandler previous = ExplosionHold::SetFaultHandler(
        [&faults](const std::string& what) { faults.push_back(what); });
    ExplosionHold hold(gp);
    ExplosionHold::SetCountForTests(gp, 0);
    engine::Debug::Capture capture;
    hold.Release();
    // Adds no third fault, because the first release already ended the hold even though it found
    // the count at 0.
    hold.Release(); // once only
    EXPECT_EQ(gp.explosionCount(), 0);
    ExplosionHold::SetCountForTests(gp, -2);
    ExplosionHold::RepairNegative(gp);
    EXPECT_EQ(gp.explosionCount(), 0);
    ExplosionHold::SetFaultHandler(std::move(previous));
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0], "clear count 0 when a clearing step gave its unit back: a unit was "
                         "given back twice");
    EXPECT_EQ(faults[1], "clear count -2 at the refill; it counts as 0");
    EXPECT_TRUE(capture.ContainsError(faults[0]));
    // Both kinds of fault, the surplus release and the negative count, go into the same counter on
    // the board.
    EXPECT_EQ(gp.m_clearCountFaults, 2);
}

} // namespace
