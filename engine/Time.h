#pragma once
// Frame time. Engine::Tick(dt) advances it once per frame, before anything else in the frame.
//
// Time is accumulated in double precision: time() is the sum of the scaled frame steps so far
// (frame N of a run at a fixed 1/60 step reads N/60 up to rounding), unscaledTime() the sum of
// the raw steps, and realtimeSinceStartup() equals unscaledTime() (the frame loop is the only
// clock, which keeps runs reproducible; the window feeds measured steps).
// Waits compare a reached time with a due time allowing kTolerance, so that a float duration
// such as 0.4f lands on the frame a person expects (frame 24 at 1/60 s) and not one later
// because of rounding.

namespace engine {

class Time {
public:
    /// Slack when comparing a reached time with a due time, in seconds.
    static constexpr double kTolerance = 1e-5;
    static bool Reached(double now, double due) { return now >= due - kTolerance; }

    static float deltaTime(); ///< scaled step of this frame (fixedDeltaTime inside FixedUpdate)
    static float unscaledDeltaTime(); ///< raw step of this frame
    static float time();              ///< scaled seconds since start
    static float unscaledTime();
    static float realtimeSinceStartup();
    static float timeSinceLevelLoad(); ///< scaled seconds since the active scene was loaded
    static double timeAsDouble();
    static double unscaledTimeAsDouble();
    static double realtimeAsDouble();
    static int frameCount(); ///< frames ticked so far; 1 during the first Tick

    static float timeScale();
    /// Negative or non-finite values are refused with an error.
    static void SetTimeScale(float scale);
    static int targetFrameRate(); ///< -1 (unset) by default; the window honours it
    static void SetTargetFrameRate(int fps);
    /// Step of FixedUpdate, 0.02 s by default.
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float step);
};

namespace detail {
void AdvanceTime(float dt);
void ResetTime();
void MarkLevelLoaded();
void SetInFixedStep(bool inFixedStep);
} // namespace detail

} // namespace engine
