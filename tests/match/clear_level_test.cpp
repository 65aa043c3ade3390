// Clearing on a real level file: the level scene is built as in play, the board's automatic
// step makes the swaps, and the test follows the turns frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "activities/ZQ_TaskManager.h"
#include "ui/LevelScene.h"
#include "board/M_GamePlay.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "level/LevelManager.h"
#include "level/UIHeadManager.h"
#include "platform/AIManager.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

long long Task(ZQ_TaskDataType t) {
    return ZQ_TaskManager::GetInstance().TaskData_Buffer[t];
}

class LevelPlay : public ::testing::Test {
protected:
    void SetUp() override { logs_ = engine::Debug::enabled(); }
    void Start(int level, int seed) {
        engine::Engine::Reset();
        engine::Debug::SetEnabled(false);
        engine::Prefs::OpenInMemory();
        engine::Random::InitState(seed);
        ZQ_TaskManager::GetInstance().TaskData_Buffer.clear();
        engine::Prefs::SetInt("MapLevel", level);
        engine::Prefs::SetInt("guide_" + std::to_string(level), 1);
        AIRunConfig::IsAIRunUseStep = true;
        LevelScene::Build();
        gp = M_GamePlay::Instance.get();
        ASSERT_NE(gp, nullptr);
        gp->isAiLocalPlay = true;
        for (int f = 0;
             f < 600 && !(LevelManager::Instance && LevelManager::Instance->isLevelLoaded); ++f)
            engine::Engine::Tick(kStep);
        lm = LevelManager::Instance.get();
        ASSERT_NE(lm, nullptr);
        ASSERT_TRUE(lm->isLevelLoaded) << lm->levelLoadError;
        head = lm->m_UIHeadManager.get();
    }
    void TearDown() override {
        AIRunConfig::IsAIRunUseStep = false;
        engine::Engine::Reset();
        engine::Debug::SetEnabled(logs_);
    }

    // Plays one counted move to its rest. Each time the clears start (the board enters the
    // refill wait), the groups of that check are scored the way the clearing scores them.
    struct Turn {
        int groupScore = 0; // sum of k·(k−1)·10 over the groups
        int candies = 0;    // cells of the groups
        int checks = 0;     // clears started: the swap's and the cascades'
        int minCount = 0;   // lowest clear count seen
        bool settled = false;
    };
    Turn PlayOneMove() {
        Turn t;
        const int steps = lm->StepLeft;
        bool moved = false;
        M_GameState last = gp->m_gameState();
        for (int f = 0; f < 60 * 60; ++f) {
            engine::Engine::Tick(kStep);
            const M_GameState s = gp->m_gameState();
            t.minCount = std::min(t.minCount, gp->explosionCount());
            if (s == M_GameState::waitToCreateNew && last != s) {
                ++t.checks;
                for (const auto& group : gp->m_AllOrderExplosionPairs) {
                    int k = 0;
                    for (const auto& pair : group)
                        k += static_cast<int>(pair.size());
                    t.candies += k;
                    if (k > 2) t.groupScore += k * (k - 1) * 10;
                }
            }
            last = s;
            if (lm->StepLeft < steps && !moved) {
                moved = true;
                gp->isAiLocalPlay = false; // one move only
            }
            if (moved && s == M_GameState::playing && gp->explosionCount() == 0) {
                t.settled = true;
                break;
            }
        }
        return t;
    }
    static void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i)
            engine::Engine::Tick(kStep);
    }

    M_GamePlay* gp = nullptr;
    LevelManager* lm = nullptr;
    UIHeadManager* head = nullptr;
    bool logs_ = true;
};

// Level 1: plain candies of four colours, 25 moves, one goal of 12 green candies, stars at
// 1000 / 2500 / 4000.
class LevelOne : public LevelPlay {
protected:
    void SetUp() override {
        LevelPlay::SetUp();
        Start(1, 3);
    }
};

