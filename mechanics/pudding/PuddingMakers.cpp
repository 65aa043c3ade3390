/*
 * Picks the machines able to act once a move, then starts them and holds the turn. The picked list
 * is emptied after use while bHasInitPudding stays true, so a repeated end of turn in the same
 * move finds nothing to do and goes on.
 */
#include "mechanics/pudding/PuddingMakers.h"

#include <vector>

#include "board/M_GamePlay.h"
#include "mechanics/pudding/PuddingMechineManager.h"

void PuddingMakers::InitPuddingMechines(BoardContext& ctx) {
    if (bHasInitPudding) return; // once per move, and not before the first one
    bHasInitPudding = true;
    ActiviePuddingMechines.clear();
    for (const auto& m : ctx.board.tmpPuddingMechines)
        if (PuddingMechineManager* p = m.get(); p && p->CanGeneratePudding())
            ActiviePuddingMechines.push_back(m);
}

StepResult PuddingMakers::EndOfTurn(BoardContext& ctx) {
    InitPuddingMechines(ctx);
    // Machines destroyed since the picking must not make the turn wait.
    std::erase_if(ActiviePuddingMechines,
                  [](const engine::Ref<PuddingMechineManager>& r) { return !r; });
    if (ActiviePuddingMechines.empty()) return StepResult::Next;
    for (const auto& m : ActiviePuddingMechines)
        if (PuddingMechineManager* p = m.get()) p->PlayGeneratePuddingAnim();
    ActiviePuddingMechines.clear();
    ctx.board.waitTime = 0.7f;
    return StepResult::Wait;
}
