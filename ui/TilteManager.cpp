#include "ui/TilteManager.h"

#include "engine/App.h"
#include "engine/Debug.h"
#include "engine/Input.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/StandIn.h"
#include "foundation/saved/M_GameData.h"
#include "ui/StandInUi.h"

void TilteManager::Start() {
    STAND_IN("TilteManager");
}

void TilteManager::Update() {
    if (!isEnd && engine::Input::GetKeyDown(engine::KeyCode::Escape)) engine::Application::Quit();
}

void TilteManager::OnButtonClick(engine::GameObject& button) {
    if (isEnd) return;
    if (m_PlayButton.get() != &button) return;
    isEnd = true;
    LoadLevelScene();
}

void TilteManager::LoadLevelScene() {
    int level = M_GameData::getLastLevel();
    // A last level past the shipped ones (all won) replays the newest shipped level.
    while (level > 1 && !StandInUi::LevelExists(level))
        --level;
    M_GameData::setMapLevel(level);
    engine::SceneManager::LoadSceneAsync("LevelScene");
}
