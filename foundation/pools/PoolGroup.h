#pragma once

// A named set of pools through which callers spawn and despawn: template pools keyed by
// template, typed pools keyed by pooled type, delayed despawns, audio and particle spawns
// that return themselves, despawn-all and destruction of every pool.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/PooledVector.h"
#include "foundation/pools/ObjectPool.h"
#include "foundation/pools/PoolKeys.h"
#include "foundation/pools/PrefabPool.h"

namespace engine {
class AudioSource;
class ParticleSystem;
} // namespace engine

namespace Orvane {

class PoolGroup : public std::enable_shared_from_this<PoolGroup> {
public:
    explicit PoolGroup(std::string name);
    virtual ~PoolGroup() = default;

    std::string groupName;
    bool logMessages = false;
    std::map<std::type_index, std::shared_ptr<AbstractObjectPool>> typePools;
    std::vector<PoolRoutine> corutineList;
    float maxParticleDespawnTime = 300.0f;
    ByName<engine::Ref<engine::Transform>> prefabs;

    virtual PoolRoutine StartRoutine(engine::Routine routine);
    virtual void StopAllRoutines();

    void Start();
    void Destroy();

    // Registers (once), initialises (every time) and preloads (once) a pool.
    void CreatePool(const std::shared_ptr<PrefabPool>& pool);
    template <typename T> void CreatePool(const std::shared_ptr<ObjectPool<T>>& pool);

    void Add(engine::Transform& instance, const std::string& prefabName, bool despawn, bool parent);
    template <typename T> void Add(const std::shared_ptr<T>& instance, bool despawn);

    AbstractObjectPool* GetPool(std::type_index type) const;
    template <typename T> std::shared_ptr<ObjectPool<T>> GetPool() const;
    std::shared_ptr<PrefabPool> GetPool(engine::Transform& prefab) const;
    std::shared_ptr<PrefabPool> GetPool(engine::GameObject& prefab) const;
    engine::Transform* GetPrefab(engine::Transform& instance) const;
    engine::GameObject* GetPrefab(engine::GameObject& instance) const;
    bool IsSpawned(engine::Transform& instance) const;

    // Template spawns; all end in the main form. None when nothing could be made.
    engine::Transform* Spawn(engine::Transform& prefab, engine::Vector3 pos, engine::Vector3 rot,
                             engine::Transform* parent);
    engine::Transform* Spawn(engine::Transform& prefab, engine::Vector3 pos, engine::Vector3 rot);
    engine::Transform* Spawn(engine::Transform& prefab);
    // The main form from a pool already found (one of prefabPools(), as GetPool answers).
    engine::Transform* Spawn(std::shared_ptr<PrefabPool> pool, engine::Vector3 pos,
                             engine::Vector3 rot, engine::Transform* parent);
    engine::Transform* Spawn(engine::Transform& prefab, engine::Transform* parent);
    // By template name; an unknown name is a missing key (logged, none).
    engine::Transform* Spawn(const std::string& prefabName);
    engine::Transform* Spawn(const std::string& prefabName, engine::Transform* parent);
    engine::Transform* Spawn(const std::string& prefabName, engine::Vector3 pos,
                             engine::Vector3 rot);
    engine::Transform* Spawn(const std::string& prefabName, engine::Vector3 pos,
                             engine::Vector3 rot, engine::Transform* parent);
    // An audio template: the instance plays and returns itself once its source stops.
    engine::AudioSource* Spawn(engine::AudioSource& prefab, engine::Vector3 pos,
                               engine::Vector3 rot, engine::Transform* parent = nullptr);
    engine::ParticleSystem* Spawn(engine::ParticleSystem& prefab, engine::Vector3 pos,
                                  engine::Vector3 rot, engine::Transform* parent = nullptr);
    template <typename T> std::shared_ptr<T> Spawn(PoolArgs args = {});

    void Despawn(engine::Transform* instance);
    void Despawn(engine::Transform* instance, engine::Transform* parent);
    void Despawn(engine::Transform* instance, float seconds);
    void Despawn(engine::Transform* instance, float seconds, engine::Transform* parent);
    template <typename T> void Despawn(const std::shared_ptr<T>& instance);
    template <typename T> void Despawn(const std::shared_ptr<T>& instance, float seconds);
    void DespawnAll();

