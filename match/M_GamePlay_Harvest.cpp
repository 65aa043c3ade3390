// The bonus phase's steps and the five-match combo's blast list.
//
// Stand-in bodies (marked below) until the bonus phase and the five-match combo land.
#include "board/M_GamePlay.h"
#include "level/LevelManager.h"

// Stand-in: the moves left are spent at once and the board checks again.
engine::Routine M_GamePlay::HarvestStepChange(int) {
    co_await engine::NextFrame{};
    if (LevelManager* lm = LevelManager::Instance.get()) {
        while (lm->StepLeft > 0)
            lm->moveOnce();
    }
    waitTime = 0;
    m_gameState(M_GameState::waitToCheck);
}

// Stand-in: the combo's blast list is dropped and its running clear ends.
engine::Routine M_GamePlay::doFiveMarchMultyExplosionList() {
    co_await engine::NextFrame{};
    isInFiveMarchExplosion = false;
    explosionCount(explosionCount() - 1);
}
