// The board's local automatic step: which cell it moves where, and when it runs.
#include <gtest/gtest.h>

#include <string>

#include "engine/Debug.h"
#include "engine/Random.h"
#include "platform/AIManager.h"
#include "support/BoardFixture.h"

namespace {

using fixture::Cells;
using fixture::V;

struct AiCase {
    const char* name;
    const char* reds;   // red candies around a green one at (4, 4)
    const char* moving; // the cell the step moves into (4, 4)
};

class AiStepTable : public ::testing::TestWithParam<AiCase> {};

TEST_P(AiStepTable, MovesTheListedNeighbourIntoTheTarget) {
    const AiCase& c = GetParam();
    fixture::Board b;
    b.Put(4, 4, fixture::ParseCell("1"));
    for (auto cell : Cells(c.reds))
        b.Put(static_cast<int>(cell.x), static_cast<int>(cell.y), fixture::ParseCell("4"));
    const engine::Vector2 moving = Cells(c.moving).front();
    b.level().StepLeft = 0; // the step's choice only: the swap itself is refused
    for (int seed = 0; seed < 3; ++seed) {
        engine::Random::InitState(seed);
        b.gp().isAIRun = true;
        engine::Debug::Capture log;
        b.gp().AiRunStep();
        EXPECT_EQ(b.gp().currentPositionByIndex, moving - V(4, 4)) << "seed " << seed;
        EXPECT_EQ(b.gp().targetPositionByIndex, V(0, 0)) << "seed " << seed;
        EXPECT_EQ(b.gp().currentItem.get(),
                  b.gp().ItemPool[static_cast<int>(moving.x)][static_cast<int>(moving.y)].get());
        EXPECT_EQ(b.gp().targetItem.get(), b.gp().ItemPool[4][4].get());
        EXPECT_TRUE(b.gp().isAIRun);
        EXPECT_TRUE(log.Contains("tarVe2:(4.0, 4.0)", engine::Debug::Level::Log));
    }
}

const AiCase kAiCases[] = {
    // Three cells: the mover is the one not beside another listed cell, and the other two
    // stand in the target's row or column.
    {"RowFromAbove", "2,4 3,4 4,5", "4,5"},
    {"ColumnFromTheSide", "4,2 4,3 5,4", "5,4"},
    // Four cells: the first listed cell that stands alone next to the target.
    {"RowCompletedFromAbove", "5,4 3,4 2,4 4,5", "5,4"},
};

INSTANTIATE_TEST_SUITE_P(AiStep, AiStepTable, ::testing::ValuesIn(kAiCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(AiStep, TwoCellListWhoseFirstIsTheTargetMovesTheSecond) {
    fixture::Board b;
    // A colour bomb at (4, 1) whose only move is with the candy above it.
    b.Set({". . . . 2", ". . . 7S 0F 7S", ". . . . 7S"});
    b.gp().isAIRun = true;
    b.gp().AiRunStep();
    EXPECT_EQ(b.gp().targetPositionByIndex, V(0, -3));
    EXPECT_EQ(b.gp().currentPositionByIndex, V(0, -2));
}

TEST(AiStep, NoMoveDisarmsAndTouchesNothing) {
    fixture::Board b;
    b.Set({"1 2 3", "4 5 6"});
    b.gp().isAIRun = true;
    b.gp().currentPositionByIndex = V(9, 9);
    b.gp().AiRunStep();
    EXPECT_FALSE(b.gp().isAIRun);
    EXPECT_EQ(b.gp().currentPositionByIndex, V(9, 9));
}

TEST(AiStep, RefusedSwapDoesNotCountAMoveEvenWithTheStepSwitchOn) {
    fixture::Board b;
    b.Put(4, 4, fixture::ParseCell("1"));
    for (auto cell : Cells("2,4 3,4 4,5"))
        b.Put(static_cast<int>(cell.x), static_cast<int>(cell.y), fixture::ParseCell("4"));
    // Out of moves: the board refuses every swap.
    b.level().StepLeft = 0;
    AIRunConfig::IsAIRunUseStep = true;
    b.gp().isUseStep = false;
    b.gp().AiRunStep();
    AIRunConfig::IsAIRunUseStep = false;
    EXPECT_FALSE(b.gp().isUseStep);
}

TEST(AiStep, SettersWriteTheServiceFields) {
    fixture::Board b;
    b.Set({"1"});
    b.gp().SetTargetItem(b.gp().ItemPool[0][0]);
    b.gp().SetStepIsUse(true);
    EXPECT_EQ(b.gp().targetItem.get(), b.gp().ItemPool[0][0].get());
    EXPECT_TRUE(b.gp().isUseStep);
    b.gp().SetStepIsUse(false);
    EXPECT_FALSE(b.gp().isUseStep);
}

// The step runs in the playing state, AiTime after the move check armed it, once per arming,
// and only when the board plays itself.
TEST(AiStep, RunsInPlayingAfterWaitAiTimeOncePerArming) {
    fixture::Board b;
    b.Put(4, 4, fixture::ParseCell("1"));
    for (auto cell : Cells("2,4 3,4 4,5"))
        b.Put(static_cast<int>(cell.x), static_cast<int>(cell.y), fixture::ParseCell("4"));
    M_GamePlay& gp = b.gp();
    gp.m_gameState(M_GameState::playing);
    gp.ArmAiStep(true);
    EXPECT_TRUE(gp.isAIRun);
    EXPECT_FLOAT_EQ(gp.waitAiTime, gp.AiTime);

    const float dt = 1.0f / 60.0f;
    auto stepped = [&gp] { return gp.targetPositionByIndex == V(0, 0); };
    gp.targetPositionByIndex = V(9, 9);
    gp.AiPlayStep(dt * 20); // a player's board: never
    EXPECT_FALSE(stepped());

    gp.isAiLocalPlay = true;
    gp.m_gameState(M_GameState::justWait);
    gp.AiPlayStep(1); // not while a turn runs
    EXPECT_FALSE(stepped());
    gp.m_gameState(M_GameState::playing);
    gp.AiPlayStep(gp.AiTime - 2 * dt);
    EXPECT_FALSE(stepped());
    gp.AiPlayStep(3 * dt);
    EXPECT_TRUE(stepped());

    gp.ArmAiStep(false);
    gp.targetPositionByIndex = V(9, 9);
    gp.AiPlayStep(1);
    EXPECT_FALSE(stepped());
}

} // namespace
