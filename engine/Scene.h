#pragma once
// Scenes: registered by build index and name with a builder that lays out their objects.
//
// Loading destroys every object of the active scene (persistent objects stay: see
// DontDestroyOnLoad), then runs the new scene's builder and awakes its objects; their Start
// runs in the next Tick. LoadScene inside a Tick takes effect at the end of that frame, so the
// caller finishes its callback first; outside a Tick (setup code, tests) it happens at once.
// LoadSceneAsync reads the scene in the frame it is requested: progress becomes 0.9 at that
// frame's end and holds there while allowSceneActivation is false; at the end of the first
// frame in which it is allowed, the scene switches, progress becomes 1 and isDone true.
// Requests run one after another in the order made.

#include <functional>
#include <string>
#include <string_view>

#include "engine/AsyncOperation.h"

namespace engine {

/// A snapshot of a scene's identity.
class Scene {
public:
    Scene() = default;
    Scene(std::string sceneName, int index, bool loaded, int loadHandle)
        : name(std::move(sceneName)), buildIndex(index), isLoaded(loaded), handle(loadHandle) {}

    std::string name;
    int buildIndex = -1; ///< -1 for the start-up scene and the persistent one
    bool isLoaded = false;
    int handle = 0; ///< distinct for every load
    bool IsValid() const { return handle != 0; }
    bool operator==(const Scene& o) const { return handle == o.handle; }
};

class SceneManager {
public:
    using Builder = std::function<void()>;

    /// Registers (or replaces) the scene at a build index. Index >= 0, name not empty.
    static void Register(int buildIndex, std::string name, Builder builder);
    static bool IsRegistered(std::string_view name);
    static int sceneCountInBuildSettings();

    /// Unknown scenes are refused with an error and nothing changes.
    static void LoadScene(int buildIndex);
    static void LoadScene(std::string_view name);
    /// An empty operation (already done) when the scene is unknown.
    static AsyncOperation LoadSceneAsync(int buildIndex);
    static AsyncOperation LoadSceneAsync(std::string_view name);

    static Scene GetActiveScene();
    /// Loaded scenes: the active one only (the persistent scene is not counted).
    static int sceneCount();
    static Scene GetSceneAt(int index);
};

namespace detail {
void ProcessSceneLoads();
void ResetScenes();
} // namespace detail

} // namespace engine
