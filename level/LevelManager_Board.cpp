// Level operations the board calls at set-up and in its end-of-turn steps.
//
// The stand-in bodies are marked below.
#include "engine/Debug.h"
#include "engine/StandIn.h"
#include "level/LevelManager.h"

// Stand-in: no collect items are queued before the first fill.
void LevelManager::PreLoadSpecialItem() {
    STAND_IN("LevelManager.PreLoadSpecialItem");
}

// Stand-in: the board edge and its shadow are not drawn.
void LevelManager::createEdgeAndShadow() {
    STAND_IN("LevelManager.createEdgeAndShadow");
}

// Stand-in: the clouded cells are not opened (the sun's "diban_ruchang" event calls it).
void LevelManager::PendingSpace() {
    STAND_IN("LevelManager.PendingSpace");
}

// Stand-in: no santa-gift creation is queued.
bool LevelManager::TryDoPC() {
    STAND_IN("LevelManager.TryDoPC");
    return false;
}
