#pragma once
// Where the level pop-ups lead: the map ("MapSence") or the level scene, loaded without holding
// activation. A build without the map scene opens the title instead, with one error line.
#include <string>

#include "engine/AsyncOperation.h"
#include "engine/Debug.h"
#include "engine/Scene.h"

namespace SceneLoad {

inline engine::AsyncOperation Load(const std::string& scene) {
    if (!engine::SceneManager::IsRegistered(scene)) {
        engine::Debug::LogError("no scene \"" + scene + "\"; the title opens");
        return engine::SceneManager::LoadSceneAsync(0);
    }
    return engine::SceneManager::LoadSceneAsync(scene);
}

} // namespace SceneLoad