    const std::vector<std::shared_ptr<PrefabPool>>& prefabPools() const { return _prefabPools; }
    const engine::PooledVector<engine::Ref<engine::Transform>>& spawnedList() const {
        return _spawned;
    }

private:
    engine::Routine DoDespawnAfterSeconds(engine::Ref<engine::Transform> instance, float seconds,
                                          bool useParent, engine::Ref<engine::Transform> parent);
    engine::Routine ListenForAudioStop(engine::Ref<engine::AudioSource> src);
    engine::Routine ListenForEmitDespawn(engine::Ref<engine::ParticleSystem> emitter);
    template <typename T>
    engine::Routine DoDespawnTypedAfterSeconds(std::shared_ptr<T> instance, float seconds);
    void InfoLog(const std::string& text) const;
    // The delay, or 0 (logged) when it is NaN or infinite.
    float CheckedDelay(float seconds) const;

    // The pool an instance was spawned from or added to through this group: a despawn looks
    // there first instead of searching both lists of every pool before it. Only a hint: it is
    // checked against that pool's lists, and an instance met in two pools is searched for in
    // all of them, in their order, as without hints.
    void HintOwner(const engine::Ref<engine::Transform>& instance, PrefabPool& pool);
    PrefabPool* HintedOwner(const engine::Ref<engine::Transform>& instance) const;

    std::vector<std::shared_ptr<PrefabPool>> _prefabPools;
    engine::PooledVector<engine::Ref<engine::Transform>> _spawned;
    // One entry per instance made: from the engine's block pools, which keep them for the
    // next level's instances once this group forgets them.
    std::unordered_map<std::uint64_t, PrefabPool*, std::hash<std::uint64_t>,
                       std::equal_to<std::uint64_t>,
                       engine::detail::PoolAllocator<std::pair<const std::uint64_t, PrefabPool*>>>
        _owners;
};

// ---- typed pools ----------------------------------------------------------------------------

template <typename T> void PoolGroup::CreatePool(const std::shared_ptr<ObjectPool<T>>& pool) {
    if (!pool) {
        return;
    }
    const std::type_index key(typeid(T));
    if (typePools.find(key) == typePools.end()) {
        pool->poolGroup = this;
        typePools[key] = pool;
    }
    pool->inspectorInstanceConstructor();
    if (pool->preloaded()) {
        return;
    }
    InfoLog("PoolGroup " + groupName + ": 预实例化对象中 preloadAmount=" +
            std::to_string(pool->preloadAmount) + ",  " + pool->name());
    pool->PreloadInstances();
}

template <typename T> std::shared_ptr<ObjectPool<T>> PoolGroup::GetPool() const {
    auto it = typePools.find(std::type_index(typeid(T)));
    if (it == typePools.end()) {
        return nullptr;
    }
    return std::dynamic_pointer_cast<ObjectPool<T>>(it->second);
}

template <typename T> void PoolGroup::Add(const std::shared_ptr<T>& instance, bool despawn) {
    auto pool = GetPool<T>();
    if (!pool) {
        engine::Debug::LogError("PoolGroup " + groupName +
                                ": 添加实例对象时，没找到对应类型的对象池 " +
                                PoolHandleTraits<T>::Text(instance) + " ");
        return;
    }
    pool->AddUnpooled(instance, despawn);
}

template <typename T> std::shared_ptr<T> PoolGroup::Spawn(PoolArgs args) {
    auto pool = GetPool<T>();
    if (!pool) {
        pool = std::make_shared<ObjectPool<T>>();
        CreatePool<T>(pool);
    }
    auto inst = pool->SpawnInstance(args);
    if (inst) {
        pool->ItemOnSpawned(inst);
    }
    return inst;
}

template <typename T> void PoolGroup::Despawn(const std::shared_ptr<T>& instance) {
    auto pool = GetPool<T>();
    if (pool) {
        pool->DespawnInstance(instance, true);
    }
}

template <typename T>
engine::Routine PoolGroup::DoDespawnTypedAfterSeconds(std::shared_ptr<T> instance, float seconds) {
    co_await engine::WaitForSeconds{seconds};
    Despawn<T>(instance);
}

template <typename T> void PoolGroup::Despawn(const std::shared_ptr<T>& instance, float seconds) {
    StartRoutine(DoDespawnTypedAfterSeconds<T>(instance, CheckedDelay(seconds)));
}

} // namespace Orvane
