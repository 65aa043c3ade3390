/*
 * Writes the clock state that the inline getters read. AdvanceTime moves the scaled and raw clocks
 * together; the setters leave the old value when they refuse a new one.
 */
#include "engine/Time.h"

#include <cmath>
#include <string>

#include "engine/Debug.h"

namespace engine {

namespace {
detail::TimeState& g = detail::timeState;
} // namespace

void Time::SetTimeScale(float scale) {
    // Zero is accepted: scaled time then stands still while unscaled time runs on.
    if (!std::isfinite(scale) || scale < 0) {
        Debug::LogError("Time::SetTimeScale: " + std::to_string(scale) +
                        " is not a time scale (0 or more)");
        return;
    }
    g.timeScale = scale;
}

void Time::SetTargetFrameRate(int fps) {
    g.targetFrameRate = fps;
}

void Time::SetFixedDeltaTime(float step) {
    if (!std::isfinite(step) || step <= 0) {
        Debug::LogError("Time::SetFixedDeltaTime: the step must be above 0");
        return;
    }
    g.fixedDelta = step;
}

namespace detail {

void AdvanceTime(float dt) {
    ++g.frameCount;
    g.unscaledDelta = dt;
    g.delta = dt * g.timeScale;
    g.unscaledTime += dt;
    // Widened before multiplying, so the product isn't rounded to float first.
    g.time += static_cast<double>(dt) * g.timeScale;
}

void ResetTime() {
    // Assigns through the reference, so scale, frame rate and fixed step return to defaults too.
    g = TimeState{};
}

void MarkLevelLoaded() {
    g.levelLoadTime = g.time;
}

void SetInFixedStep(bool inFixedStep) {
    g.inFixedStep = inFixedStep;
}

} // namespace detail
} // namespace engine
