// The level's tutorial.
//
// The stand-in bodies are marked below.
#include "engine/Debug.h"
#include "engine/StandIn.h"
#include "level/LevelManager.h"

// Stand-in: the tutorial is marked over at once.
void LevelManager::StartGuide() {
    STAND_IN("LevelManager.StartGuide");
    isGuidingOver = true;
}

// Stand-in: the tutorial ends.
void LevelManager::GuideOver() {
    STAND_IN("LevelManager.GuideOver");
    isGuiding = false;
    isGuidingOver = true;
}
