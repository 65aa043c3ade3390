// The level's side of the play-data recorder: the real board's grids, squares and goal slots
// read into the snapshot, and the swap the automatic mode prepares.
#include <gtest/gtest.h>

#include "foundation/helpers/Glb.h"
#include "platform/AIBoardAccess.h"
#include "platform/AIDataCollect.h"
#include "platform/AIManager.h"
#include "rules/Collections.h"
#include "support/BoardFixture.h"

namespace {

TEST(LevelAIBoard, SnapshotReadsTheBoardBeforeTheSwap) {
    fixture::Board b;
    engine::Prefs::OpenInMemory();
    b.Set({"# . 1 2", //
           "3 1 2 1"});
    b.item(0, 0)->isIcing = true;
    b.square(1, 1)->SquareState = M_SquareState::Pending_Cookie1;
    b.level().m_Collections = {Collections::Item_Y, Collections::NoCollection,
                               Collections::NoCollection};
    AIManager& ai = Glb<AIManager>::Inst();
    ai.Init();
    b.Swap({3, 0}, {3, 1}); // the yellow 2 comes down, the 1 goes up
    ai.SaveOperacteData(engine::Vector2{3, 0}, engine::Vector2{3, 1});
    AIDataCollect& collect = *ai.aiDataCollect;
    ASSERT_EQ(collect.playerOperatingDataList.size(), 1u);
    const PlayerOperatingData& d = collect.playerOperatingDataList[0];
    EXPECT_EQ(d.operationId, 77 - 4 + 3); // (3, 0) up: 3 + 73
    auto cell = [&](int x, int y) {
        return d.states[static_cast<std::size_t>(9 * x + y)].ToString();
    };
    EXPECT_EQ(cell(0, 0), "66,1,0,0,0,0,0,0,0,0,0,0,0");
    EXPECT_EQ(cell(0, 1), "0,0,0,0,0,0,0,0,0,0,0,0,0"); // no square
    EXPECT_EQ(cell(1, 1).substr(0, 3), "72,");
    EXPECT_EQ(cell(3, 0).substr(0, 2), "1,");           // as before the swap
    EXPECT_EQ(cell(3, 1), "2,1,0,1,0,0,0,0,0,0,0,0,0"); // yellow counts for slot 1

    // The automatic mode's swap: the board's own cells and items, as a touch leaves them.
    AIBoardAccess* board = AIBoardAccess::Get();
    ASSERT_TRUE(board);
    ASSERT_TRUE(board->PrepareSwap({2, 0}, {2, 1}));
    EXPECT_EQ(b.gp().currentItem.get(), b.gp().ItemPool[2][0].get());
    EXPECT_EQ(b.gp().targetPositionByIndex, engine::Vector2(-2, -3));
    EXPECT_FALSE(board->PrepareSwap({8, 8}, {9, 8}));
    board->SetUseStep(true);
    EXPECT_TRUE(b.gp().isUseStep);
}

} // namespace
