// Stand-ins for the element and goal-flight operations that the blasts and the layer damage
// call: each reports itself through STAND_IN and changes nothing the board relies on.
#include <string>

#include "board/M_GamePlay.h"
#include "board/MoveEffectManager.h"
#include "engine/StandIn.h"
#include "level/LevelManager.h"

// ---- elements ----------------------------------------------------------------------------------

void M_GamePlay::CheckMacaroonClean(const std::vector<MoveEffectManager::CheckEntry>&,
                                    engine::Vector2, bool) {
    STAND_IN("M_GamePlay.CheckMacaroonClean");
}


