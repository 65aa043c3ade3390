// Pudding machines on the level controller's side: which machines act in this move.
#include "board/M_GamePlay.h"
#include "mechanics/PuddingMechineManager.h"

void M_GamePlay::InitPuddingMechines() {
    if (bHasInitPudding) return; // once per move, and not before the first one
    bHasInitPudding = true;
    ActiviePuddingMechines.clear();
    for (const auto& m : tmpPuddingMechines)
        if (PuddingMechineManager* p = m.get(); p && p->CanGeneratePudding())
            ActiviePuddingMechines.push_back(m);
}
