/*
 * Rolls for the plain items on ScorchedPlace squares at the end of a turn. SetUp and TurnStarted
 * raise the flag that lets EndOfTurn act, and it is dropped before the scan, so a repeated
 * end-of-turn pass does nothing.
 */
#include "mechanics/scorched/ScorchedSquares.h"

#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/SquareManager.h"
#include "foundation/tuning/M_Functions.h"
#include "rules/LevelRules.h"

void ScorchedSquares::SetUp(BoardContext&) {
    isScoreched = true;
}

void ScorchedSquares::TurnStarted(BoardContext&) {
    isScoreched = true;
}

StepResult ScorchedSquares::EndOfTurn(BoardContext& ctx) {
    if (!ctx.rules || !ctx.rules->isMod_Scorched || !isScoreched) return StepResult::Next;
    isScoreched = false;
    for (int x = 0; x < cells::kSize; ++x)
        for (int y = 0; y < cells::kSize; ++y) {
            const SquareManager* sq = ctx.board.SquareAt(x, y);
            ItemManager* im = ctx.board.ItemAt(x, y);
            // Rolls 0 to 29 pass, which makes thirty values.
            if (sq && im && sq->SquareState_Down == M_SquareState::ScorchedPlace &&
                im->ItemType == M_ItemType::Normal && M_Functions::RandomInt(100) <= 29)
                im->BeScoreched();
        }
    return StepResult::Next;
}
