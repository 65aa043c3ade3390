// The turn machine on a shipped level: repaired clear count, the out-of-moves hand-offs and
// their tap guard, the level's end handed over once, and swaps refused before any grid.
#include "foundation/Common_Expand.h"
#include "level_scene_fixture.h"

using TurnMachine = LevelSceneTest;

TEST_F(TurnMachine, NegativeClearCountIsRepairedAndTheRefillRuns) {
    Open(1);
    ASSERT_TRUE(RunToPlaying());
    gp->_explosionCount = -1;
    gp->waitTime = 0;
    gp->m_gameState(M_GameState::waitToCreateNew);
    Frame();
    EXPECT_EQ(gp->explosionCount(), 0);
    EXPECT_TRUE(RunToPlaying(5));
}

TEST_F(TurnMachine, SixthOutOfMovesOpensTheFailPopUp) {
    Open(1);
    ASSERT_TRUE(RunToPlaying());
    lm->isGameOver = true;
    lm->ReviveTime = 5;
    Frame();
    EXPECT_EQ(gp->m_gameState(), M_GameState::gameOver);
    EXPECT_NE(engine::GameObject::Find("PopupFail(Clone)"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("BuyMoves(Clone)"), nullptr);
}

TEST_F(TurnMachine, OfferRefusedByTheTapGuardKeepsPlayingAndRetries) {
    Open(1);
    ASSERT_TRUE(RunToPlaying());
    lm->isGameOver = true;
    ASSERT_FALSE(Common_Expand::isTimeLock("isShowBuyMoves", 1.0f)); // an offer just opened
    Frame();
    EXPECT_EQ(gp->m_gameState(), M_GameState::playing);
    EXPECT_EQ(engine::GameObject::Find("BuyMoves(Clone)"), nullptr);
    ASSERT_TRUE(RunUntil([&] { return gp->m_gameState() == M_GameState::justWait; }, 2));
    EXPECT_NE(engine::GameObject::Find("BuyMoves(Clone)"), nullptr);
}

TEST_F(TurnMachine, SkippedBonusPhaseEndsTheLevelOnce) {
    Open(1);
    ASSERT_TRUE(RunToPlaying());
    engine::Debug::Capture log;
    gp->isHarvest = true;
    gp->isSkipHarvest = true;
    gp->waitTime = 0;
    gp->m_gameState(M_GameState::waitToCreateNew);
    Frames(600);
    int ends = 0;
    for (const auto& l : log.lines())
        if (l.text == "HarvestEnd") ++ends;
    EXPECT_LE(ends, 1);
    EXPECT_TRUE(gp->isHarvestEnded);
}

TEST_F(TurnMachine, SwapRefusesCellsOffTheBoardOrNotNeighboursBeforeAnyGrid) {
    Open(1);
    ASSERT_TRUE(RunToPlaying());
    const auto before = gp->ItemPool;
    const struct {
        engine::Vector2 a, b;
    } bad[] = {
        {{-5, 0}, {-4, 0}}, {{4, 4}, {5, 4}}, {{0, 0}, {2, 0}}, {{0, 0}, {1, 1}}, {{0, 0}, {0, 0}}};
    for (const auto& c : bad) {
        EXPECT_FALSE(gp->SwapItemByIndex(c.a, c.b));
        EXPECT_TRUE(gp->isFirstSwap); // the heart is not spent either
    }
    EXPECT_EQ(gp->ItemPool, before);
    lm->StepLeft = 0;
    EXPECT_FALSE(gp->SwapItemByIndex({0, 0}, {1, 0}));
}
