// The level's tutorial.
//
// Stand-in bodies (marked below) until the tutorial lands.
#include "engine/Debug.h"
#include "level/LevelManager.h"

// Stand-in: the tutorial is marked over at once.
void LevelManager::StartGuide() {
    isGuidingOver = true;
}

// Stand-in: the tutorial ends.
void LevelManager::GuideOver() {
    isGuiding = false;
    isGuidingOver = true;
}
