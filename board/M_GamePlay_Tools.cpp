// Booster aiming and launch.
//
// The stand-in body is marked below.
#include "board/M_GamePlay.h"
#include "engine/StandIn.h"

// Stand-in: a release outside the booster state does nothing.
void M_GamePlay::ClickUp(engine::GameObject*) {
    STAND_IN("M_GamePlay.ClickUp");
}
