/*
 * Runs the end-of-turn step for blessings in a fixed order: wear-off, role skill, then magic
 * grass. TurnStarted re-arms two flags that let the wear-off and the grass each run once, even if
 * the step is entered again after a wait.
 */
#include "mechanics/bless/Blessings.h"

#include <algorithm>

#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/MoveEffectManager.h"
#include "board/SquareManager.h"
#include "rules/Collections.h"
#include "rules/LevelRules.h"

void Blessings::TurnStarted(BoardContext&) {
    isChangeBless = false;
    isGrassGrow = true;
}

StepResult Blessings::EndOfTurn(BoardContext& ctx) {
    LevelRules* lm = ctx.rules;
    if (!lm || !(lm->isModBless || lm->isMod_MagicGrass)) return StepResult::Next;
    M_GamePlay& board = ctx.board;
    if (!isChangeBless) {
        isChangeBless = true;
        board.ChangeBlessPowers(false);
    }
    // A launched skill ends the step here with the grass flag still set, so the grass can have its
    // turn on a later call.
    if (lm->TryLaunchCollegeSkill()) {
        board.m_gameState(M_GameState::justWait);
        return StepResult::Wait;
    }
    if (lm->isMod_MagicGrass && isGrassGrow) {
        isGrassGrow = false;
        for (int x = 0; x < cells::kSize; ++x)
            for (int y = 0; y < cells::kSize; ++y) {
                const SquareManager* sq = board.SquareAt(x, y);
                ItemManager* im = board.ItemAt(x, y);
                if (!sq || !im || sq->SquareState_Down != M_SquareState::MagicGrass ||
                    im->ItemType != M_ItemType::Normal)
                    continue;
                // Goals and candy colours are separate enums matched by their number, so their
                // values must stay aligned.
                const bool goal = std::any_of(
                    lm->m_Collections.begin(), lm->m_Collections.end(), [im](Collections c) {
                        return static_cast<int>(c) == static_cast<int>(im->m_Color);
                    });
                if (goal && ctx.effects) ctx.effects->MagicGrassAddPower(&im->gameObject());
            }
    }
    return StepResult::Next;
}
