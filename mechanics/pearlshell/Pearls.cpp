/*
 * Handles each live pearl shell at the first end of turn after TurnStarted; isPearlCloseChecked
 * lets later ones pass straight through.
 */
#include "mechanics/pearlshell/Pearls.h"

#include "board/M_GamePlay.h"
#include "mechanics/StoneManager.h"

void Pearls::TurnStarted(BoardContext&) {
    isPearlCloseChecked = false;
}

StepResult Pearls::EndOfTurn(BoardContext& ctx) {
    if (isPearlCloseChecked) return StepResult::Next;
    isPearlCloseChecked = true;
    auto& shells = ctx.board.PearlShells;
    // Runs backwards so that erasing a dead entry shifts only entries already handled.
    for (int i = static_cast<int>(shells.size()) - 1; i >= 0; --i) {
        StoneManager* s = shells[static_cast<std::size_t>(i)].get();
        if (!s) {
            shells.erase(shells.begin() + i);
            continue;
        }
        if (s->gameObject().tag == "Items")
            s->ClosePearlShell();
        else
            s->isShellOpenStep = true;
    }
    return StepResult::Next;
}