// The swap's clears, the refill and every cascade run to rest; the score is the sum of the
// groups' scores and every cleared candy was counted once.
TEST_F(LevelPlay, WholeTurnScoresTheSumOfItsGroups) {
    // A blast scores on its own: the first seed whose first turn sets no special off is
    // followed (the automatic step's choice depends on the seed).
    for (int seed = 1; seed <= 10; ++seed) {
        Start(1, seed);
        const Turn t = PlayOneMove();
        ASSERT_TRUE(t.settled) << "state " << static_cast<int>(gp->m_gameState()) << ", count "
                               << gp->explosionCount();
        if (Task(ZQ_TaskDataType::Collect_Item_Multy) != 0) continue;
        SCOPED_TRACE("seed " + std::to_string(seed));
        EXPECT_GE(t.checks, 1);
        EXPECT_GE(t.candies, 3);
        EXPECT_EQ(t.minCount, 0);
        lm->FlushPendingScores();
        EXPECT_EQ(lm->m_scoreInLevel, t.groupScore);
        EXPECT_EQ(Task(ZQ_TaskDataType::Collect_Item_All), t.candies);
        EXPECT_EQ(lm->StepLeft, 24);
        return;
    }
    FAIL() << "every seed's first turn set a special off";
}

// Green candies cleared by the turn fly to the goal slot and count there when they land.
TEST_F(LevelPlay, ClearedGoalCandiesCountInTheGoalSlot) {
    // A green special that goes off counts for the goal but not as a green candy: the first
    // seed whose first green clears set no special off is followed.
    for (int seed = 1; seed <= 10; ++seed) {
        Start(1, seed);
        ASSERT_NE(head, nullptr) << "the level scene has no top bar";
        EXPECT_EQ(head->needCount1, 12);
        EXPECT_EQ(head->ownCount1, 0);
        long long green = 0;
        for (int move = 0; move < 6 && green == 0; ++move) {
            gp->isAiLocalPlay = true;
            ASSERT_TRUE(PlayOneMove().settled);
            green = Task(ZQ_TaskDataType::Collect_Item_G);
        }
        if (green == 0 || green >= 12 || Task(ZQ_TaskDataType::Collect_Item_Multy) != 0) continue;
        SCOPED_TRACE("seed " + std::to_string(seed));
        Run(3.0f); // the flights land
        EXPECT_EQ(head->ownCount1, green);
        EXPECT_FLOAT_EQ(head->CollectRate(1), static_cast<float>(green) / 12.0f);
        return;
    }
    FAIL() << "no seed cleared green candies without a blast";
}

// Played to its end, a won level's top bar lights the stars its score reached (1000, 2500
// and 4000 on level 1).
TEST_F(LevelOne, WonLevelLightsTheStarsOfItsScore) {
    ASSERT_NE(head, nullptr);
    for (int f = 0;
         f < 60 * 600 && gp->m_gameState() != M_GameState::levelComplete && !lm->isGameOver; ++f)
        engine::Engine::Tick(kStep);
    ASSERT_EQ(gp->m_gameState(), M_GameState::levelComplete);
    Run(2.0f); // the last scores reach the top bar
    lm->FlushPendingScores();
    const int s = lm->m_scoreInLevel;
    ASSERT_GE(head->CollectRate(1), 1.0f);
    const int expected = s >= 4000 ? 3 : s >= 2500 ? 2 : s >= 1000 ? 1 : 0;
    EXPECT_EQ(head->lightStar, expected) << "score " << s;
    EXPECT_GE(head->lightStar, 1) << "score " << s;
}

// Level 13: an extend area waiting for 10 green candies. Each green candy the clears take
// counts once for the area, whether it is removed or converges into a new special.
TEST_F(LevelPlay, ClearedCandiesCountForTheExtendAreaOfTheirColour) {
    // A green special that goes off counts for the area but not as a green candy: the first
    // seed whose first green clears set no special off is followed.
    for (int seed = 1; seed <= 10; ++seed) {
        Start(13, seed);
        ASSERT_TRUE(lm->isMod_Extend);
        ASSERT_EQ(lm->extendNeedColor, (std::vector<M_ItemColor>{M_ItemColor::Color_G}));
        ASSERT_EQ(lm->extendNeedNum, (std::vector<int>{10}));
        long long green = 0;
        for (int move = 0; move < 6 && green == 0; ++move) {
            gp->isAiLocalPlay = true;
            ASSERT_TRUE(PlayOneMove().settled);
            green = Task(ZQ_TaskDataType::Collect_Item_G);
        }
        if (green == 0 || green > 10 || Task(ZQ_TaskDataType::Collect_Item_Multy) != 0) continue;
        SCOPED_TRACE("seed " + std::to_string(seed));
        EXPECT_EQ(lm->extendNeedNum[0], 10 - green);
        return;
    }
    FAIL() << "no seed cleared green candies without a blast";
}

} // namespace
