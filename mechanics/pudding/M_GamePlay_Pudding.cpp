// Pudding machines on the level controller's side: which machines act in this move.
#include "board/M_GamePlay.h"
#include "mechanics/pudding/PuddingMakers.h"

void M_GamePlay::InitPuddingMechines() {
    if (PuddingMakers* makers = FindMechanic<PuddingMakers>()) {
        BoardContext ctx = MechanicsContext();
        makers->InitPuddingMechines(ctx);
    }
}
