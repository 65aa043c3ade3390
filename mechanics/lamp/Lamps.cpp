#include "mechanics/lamp/Lamps.h"

#include "board/M_GamePlay.h"
#include "board/MoveEffectManager.h"
#include "rules/LevelRules.h"

StepResult Lamps::EndOfTurn(BoardContext& ctx) {
    M_GamePlay& board = ctx.board;
    if (!ctx.rules || !board.GetAllLampState()) return StepResult::Next;
    const int i = ctx.rules->checkCollectionColor(M_ItemColor::Color_Lamp);
    // A lamp goal that is already full is cleared like one without a goal.
    if (i < 1 || ctx.rules->GoalCollectRate(i).value_or(0.0f) >= 1)
        board.ClearLamp();
    else if (ctx.effects)
        ctx.effects->CollectLamp(i);
    board.m_gameState(M_GameState::waitToCreateNew);
    return StepResult::Wait;
}
