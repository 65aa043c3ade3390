/*
 * Thin helpers through which pop-up code switches objects, plays sounds, borrows pooled effects
 * and drives skeleton animations. They hold no state of their own. An effect runs from Spawn,
 * through StopParticles if it should fade out first, to Despawn, which takes the caller's
 * reference. The skeleton functions work on track 0 alone, so SetLook starts an animation there,
 * AddLook queues the next one and CurrentLook reads the one in play.
 */
#include "activities/ActivityMonthKit.h"

#include <stdexcept>

#include "engine/Debug.h"
#include "engine/Particles.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/pools/PoolMaster.h"
#include "foundation/sound/LevelSounds.h"

namespace ActivityMonthKit {

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.get()) g->SetActive(on);
}

void PlaySound(const std::string& name) {
    if (LevelSounds* s = LevelSounds::Instance()) s->PlayAudio(name);
}

engine::Transform* Spawn(PoolType type, engine::Vector3 at) {
    return PoolMaster::GetInstance().SpawnItem(type, at, engine::Vector3{});
}

// The effect goes back only while the pool exists, but the reference is emptied either way, so a
// second call does nothing.
void Despawn(engine::Ref<engine::Transform>& effect) {
    if (engine::Transform* t = effect.get())
        if (PoolMaster::Exists()) PoolMaster::GetInstance().DespawnItem(t);
    effect = nullptr;
}

void StopParticles(engine::Transform* effect) {
    if (!effect) return;
    for (engine::ParticleSystem* ps :
         effect->gameObject().GetComponentsInChildren<engine::ParticleSystem>())
        ps->Stop(false, engine::ParticleSystem::StopBehavior::StopEmitting);
}

engine::TrackEntry* SetLook(engine::SkeletonPlayer* sk, std::string_view name, bool loop,
                            float speed) {
    if (!sk || !sk->valid()) return nullptr;
    try {
        engine::TrackEntry& e = sk->state().SetAnimation(0, name, loop);
        e.timeScale = speed;
        return &e;
    } catch (const std::invalid_argument& e) {
        engine::Debug::LogError(e.what());
        return nullptr;
    }
}

engine::TrackEntry* AddLook(engine::SkeletonPlayer* sk, std::string_view name, bool loop,
                            float delay, float speed) {
    if (!sk || !sk->valid()) return nullptr;
    try {
        engine::TrackEntry& e = sk->state().AddAnimation(0, name, loop, delay);
        e.timeScale = speed;
        return &e;
    } catch (const std::invalid_argument& e) {
        engine::Debug::LogError(e.what());
        return nullptr;
    }
}

std::string CurrentLook(engine::SkeletonPlayer* sk) {
    if (!sk) return {};
    const engine::TrackEntry* e = sk->state().GetCurrent(0);
    return e ? e->animationName() : std::string{};
}

} // namespace ActivityMonthKit
