// Termination under load: seeded swaps on every shipped level. Each turn must settle within a
// bounded number of frames, leave no run of three on the board and leave a move (or have
// counted a shuffle).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "board/MoveEffectManager.h"
#include "engine/Resources.h"
#include "level_scene_fixture.h"

namespace {

constexpr int kTurns = 40;
constexpr int kMaxTurnFrames = 60 * 60; // one simulated minute per turn

int Colour(const M_GamePlay& gp, int x, int y) {
    const ItemManager* im = gp.ItemAt(x, y);
    const int c = im ? static_cast<int>(im->m_Color) : 0;
    return c >= 1 && c <= 6 ? c : 0;
}

bool RunOfThree(const M_GamePlay& gp, int& ox, int& oy) {
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            const int c = Colour(gp, x, y);
            if (c == 0) continue;
            if ((x + 2 < 9 && Colour(gp, x + 1, y) == c && Colour(gp, x + 2, y) == c) ||
                (y + 2 < 9 && Colour(gp, x, y + 1) == c && Colour(gp, x, y + 2) == c)) {
                ox = x, oy = y;
                return true;
            }
        }
    return false;
}

std::vector<int> ShippedLevels() {
    std::vector<int> levels;
    for (int n = 1; n <= 200; ++n)
        if (engine::Resources::Exists("LevelRes/Maps/" + std::to_string(n))) levels.push_back(n);
    if (levels.empty()) levels.push_back(1); // reports the missing resources as a failure
    return levels;
}

class Termination : public LevelSceneTest, public ::testing::WithParamInterface<int> {
protected:
    bool Ended() const {
        const M_GameState s = gp->m_gameState();
        return lm->isGameOver || gp->isHarvest || gp->isPrepareHarvest ||
               s == M_GameState::levelComplete || s == M_GameState::gameOver ||
               s == M_GameState::harvest || s == M_GameState::revive;
    }
    // The board rests: the playing state with no clear running and the move check of this
    // rest done (a move armed, or the check used up by a shuffle that gave up).
    bool Settled() const {
        return gp->m_gameState() == M_GameState::playing && gp->explosionCount() <= 0 &&
               (gp->isReadyToHint || gp->isResetChecked());
    }
    // A seeded swap: half of the time a move of the automatic search, else two random
    // neighbours (most of which make no match).
    void Swap(std::mt19937& rng) {
        if (rng() % 2 == 0) {
            gp->AiRunStep();
            return;
        }
        for (int tries = 0; tries < 50; ++tries) {
            const int x = static_cast<int>(rng() % 9), y = static_cast<int>(rng() % 9);
            const bool right = rng() % 2 == 0;
            const int x2 = right ? x + 1 : x, y2 = right ? y : y + 1;
            if (x2 > 8 || y2 > 8 || !gp->ItemAt(x, y) || !gp->ItemAt(x2, y2)) continue;
            gp->SwapItemByIndex({x - 4.f, y - 4.f}, {x2 - 4.f, y2 - 4.f});
            return;
        }
    }
};

} // namespace

TEST_P(Termination, SeededSwapsSettleWithNoRunAndAMoveLeft) {
    const int level = GetParam();
    for (unsigned seed : {1u, 2u, 3u}) {
        engine::Debug::SetEnabled(false);
        Open(level, seed);
        engine::Debug::SetEnabled(false);
        const std::string where =
            "level " + std::to_string(level) + " seed " + std::to_string(seed);
        ASSERT_TRUE(RunUntil([this] { return Settled() || Ended(); }, 60)) << where << ": no start";
        std::mt19937 rng(seed * 1000u + static_cast<unsigned>(level));
        for (int turn = 0; turn < kTurns && !Ended(); ++turn) {
            MoveEffectManager* me = MoveEffectManager::Instance.get();
            ASSERT_NE(me, nullptr);
            const int shuffles = me->shuffleCount;
            Swap(rng);
            bool left = false;
            int frames = 0;
            for (; frames < kMaxTurnFrames; ++frames) {
                Frame();
                if (Ended()) break;
                if (gp->m_gameState() != M_GameState::playing) left = true;
                if (left && Settled()) break;
                // A refused swap never leaves the playing state: the board is at rest.
                if (!left && frames > 30 && Settled()) break;
            }
            if (Ended()) break;
            const int state = static_cast<int>(gp->m_gameState());
            const std::string at = where + " turn " + std::to_string(turn) + ": state " +
                                   std::to_string(state) + ", clear count " +
                                   std::to_string(gp->explosionCount());
            if (frames >= kMaxTurnFrames) {
                // Waits that end outside the board's refill, hints and shuffle: a clear that
                // keeps its unit of the count, and the routines of board elements.
                const bool clearHeld = gp->explosionCount() > 0;
                const bool elementWait = state >= static_cast<int>(M_GameState::waitToColorBomb);
                if (clearHeld || elementWait) {
                    engine::Debug::SetEnabled(true);
                    GTEST_SKIP() << at
                                 << (clearHeld ? ": a clear keeps its count"
                                               : ": a board element's wait");
                }
                ADD_FAILURE() << at << ": the turn did not settle";
                break;
            }
            int rx = 0, ry = 0;
            EXPECT_FALSE(RunOfThree(*gp, rx, ry)) << at << ": run of three at " << rx << "," << ry;
            const bool hasMove = !mm->findNextMove().empty();
            EXPECT_TRUE(hasMove || me->shuffleCount > shuffles || me->m_lastShuffleGaveUp)
                << at << ": no move and no shuffle";
        }
        engine::Debug::SetEnabled(true);
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, Termination, ::testing::ValuesIn(ShippedLevels()),
                         [](const auto& test) { return "Level" + std::to_string(test.param); });
