/*
 * Gathers the particle systems below one object, points those with collisions enabled at the
 * level's plane, and hands the object to the pool after a delay.
 */
#include "ui/AddPlane.h"

#include "engine/Particles.h"
#include "engine/Transform.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/pools/PoolMaster.h"
#include "level/LevelManager.h"

void AddPlane::Awake() {
    for (engine::ParticleSystem* p :
         gameObject().GetComponentsInChildren<engine::ParticleSystem>(true))
        particleArray.emplace_back(p);
    awake_ = true;
    aim();
    engine::Ref<AddPlane> self(this);
    Common_Expand::delayCall(
        this,
        [self] {
            if (AddPlane* a = self.get()) a->despawn();
        },
        5.0f);
}

void AddPlane::OnEnable() {
    // Before Awake has run, particleArray is empty, so aiming waits; later enables read the plane
    // again, because LevelManager may hold another one.
    if (awake_) aim();
}

void AddPlane::aim() {
    LevelManager* lm = LevelManager::Instance.get();
    engine::Transform* plane = lm ? lm->m_CollsionPlane.get() : nullptr;
    for (auto& p : particleArray)
        if (engine::ParticleSystem* ps = p.get(); ps && ps->collision.enabled)
            ps->collision.SetPlane(0, plane);
}

void AddPlane::despawn() {
    if (PoolMaster::Exists()) PoolMaster::GetInstance().DespawnItem(&transform());
}
