// Conveyor belts: the end-of-turn step that starts the belts' move.
#include "mechanics/belts/ConveyorBelts.h"

#include "board/M_GamePlay.h"
#include "rules/LevelRules.h"

StepResult ConveyorBelts::EndOfTurn(BoardContext& ctx) {
    if (!ctx.rules->isMod_PassLine || !isCheckPassLine) return StepResult::Next;
    ctx.board.m_gameState(M_GameState::waitToPassLine);
    ctx.board.StartCoroutine(ctx.board.IPassLineMove(0.5f));
    return StepResult::Wait;
}
