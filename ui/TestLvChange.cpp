#include "ui/TestLvChange.h"

#include <algorithm>

#include "engine/Scene.h"
#include "foundation/saved/M_GameData.h"
#include "ui/LevelScene.h"

void TestLvChange::GoToNextLv() {
    GoTo(M_GameData::getMapLevel(false) + 1);
}

void TestLvChange::GoToLastLv() {
    GoTo(M_GameData::getMapLevel(false) - 1);
}

void TestLvChange::GoTo(int level) {
    // Level 0 does not exist: going back from level 1 stays on it, so the saved last level
    // never drops to 0.
    level = std::max(1, level);
    M_GameData::setMapLevel(level);
    M_GameData::GameMapID((level - 1) / 30);
    M_GameData::setLastLevel(level);
    engine::SceneManager::LoadScene(LevelScene::kBuildIndex);
}

void TestLvChange::StartLevel() {
    engine::SceneManager::LoadScene(LevelScene::kBuildIndex);
}
