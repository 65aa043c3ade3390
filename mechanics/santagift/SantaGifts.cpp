/*
 * Holds the turn in justWait whenever TryDoPC returns true; otherwise the turn moves on.
 */
#include "mechanics/santagift/SantaGifts.h"

#include "board/M_GamePlay.h"
#include "rules/LevelRules.h"

StepResult SantaGifts::EndOfTurn(BoardContext& ctx) {
    if (!ctx.rules || !ctx.rules->TryDoPC()) return StepResult::Next;
    ctx.board.m_gameState(M_GameState::justWait);
    return StepResult::Wait;
}
