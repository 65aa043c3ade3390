#pragma once
// ParticleSystem: state of an emitter, simulated by counts and ages only (the window draws
// sprites from it). Emission starts after main.startDelay; a particle lives
// main.startLifetime seconds; a system that does not loop stops emitting after main.duration.
// Play, Stop and Clear act on the child systems too unless told otherwise.
#include <vector>

#include "engine/Object.h"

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

} // namespace engine
