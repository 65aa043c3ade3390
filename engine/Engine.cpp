// The frame loop and the engine's global switches.
#include "engine/Engine.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/EngineHooks.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/detail/Core.h"

namespace engine {

namespace {

struct KeyedHook {
    std::string key;
    Engine::Hook hook;
};

struct EngineState {
    // Indexed by the numeric value of FrameStage, so another stage needs a larger array.
    std::vector<KeyedHook> stages[3];
    std::vector<KeyedHook> resetHooks;
    bool quitRequested = false;
    int exitCode = 0;
};

// Built on first use, so hooks can be registered from static initialisers whatever their order.
EngineState& S() {
    static EngineState s;
    return s;
}

// Keeps keys unique within a list. Replacing a hook leaves it in its old place in the running
// order, while removing and adding it again moves it to the end. An empty hook under an unknown
// key changes nothing.
void Upsert(std::vector<KeyedHook>& list, std::string_view key, Engine::Hook hook) {
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->key == key) {
            if (hook) {
                it->hook = std::move(hook);
            } else {
                list.erase(it);
            }
            return;
        }
    }
    if (hook) list.push_back({std::string(key), std::move(hook)});
}

// A std::exception from one hook is logged under its key, and the hooks after it still run.
void RunStage(FrameStage stage) {
    auto& hooks = S().stages[static_cast<int>(stage)];
    for (std::size_t i = 0; i < hooks.size(); ++i) {
        try {
            hooks[i].hook();
        } catch (const std::exception& e) {
            Debug::LogError("Frame stage '" + hooks[i].key + "' failed: " + e.what());
        }
    }
}

} // namespace

void Engine::Tick(float dt) {
    detail::World& w = detail::world();
    if (w.inTick) {
        Debug::LogError("Engine::Tick: called inside a frame; ignored");
        return;
    }
    if (!std::isfinite(dt) || dt < 0) {
        Debug::LogError("Engine::Tick: " + std::to_string(dt) + " is not a frame step; using 0");
        // The frame still runs in full, so stages and components get their turn with a zero step.
        dt = 0;
    }
    using detail::CoreAccess;
    // From here to the end of the frame a nested Tick or Reset is refused, so no callback can tear
    // down the lists being walked.
    w.inTick = true;
    detail::AdvanceTime(dt);
    detail::AdvanceManualClock(dt);
    RunStage(FrameStage::Messages);
    RunStage(FrameStage::Input);
    CoreAccess::RunStart();
    CoreAccess::RunFixedUpdate();
    CoreAccess::RunUpdate();
    // False selects the ordinary routine pass; the call with true after LateUpdate is the
    // end-of-frame one.
    detail::RunRoutinePass(false);
    RunStage(FrameStage::Tweens);
    CoreAccess::RunLateUpdate();
    detail::RunRoutinePass(true);
    CoreAccess::RunDeferredDestroys();
    detail::ProcessSceneLoads();
    detail::ProcessResourceRequests();
    // Comes after both the deferred destroys and the scene loads, so one call follows everything
    // that can end objects this frame.
    CoreAccess::FreeDead();
    w.inTick = false;
}

bool Engine::inTick() {
    return detail::world().inTick;
}

void Engine::SetStage(FrameStage stage, Hook hook, std::string_view key) {
    Upsert(S().stages[static_cast<int>(stage)], key, std::move(hook));
}

void Engine::OnReset(std::string_view key, Hook hook) {
    Upsert(S().resetHooks, key, std::move(hook));
}

// Scenes are destroyed while the world's lists still exist, and the lists are emptied only after
// that. The start values follow, and the reset hooks run last, when they find an empty world.
void Engine::Reset() {
    detail::World& w = detail::world();
    if (w.inTick) {
        Debug::LogError("Engine::Reset: called inside a frame; ignored");
        return;
    }
    using detail::CoreAccess;
    detail::ResetScenes();
    if (w.active) CoreAccess::DestroyScene(*w.active);
    if (w.persistent) CoreAccess::DestroyScene(*w.persistent);
    if (w.assets) CoreAccess::DestroyScene(*w.assets);
    detail::ResetRoutines();
    detail::ResetResources();
    CoreAccess::FreeDead();
    w.active.reset();
    w.persistent.reset();
    w.assets.reset();
    w.components.clear();
    w.componentTypes.clear();
    for (int k = 0; k < 3; ++k) {
        detail::FramePass& pass = detail::FramePassOf(k);
        pass.list.clear();
        pass.runners.clear();
        pass.runningBits.clear();
        pass.holes = 0;
    }
    w.holes = 0;
    w.pendingStart.clear();
    w.startScratch.clear();
    w.pendingDestroys.clear();
    w.buildRecords.clear();
    detail::ReserveWorld();
    w.buildDepth = 0;
    w.fixedAccumulator = 0;
    // Ids start over, so an id kept from before a reset can belong to a different object
    // afterwards.
    w.nextInstanceId = 1;
    detail::ResetTime();
    detail::ResetClock();
    Random::InitState(0);
    // Logging is back on before the hooks run, so a failing one is reported even if the game had
    // switched logging off.
    Debug::SetEnabled(true);
    S().quitRequested = false;
    S().exitCode = 0;
    // The screen, input and tweens reset with the rest even when nothing has used them yet
    // (the screen's size is read from the environment here).
    detail::InstallEngineHooks();
    for (std::size_t i = 0; i < S().resetHooks.size(); ++i) {
        try {
            S().resetHooks[i].hook();
        } catch (const std::exception& e) {
            Debug::LogError("Reset hook '" + S().resetHooks[i].key + "' failed: " + e.what());
        }
    }
    detail::RestackFreeBlocks();
}

void Engine::NotifyApplicationPause(bool paused) {
    // The first argument picks the notice: 0 for pause, 1 for focus, 2 for quit, which has no flag
    // and passes false.
    detail::CoreAccess::NotifyAll(0, paused);
}
void Engine::NotifyApplicationFocus(bool focused) {
    detail::CoreAccess::NotifyAll(1, focused);
}
void Engine::NotifyApplicationQuit() {
    detail::CoreAccess::NotifyAll(2, false);
}

// Only records the request, and a later call overwrites the exit code. Tick does not look at it;
// the host loop has to poll quitRequested.
void Engine::RequestQuit(int exitCode) {
    S().quitRequested = true;
    S().exitCode = exitCode;
}
bool Engine::quitRequested() {
    return S().quitRequested;
}
int Engine::exitCode() {
    return S().exitCode;
}

} // namespace engine
