// Scene registry, switches and async loads.
#include "engine/Scene.h"

#include <deque>
#include <map>
#include <memory>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "engine/detail/Core.h"

namespace engine {

namespace {

// Keeps scene builders in an ordered map keyed by build index and carries out switches between
// them. A plain load made outside a tick goes straight to Switch, while loads made during a tick,
// and async loads at any time, join one queue that ProcessSceneLoads drains from the front. An
// async request shares its state object with the AsyncOperation handed to the caller, so progress
// written here shows up there. The registry and queue live in a single function-local static, and
// ResetScenes empties only the queue.
struct Entry {
    std::string name;
    SceneManager::Builder builder;
};

struct LoadRequest {
    int buildIndex = -1;
    std::shared_ptr<detail::AsyncState> state; // null for a plain LoadScene
};

struct SceneState {
    std::map<int, Entry> registry;
    std::deque<LoadRequest> queue;
};

// Built on first call, so a scene registered during static initialization in another source file
// still finds a constructed registry.
SceneState& S() {
    static SceneState s;
    return s;
}

// Linear scan in index order; -1 means not found, which can't clash with a real entry because
// Register refuses negative indices.
int IndexOf(std::string_view name) {
    for (const auto& [index, e] : S().registry) {
        if (e.name == name) return index;
    }
    return -1;
}

bool Known(int buildIndex, const char* what) {
    if (S().registry.count(buildIndex)) return true;
    Debug::LogError(std::string(what) + ": no scene at build index " + std::to_string(buildIndex));
    return false;
}

void Switch(int buildIndex) {
    const Entry& entry = S().registry.at(buildIndex);
    detail::World& w = detail::world();
    // The old scene is torn down while it is still the active one; only afterwards does the
    // assignment below replace its data.
    if (w.active) detail::CoreAccess::DestroyScene(*w.active);
    // Between scenes (a level's end leads to the map, the next level or a retry) the saved
    // data is backed up, with whatever the scene saved as it went.
    Prefs::KeepBackup();
    w.active = std::make_unique<detail::SceneData>();
    w.active->name = entry.name;
    w.active->buildIndex = buildIndex;
    // A fresh number per load makes two loads of the same build index compare unequal as Scene
    // values.
    w.active->handle = w.nextSceneHandle++;
    detail::MarkLevelLoaded();
    SceneManager::Builder builder = entry.builder; // the builder may re-register scenes
    detail::BuildScope scope;
    try {
        if (builder) builder();
    } catch (const std::exception& e) {
        Debug::LogError("Scene '" + entry.name + "' failed to build: " + e.what());
    }
}

} // namespace

void SceneManager::Register(int buildIndex, std::string name, Builder builder) {
    if (buildIndex < 0 || name.empty()) {
        Debug::LogError("SceneManager::Register: a scene needs a build index >= 0 and a name");
        return;
    }
    int existing = IndexOf(name);
    // Keeps names unique so lookup by name has one answer: registering "Map" at 5 when it was at 2
    // erases entry 2.
    if (existing >= 0 && existing != buildIndex) S().registry.erase(existing);
    S().registry[buildIndex] = Entry{std::move(name), std::move(builder)};
}

bool SceneManager::IsRegistered(std::string_view name) {
    return IndexOf(name) >= 0;
}

int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(S().registry.size());
}

void SceneManager::LoadScene(int buildIndex) {
    if (!Known(buildIndex, "SceneManager::LoadScene")) return;
    // The immediate path bypasses the queue, so it runs ahead of async requests still waiting
    // there.
    if (!Engine::inTick()) {
        Switch(buildIndex);
        return;
    }
    S().queue.push_back({buildIndex, nullptr});
}

void SceneManager::LoadScene(std::string_view name) {
    int index = IndexOf(name);
    if (index < 0) {
        Debug::LogError("SceneManager::LoadScene: no scene named '" + std::string(name) + "'");
        return;
    }
    LoadScene(index);
}

AsyncOperation SceneManager::LoadSceneAsync(int buildIndex) {
    if (!Known(buildIndex, "SceneManager::LoadSceneAsync")) return {};
    auto state = std::make_shared<detail::AsyncState>();
    S().queue.push_back({buildIndex, state});
    return AsyncOperation(state);
}

AsyncOperation SceneManager::LoadSceneAsync(std::string_view name) {
    int index = IndexOf(name);
    if (index < 0) {
        Debug::LogError("SceneManager::LoadSceneAsync: no scene named '" + std::string(name) + "'");
        return {};
    }
    return LoadSceneAsync(index);
}

Scene SceneManager::GetActiveScene() {
    detail::SceneData& s = detail::ActiveScene();
    return Scene(s.name, s.buildIndex, true, s.handle);
}

int SceneManager::sceneCount() {
    return 1;
}

Scene SceneManager::GetSceneAt(int index) {
    if (index != 0) {
        Debug::LogError("SceneManager::GetSceneAt: index " + std::to_string(index) +
                        " is out of range (1 scene loaded)");
        return {};
    }
    return GetActiveScene();
}

namespace detail {

void ProcessSceneLoads() {
    auto& queue = S().queue;
    // Each request is read in the frame it was made and switches when allowed; the ones
    // behind it wait their turn.
    while (!queue.empty()) {
        LoadRequest& front = queue.front();
        if (front.state && !front.state->allowActivation) {
            front.state->progress = 0.9f;
            return;
        }
        // Copied before the pop, which destroys the element front refers to. Popping before Switch
        // also lets a builder queue another load, which this same loop then reaches.
        LoadRequest req = front;
        queue.pop_front();
        // The index was checked when queued but may have been erased since; the switch is then
        // skipped, yet the operation still completes.
        if (S().registry.count(req.buildIndex)) Switch(req.buildIndex);
        if (req.state) {
            req.state->progress = 1.0f;
            req.state->done = true;
        }
    }
}

// Marks pending operations done without switching, so code polling them stops waiting. Registered
// scenes are kept.
void ResetScenes() {
    for (auto& req : S().queue) {
        if (req.state) {
            req.state->progress = 1.0f;
            req.state->done = true;
        }
    }
    S().queue.clear();
}

} // namespace detail
} // namespace engine
