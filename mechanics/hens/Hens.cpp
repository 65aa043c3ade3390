/*
 * Empties the board's list of hit hens, starts their laying and sends the board back to
 * waitToCheck; with no live hen it answers Next at once.
 */
#include "mechanics/hens/Hens.h"

#include "board/M_GamePlay.h"
#include "engine/Random.h"
#include "mechanics/StoneManager.h"

#include <vector>

StepResult Hens::EndOfTurn(BoardContext& ctx) {
    M_GamePlay& board = ctx.board;
    std::erase_if(board.ActiveHens, [](const engine::Ref<StoneManager>& r) { return !r; });
    if (board.ActiveHens.empty()) return StepResult::Next;
    std::vector<engine::Ref<StoneManager>>& hens = laying_;
    // Copied before the laying, so the loop does not depend on ActiveHens.
    hens.assign(board.ActiveHens.begin(), board.ActiveHens.end());
    board.ActiveHens.clear();
    for (std::size_t i = 0; i < hens.size(); ++i)
        hens[i]->BearEggs(i == 0 ? 0.0f : engine::Random::Range(0.0f, 0.3f));
    hens.clear();
    board.waitTime = 2.64f;
    board.m_gameState(M_GameState::waitToCheck);
    return StepResult::Wait;
}
