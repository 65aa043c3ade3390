#pragma once
// The tests' frame step: the engine stepped as the game's own loop steps it, a frame of 1/60 s
// unless a test asks for another.
//
//   Frames(30);              // 30 frames
//   Seconds(0.5f);           // the frames nearest to half a second (30)
//   RunFor(0.5f);            // frames until their summed time reaches half a second
//   FramesUntil([&] { return done; }, 600);   // at most 600 frames; whether `done` came
//   ReachScene("MapSence");  // frames until a fresh load of that scene is active

#include <string>

#include "engine/Engine.h"
#include "engine/Scene.h"

namespace testkit {

inline constexpr float kFrame = 1.0f / 60.0f;

// n frames of `step` seconds.
inline void Frames(int n, float step = kFrame) {
    for (int i = 0; i < n; ++i)
        engine::Engine::Tick(step);
}

// The whole number of frames nearest to s seconds.
inline void Seconds(float s, float step = kFrame) {
    Frames(static_cast<int>(s / step + 0.5f), step);
}

// Frames until their time, summed frame by frame, reaches s seconds.
inline void RunFor(float s, float step = kFrame) {
    for (float t = 0; t < s; t += step)
        engine::Engine::Tick(step);
}

// Frames until `done()` holds, at most `limit` of them; whether it held.
template <class Done> bool FramesUntil(Done done, int limit, float step = kFrame) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        engine::Engine::Tick(step);
    }
    return done();
}

// The active scene's name.
inline std::string ActiveScene() {
    return engine::SceneManager::GetActiveScene().name;
}

// Frames until another scene of that name is active (a fresh load is waited for even when it
// is of the scene already active); false after `seconds` of game time.
inline bool ReachScene(const std::string& name, float seconds = 8) {
    const int from = engine::SceneManager::GetActiveScene().handle;
    return FramesUntil(
        [&] {
            return engine::SceneManager::GetActiveScene().handle != from && ActiveScene() == name;
        },
        static_cast<int>(seconds * 60));
}

} // namespace testkit
