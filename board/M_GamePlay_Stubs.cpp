// Level-controller operations of the portals and the magic bottle that the
// board set-up, the turn machine and the hints call; the bodies marked STAND_IN keep the
// board going without the element's own behaviour.
#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/SquareManager.h"
#include "engine/StandIn.h"

bool M_GamePlay::CheckIsDoorIn(int x, int y) const {
    auto* sq = SquareAt(x, y);
    return sq && sq->isDoorIn;
}

void M_GamePlay::DoorInAnim(int, int) {
    STAND_IN("M_GamePlay.DoorInAnim");
}

void M_GamePlay::DoorOutAnim(int, int) {
    STAND_IN("M_GamePlay.DoorOutAnim");
}
