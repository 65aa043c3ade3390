#pragma once
// The frame loop.
//
// Engine::Tick(dt) runs one frame, always in this order:
//   1. time advances (Time, the manual Clock)
//   2. stage Messages     queued answers from outside (Android side, web polling)
//   3. stage Input        pointer and key state for this frame
//   4. Start              of components enabled since the last frame (and of any they add)
//   5. FixedUpdate        zero or more fixed steps of Time::fixedDeltaTime
//   6. Update
//   7. routines           due Invokes, then resumed routines
//   8. stage Tweens
//   9. LateUpdate
//  10. end-of-frame routines
//  11. deferred destroys  Destroy(obj) of this frame and delayed ones that are due
//  12. loads              scene switches, async scene and resource loads
// Components run in the order they were added. Stage hooks are set by the engine parts that
// own them and survive Engine::Reset; their own state is cleared through OnReset hooks.

#include <functional>
#include <string_view>

namespace engine {

enum class FrameStage { Messages, Input, Tweens };

class Engine {
public:
    using Hook = std::function<void()>;

    /// One frame of `dt` seconds (unscaled). Negative or non-finite steps are refused with an
    /// error and run as 0. A Tick inside a Tick is refused.
    static void Tick(float dt);
    static bool inTick();

    /// Sets the hook of `key` at a stage (several parts may share a stage; they run in the
    /// order first set). An empty function removes it.
    static void SetStage(FrameStage stage, Hook hook, std::string_view key = {});
    /// Called by Reset after the objects are gone, for engine parts to clear their state.
    static void OnReset(std::string_view key, Hook hook);

    /// Tears everything down: every object (persistent ones too), routines, invokes, pending
    /// loads; time, clock, random seed and logging back to their start values. Registered
    /// scenes, templates and stage hooks stay.
    static void Reset();

    /// Application notices, delivered to every component of every loaded object.
    static void NotifyApplicationPause(bool paused);
    static void NotifyApplicationFocus(bool focused);
    static void NotifyApplicationQuit();

    /// Asks the host loop to stop after the current frame with an exit code.
    static void RequestQuit(int exitCode = 0);
    static bool quitRequested();
    static int exitCode();
};

} // namespace engine
