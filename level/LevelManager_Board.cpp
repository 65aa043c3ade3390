// Level operations the board calls at set-up and in its end-of-turn steps.
//
// Stand-in bodies (marked below) until the level's own work lands.
#include "engine/Debug.h"
#include "level/LevelManager.h"

// Stand-in: no collect items are queued before the first fill.
void LevelManager::PreLoadSpecialItem() {}

// Stand-in: the board edge and its shadow are not drawn.
void LevelManager::createEdgeAndShadow() {}

// Stand-in: no college skill launches.
bool LevelManager::TryLaunchCollegeSkill() {
    return false;
}

// Stand-in: no santa-gift creation is queued.
bool LevelManager::TryDoPC() {
    return false;
}
