/*
 * Empties the list of hit bottles after scheduling their bursts, so the first call waits and a
 * later one with no new hits moves on.
 */
#include "mechanics/chemical/ChemicalBottles.h"

#include "board/M_GamePlay.h"
#include "foundation/helpers/Common_Expand.h"
#include "mechanics/StoneManager.h"

StepResult ChemicalBottles::EndOfTurn(BoardContext& ctx) {
    M_GamePlay& board = ctx.board;
    if (board.ActiveChemicalBottle.empty()) return StepResult::Next;
    board.CheckCanCreamItemList();
    std::erase_if(board.ActiveChemicalBottle,
                  [](const engine::Ref<StoneManager>& r) { return !r; });
    for (const engine::Ref<StoneManager>& b : board.ActiveChemicalBottle) {
        // Each callback keeps its own reference, unaffected by the clear below, and skips a bottle
        // destroyed meanwhile.
        engine::Ref<StoneManager> bottle = b;
        Common_Expand::delayCall(
            &board,
            [bottle] {
                if (StoneManager* s = bottle.get()) s->ChemicalBottleBlast();
            },
            0);
    }
    board.ActiveChemicalBottle.clear();
    board.waitTime = 1.5f;
    return StepResult::Wait;
}
