// The boss-mode operations of the level rules: where a boss fits, and the blockers it makes.
#include <gtest/gtest.h>

#include "board/level_scene_fixture.h"

class BossOps : public LevelSceneTest {};

TEST_F(BossOps, AreaChecksAndTheBlockersABossMakes) {
    std::string rows;
    for (int r = 0; r < 9; ++r)
        rows += r == 0 ? "1 1 1 1 1 1 1 1 0\n" : "1 1 1 1 1 1 1 1 1\n";
    OpenText(Board(rows));
    ASSERT_TRUE(RunToPlaying(5));
    EXPECT_TRUE(lm->checkPositiveBossPos(0, 0));
    EXPECT_FALSE(lm->checkPositiveBossPos(6, 6)); // (8, 8) is no square
    EXPECT_FALSE(lm->checkPositiveBossPos(7, 0)); // off the board

    EXPECT_FALSE(lm->BossTryCreateBlock(1, 1, 4)); // no such kind
    ASSERT_TRUE(lm->BossTryCreateBlock(1, 1, 1));
    EXPECT_EQ(gp->SquareAt(1, 1)->SquareState, M_SquareState::Block1);
    EXPECT_FALSE(lm->BossTryCreateBlock(1, 1, 1)); // no plain candy there any more
    ASSERT_TRUE(lm->BossTryCreateBlock(2, 1, 2));
    EXPECT_EQ(gp->SquareAt(2, 1)->SquareState_Top, M_SquareState::Lock1);
    const int bombs = lm->BombsInLevel;
    ASSERT_TRUE(lm->BossTryCreateBlock(3, 1, 3));
    EXPECT_EQ(lm->BombsInLevel, bombs + 1);
    EXPECT_EQ(gp->m_gameState(), M_GameState::waitToPlay);

    std::vector<engine::Vector2> scorched;
    lm->AddScorechedPos(scorched, 5, 5);
    EXPECT_EQ(scorched.size(), 1u);
    EXPECT_TRUE(lm->isMod_Scorched);
    EXPECT_EQ(gp->SquareAt(5, 5)->SquareState_Down, M_SquareState::ScorchedPlace);
    lm->AddScorechedPos(scorched, 5, 5); // its floor is no longer plain
    EXPECT_EQ(scorched.size(), 1u);
}
