// The board elements' side of the level controller: the set-up hooks of the elements
// and the end-of-turn element steps.
//
// The bodies here are stand-ins: each reports itself through STAND_IN (a test reads the
// reaches to see the order the chain took), and routines that the turn machine parks the
// board for hand it back (waitToPlay) so that the chain goes on.
#include <string>

#include "board/M_GamePlay.h"
#include "engine/StandIn.h"
#include "level/LevelManager.h"

// ---- set-up hooks (stand-ins: nothing is made) --------------------------------------------------
void M_GamePlay::InitGrowPos() {
    STAND_IN("M_GamePlay.InitGrowPos");
}

// ---- end-of-turn steps (stand-ins)
// ---------------------------------------------------------------





// ---- element actions of the spreading blockers and push rockets (stand-ins) ---------------------
