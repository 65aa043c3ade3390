#pragma once
// ParticleSystem: state of an emitter, simulated by counts and ages only. Emission starts
// after main.startDelay; a particle lives main.startLifetime seconds; a system that does not
// loop stops emitting after main.duration. Play, Stop and Clear act on the child systems too
// unless told otherwise.
//
// Where each particle is, its size and colour are worked out when asked (GetParticles, for the
// window) from the time it was emitted: it leaves the emitter's shape in a direction of its
// own (a fixed hash of its emission, never the game's random source) at main.startSpeed, its
// size main.startSize times sizeOverLifetime, its colour main.startColor times
// colorOverLifetime. A ParticleSystemRenderer beside it names the particles' picture.
#include <vector>

#include "engine/Curve.h"
#include "engine/Object.h"
#include "engine/Render.h"

namespace engine {

class ParticleSystem : public Component {
public:
    enum class StopBehavior { StopEmittingAndClear, StopEmitting };

    struct MainModule {
        float duration = 5.0f;
        bool loop = true;
        float startDelay = 0.0f;
        float startLifetime = 5.0f;
        float startSpeed = 5.0f;
        float startSize = 1.0f;
        Color startColor = Color::white();
        float simulationSpeed = 1.0f;
        bool playOnAwake = true;
        int maxParticles = 1000;
    } main;
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f;
    } emission;
    struct CollisionModule {
        bool enabled = false;
        std::vector<Ref<Transform>> planes;
        int maxPlaneCount() const { return 6; }
        void SetPlane(int index, Transform* plane);
        Transform* GetPlane(int index) const;
    } collision;
    // Where particles start: on a circle of `radius` round the emitter, heading out within
    // `arc` degrees either side of the emitter's up (180: every way), in its x-y plane.
    struct ShapeModule {
        float radius = 0.0f;
        float arc = 180.0f;
    } shape;
    // The start colour times a blend from `start` at birth to `end` at death.
    struct ColorOverLifetimeModule {
        bool enabled = false;
        Color start = Color::white();
        Color end = Color::white();
    } colorOverLifetime;
    // The start size times this curve over the life (0: birth, 1: death).
    struct SizeOverLifetimeModule {
        bool enabled = false;
        AnimationCurve size;
    } sizeOverLifetime;

    struct Particle {
        Vector3 position; // world
        float size = 0;   // world units across
        Color color;
        float age = 0, lifetime = 0;
    };
    // The particles out now (replaces `out`'s contents).
    void GetParticles(std::vector<Particle>& out) const;

    void OnEnable() override;
    void Update() override;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmittingAndClear);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    void Emit(int count); // a burst now (also while stopped)
    // Particles out, emission running or a start delay pending (in children too).
    bool IsAlive(bool withChildren = true) const;
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !IsAlive(false); }
    bool isEmitting() const;
    int particleCount() const;
    float time() const { return static_cast<float>(time_); }

private:
    template <class Fn> void ForSelfAndChildren(bool withChildren, Fn&& fn);
    void Step(double dt);

    bool playing_ = false;
    bool paused_ = false;
    bool emitting_ = false;
    double time_ = 0;     // since Play
    double lastEmit_ = 0; // time of the last particle made (when emitted_)
    bool emitted_ = false;
    std::vector<double> bursts_; // end times of burst particles
};

// Draws its system's particles; its material's name is their picture (none: a soft dot).
class ParticleSystemRenderer : public Renderer {};

} // namespace engine
