// The bound on the turn machine's waits: a wait that nothing ends is logged with its state and
// the board goes on; waits on the player are left alone.
#include <gtest/gtest.h>

#include <string>

#include "board/MoveEffectManager.h"
#include "engine/Debug.h"
#include "level_scene_fixture.h"
#include "match/ExplosionHold.h"

namespace {

class TurnWaits : public LevelSceneTest {
protected:
    void Run(float seconds) { Frames(static_cast<int>(seconds * 60 + 0.5f)); }
    static int Lines(const engine::Debug::Capture& log, std::string_view fragment) {
        int n = 0;
        for (const auto& l : log.lines())
            n += l.text.find(fragment) != std::string::npos;
        return n;
    }
};

} // namespace

TEST_F(TurnWaits, WaitsNothingEndsAreLoggedAndTheBoardGoesOn) {
    struct Case {
        const char* name;
        void (*arrange)(M_GamePlay&);
        const char* logged;
        bool (*recovered)(M_GamePlay&);
    };
    const Case cases[] = {
        {"clear count with no clear running",
         [](M_GamePlay& board) {
             board.m_gameState(M_GameState::waitToCreateNew);
             ExplosionHold::SetCountForTests(board, 3);
         },
         "explosionCount 3 to come down; running clears hold 0",
         [](M_GamePlay& board) {
             return board.explosionCount() == 0 &&
                    board.m_gameState() != M_GameState::waitToCreateNew;
         }},
        {"five-match count never lowered",
         [](M_GamePlay& board) {
             board.m_gameState(M_GameState::waitToFiveMarchExplosion);
             board.fiveMarchCount = 2;
         },
         "fiveMarchCount 2",
         [](M_GamePlay& board) {
             return board.fiveMarchCount == 0 &&
                    board.m_gameState() != M_GameState::waitToFiveMarchExplosion;
         }},
        {"push-rocket routine gone",
         [](M_GamePlay& board) { board.m_gameState(M_GameState::waitToPush); },
         "in waitToPush for a routine",
         [](M_GamePlay& board) { return board.m_gameState() != M_GameState::waitToPush; }},
        {"refill routine gone", [](M_GamePlay& board) { board.m_gameState(M_GameState::justWait); },
         "in justWait for a routine",
         [](M_GamePlay& board) { return board.m_gameState() != M_GameState::justWait; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(1);
        ASSERT_TRUE(RunToPlaying());
        c.arrange(*gp);
        engine::Debug::Capture log;
        Run(M_GamePlay::kWaitBound - 1);
        EXPECT_EQ(gp->m_waitRecoveries, 0);
        EXPECT_FALSE(log.ContainsError("the board waited"));
        Run(2);
        EXPECT_EQ(gp->m_waitRecoveries, 1);
        EXPECT_TRUE(log.ContainsError(c.logged));
        EXPECT_TRUE(c.recovered(*gp)) << EnumName(gp->m_gameState());
        EXPECT_TRUE(RunToPlaying(10)); // and the level plays on
    }
}

TEST_F(TurnWaits, ClearCountIsTakenBackToWhatRunningClearsHold) {
    Open(1);
    ASSERT_TRUE(RunToPlaying());
    gp->m_gameState(M_GameState::waitToCreateNew);
    ExplosionHold running(*gp);              // a clear that is still running
    ExplosionHold::SetCountForTests(*gp, 4); // and three units nobody will give back
    engine::Debug::Capture log;
    Run(M_GamePlay::kWaitBound + 1);
    EXPECT_TRUE(log.ContainsError("running clears hold 1"));
    EXPECT_EQ(gp->explosionCount(), 1);
    EXPECT_EQ(gp->m_gameState(), M_GameState::waitToCreateNew); // the running clear holds it
    running.Release();
    EXPECT_EQ(gp->explosionCount(), 0);
    EXPECT_TRUE(RunToPlaying(10));
}

TEST_F(TurnWaits, WaitsOnThePlayerAreNotBounded) {
    struct Case {
        const char* name;
        M_GameState state;
        bool gameOver;
    };
    const Case cases[] = {
        {"a booster armed", M_GameState::useTools, false},
        {"the out-of-moves offer open", M_GameState::justWait, true},
        {"the level lost", M_GameState::gameOver, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(1);
        ASSERT_TRUE(RunToPlaying());
        gp->m_gameState(c.state);
        lm->isGameOver = c.gameOver;
        Run(3 * M_GamePlay::kWaitBound);
        EXPECT_EQ(gp->m_gameState(), c.state);
        EXPECT_EQ(gp->m_waitRecoveries, 0);
    }
}

// A board whose shuffle gave up waits for the player: the booster hint, and no second shuffle
// in that turn, however long it waits (a second deal of the same candies on the same cells
// gives up the same way). A booster's clear starts a turn whose move check runs again.
TEST_F(TurnWaits, BoardWhoseShuffleGaveUpWaitsForABooster) {
    // Two playable cells: no swap can ever match and no deal can make a move.
    const std::string rows = "0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0\n"
                             "0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0\n"
                             "0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0\n1 1 0 0 0 0 0 0 0\n";
    engine::Debug::Capture log;
    OpenText(Board(rows));
    ASSERT_TRUE(RunToPlaying(5));
    Run(5); // the move check finds nothing, the shuffle gives up, the turn ends in playing
    ASSERT_EQ(Lines(log, "reset!!!"), 1);
    ASSERT_TRUE(MoveEffectManager::Instance->m_lastShuffleGaveUp);
    EXPECT_EQ(gp->m_gameState(), M_GameState::playing);
    EXPECT_TRUE(gp->isResetChecked());

    Run(3 * M_GamePlay::kWaitBound);
    EXPECT_EQ(Lines(log, "reset!!!"), 1);
    EXPECT_EQ(gp->m_waitRecoveries, 0);
    EXPECT_FALSE(log.ContainsError("the board waited"));
    EXPECT_EQ(gp->m_gameState(), M_GameState::playing);

    // The hammer on one of the two candies: its clear and refill make a new turn.
    gp->ResetSomeStateBeforeCheck();
    gp->m_tool_Type = M_Tool_Type::Hammer;
    gp->m_gameState(M_GameState::useTools);
    ASSERT_NE(gp->ItemPool[0][0].get(), nullptr);
    ASSERT_TRUE(gp->ClickUp(gp->ItemPool[0][0].get()));
    Run(8);
    EXPECT_EQ(Lines(log, "reset!!!"), 2);
    EXPECT_EQ(gp->m_waitRecoveries, 0);
}
