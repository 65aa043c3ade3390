#pragma once
// Opens the level scene of a shipped level as the title's Play does, with its tutorial marked
// as seen, on a fresh engine with the seed 3.
#include <string>

#include "engine/Camera.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "ui/LevelScene.h"
#include "ui/LevelSceneUi.h"

namespace frontend_test {

inline void OpenLevel(int level) {
    engine::Engine::Reset();
    engine::Debug::SetEnabled(false);
    engine::Screen::Reset();
    engine::Prefs::OpenInMemory();
    engine::Random::InitState(3);
    engine::Prefs::SetInt("MapLevel", level);
    engine::Prefs::SetInt("guide_" + std::to_string(level), 1);
    LevelSceneUi::Register();
    engine::SceneManager::LoadScene(LevelScene::kName);
}

} // namespace frontend_test
