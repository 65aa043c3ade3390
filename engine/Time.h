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

namespace detail {
// The clock's state, read inline by the getters below: they are asked for thousands of times a
// frame (every clip, tween and routine wait). Written only by Time.cpp.
struct TimeState {
    float delta = 0, unscaledDelta = 0;
    double time = 0, unscaledTime = 0, levelLoadTime = 0;
    int frameCount = 0;
    float timeScale = 1;
    int targetFrameRate = -1;
    float fixedDelta = 0.02f;
    bool inFixedStep = false;
};
inline constinit TimeState timeState;
} // namespace detail

class Time {
public:
    /// Slack when comparing a reached time with a due time, in seconds.
    static constexpr double kTolerance = 1e-5;
    static bool Reached(double now, double due) { return now >= due - kTolerance; }

    /// Scaled step of this frame (fixedDeltaTime inside FixedUpdate).
    static float deltaTime() { return T().inFixedStep ? T().fixedDelta : T().delta; }
    static float unscaledDeltaTime() { return T().unscaledDelta; } ///< raw step of this frame
    static float time() { return static_cast<float>(T().time); }   ///< scaled seconds since start
    static float unscaledTime() { return static_cast<float>(T().unscaledTime); }
    static float realtimeSinceStartup() { return static_cast<float>(T().unscaledTime); }
    /// Scaled seconds since the active scene was loaded.
    static float timeSinceLevelLoad() { return static_cast<float>(T().time - T().levelLoadTime); }
    static double timeAsDouble() { return T().time; }
    static double unscaledTimeAsDouble() { return T().unscaledTime; }
    static double realtimeAsDouble() { return T().unscaledTime; }
    /// Frames ticked so far; 1 during the first Tick.
    static int frameCount() { return T().frameCount; }

    static float timeScale() { return T().timeScale; }
    /// Negative or non-finite values are refused with an error.
    static void SetTimeScale(float scale);
    /// -1 (unset) by default; the window honours it.
    static int targetFrameRate() { return T().targetFrameRate; }
    static void SetTargetFrameRate(int fps);
    /// Step of FixedUpdate, 0.02 s by default.
    static float fixedDeltaTime() { return T().fixedDelta; }
    static void SetFixedDeltaTime(float step);

private:
    static const detail::TimeState& T() { return detail::timeState; }
};

namespace detail {
void AdvanceTime(float dt);
void ResetTime();
void MarkLevelLoaded();
void SetInFixedStep(bool inFixedStep);
} // namespace detail

} // namespace engine
