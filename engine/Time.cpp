#include "engine/Time.h"

#include <cmath>
#include <string>

#include "engine/Debug.h"

namespace engine {

namespace {
struct TimeState {
    float delta = 0, unscaledDelta = 0;
    double time = 0, unscaledTime = 0, levelLoadTime = 0;
    int frameCount = 0;
    float timeScale = 1;
    int targetFrameRate = -1;
    float fixedDelta = 0.02f;
    bool inFixedStep = false;
};
TimeState g;
} // namespace

float Time::deltaTime() {
    return g.inFixedStep ? g.fixedDelta : g.delta;
}
float Time::unscaledDeltaTime() {
    return g.unscaledDelta;
}
float Time::time() {
    return static_cast<float>(g.time);
}
float Time::unscaledTime() {
    return static_cast<float>(g.unscaledTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(g.unscaledTime);
}
float Time::timeSinceLevelLoad() {
    return static_cast<float>(g.time - g.levelLoadTime);
}
double Time::timeAsDouble() {
    return g.time;
}
double Time::unscaledTimeAsDouble() {
    return g.unscaledTime;
}
double Time::realtimeAsDouble() {
    return g.unscaledTime;
}
int Time::frameCount() {
    return g.frameCount;
}
float Time::timeScale() {
    return g.timeScale;
}
int Time::targetFrameRate() {
    return g.targetFrameRate;
}
float Time::fixedDeltaTime() {
    return g.fixedDelta;
}

void Time::SetTimeScale(float scale) {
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
    g.time += static_cast<double>(dt) * g.timeScale;
}

void ResetTime() {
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
