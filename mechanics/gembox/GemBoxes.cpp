/*
 * Toggles the board's gem boxes at the end of a turn. EndOfTurn raises isChangeGemBoxState on its
 * first pass, so later passes do nothing until TurnStarted lowers it; a box listed in extendGembox
 * spends its entry instead of toggling.
 */
#include "mechanics/gembox/GemBoxes.h"

#include <algorithm>

#include "board/M_GamePlay.h"
#include "mechanics/StoneManager.h"
#include "rules/LevelRules.h"

void GemBoxes::TurnStarted(BoardContext&) {
    isChangeGemBoxState = false;
}

StepResult GemBoxes::EndOfTurn(BoardContext& ctx) {
    if (!ctx.rules || !ctx.rules->isMod_GemBox || isChangeGemBoxState) return StepResult::Next;
    isChangeGemBoxState = true;
    for (const auto& box : ctx.board.GemBoxs) {
        auto it = std::find(extendGembox.begin(), extendGembox.end(), box);
        if (it != extendGembox.end()) {
            extendGembox.erase(it); // newly opened with its area: skips this toggle
            continue;
        }
        if (StoneManager* s = box.get()) s->ChangeGemBoxState();
    }
    return StepResult::Next;
}
