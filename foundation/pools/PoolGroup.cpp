/*
 * Hands out pooled instances and takes them back. Every template spawn ends in the overload that
 * takes a pool: it gets an instance, notes the owning pool in _owners, sets the parent and lists
 * the instance in _spawned. Despawn goes the other way, finding the pool by that note or by a
 * search, then dropping the list entry. Delayed, audio and particle despawns are coroutines run by
 * the PoolManager that end in Despawn. Start registers the group under its name; Destroy
 * unregisters it and releases everything.
 */
#include "foundation/pools/PoolGroup.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Audio.h"
#include "engine/Debug.h"
#include "engine/Particles.h"
#include "engine/Time.h"
#include "foundation/pools/PoolGroupDict.h"
#include "foundation/pools/PoolManager.h"

namespace Orvane {

namespace {

bool SameObject(const engine::Ref<engine::Transform>& a, const engine::Transform* b) {
    return a && a.get() == b;
}

} // namespace

// Room for the instances a level's effects make (the busiest shipped levels make a few
// hundred), made with the group so that spawning in play does not grow the lists.
constexpr std::size_t kInstancesMade = 1024;

// Registration waits for Start, because shared_from_this needs a shared_ptr that already owns the
// group, and inside a constructor there is none yet.
PoolGroup::PoolGroup(std::string name) : groupName(std::move(name)) {
    _spawned.reserve(kInstancesMade);
    _owners.reserve(kInstancesMade);
}

void PoolGroup::InfoLog(const std::string& text) const {
    if (logMessages) {
        engine::Debug::Log(text);
    }
}

// The manager runs the coroutine, while the group keeps owner and handle. StopAllRoutines can end
// only what was started through here, so coroutines that use this group must not bypass it.
PoolRoutine PoolGroup::StartRoutine(engine::Routine routine) {
    PoolManager& manager = PoolManager::Instance();
    PoolRoutine r{engine::Ref<engine::Component>(manager),
                  manager.StartCoroutine(std::move(routine))};
    corutineList.push_back(r);
    return r;
}

void PoolGroup::StopAllRoutines() {
    for (auto it = corutineList.rbegin(); it != corutineList.rend(); ++it) {
        if (it->owner) {
            it->owner->StopCoroutine(it->handle);
        }
    }
    corutineList.clear();
}

// Throws std::bad_weak_ptr unless a shared_ptr owns the group. Registering also runs the callbacks
// waiting for this name, so the group must be usable by then.
void PoolGroup::Start() {
    InfoLog("PoolGroup " + groupName + ": Initializing..");
    PoolManager::groups().Add(shared_from_this());
}

// The order matters: off the registry first, so that lookups no longer find the group, then the
// coroutines, then the pools, then the lists. If Remove fails, the teardown still goes on.
void PoolGroup::Destroy() {
    // Unregistering may drop the dictionary's reference: stay alive to the end.
    const std::shared_ptr<PoolGroup> keep = weak_from_this().lock();
    InfoLog("PoolGroup " + groupName + ": Destroying...");
    PoolManager::groups().Remove(*this);
    // Waiting despawn coroutines call back into this group and would otherwise wake up after its
    // pools are gone.
    StopAllRoutines();
    for (auto& [type, pool] : typePools) {
        pool->SelfDestruct();
    }
    typePools.clear();
    for (auto& pool : _prefabPools) {
        pool->SelfDestruct();
    }
    _prefabPools.clear();
    _spawned.clear();
    _owners.clear();
}

// Files the owner under the instance's key. The first spawn from pool A stores A, and a respawn
// from A changes nothing. Meeting the same instance through pool B stores null, which then stays,
// since an existing entry is never given a pool again.
void PoolGroup::HintOwner(const engine::Ref<engine::Transform>& instance, PrefabPool& pool) {
    // Only pools of this group, which it keeps alive until Destroy forgets every hint.
    PrefabPool* const owner = pool.poolGroup == this ? &pool : nullptr;
    const auto [it, added] = _owners.try_emplace(instance.key(), owner);
    if (!added && it->second != owner) {
        it->second = nullptr; // in two pools: searched for in all, in their order
    }
}

PrefabPool* PoolGroup::HintedOwner(const engine::Ref<engine::Transform>& instance) const {
    const auto it = _owners.find(instance.key());
    if (it == _owners.end() || it->second == nullptr) {
        return nullptr;
    }
    PrefabPool* pool = it->second;
    // Being in either list is enough: an idle instance must still lead to its pool, so that
    // Despawn can report a second despawn rather than an unknown instance.
    return pool->IsSpawnedHere(instance) || pool->IsDespawnedHere(instance) ? pool : nullptr;
}

void PoolGroup::CreatePool(const std::shared_ptr<PrefabPool>& pool) {
    if (!pool) {
        return;
    }
    engine::GameObject* tmpl = pool->prefabGO();
    if (!tmpl) {
        engine::Debug::LogError("Unexpected Error: PrefabPool.prefab is null");
        return;
    }
    if (!GetPool(*tmpl)) {
        // Set before preloading and before any spawn, because HintOwner accepts only pools that
        // point back to this group.
        pool->poolGroup = this;
        _prefabPools.push_back(pool);
        // The first template keeps the name. A later one is already listed above, so it can still
        // be spawned through its template, but not by name.
        if (prefabs.count(tmpl->name) != 0) {
            // Template names are unique within a group.
            engine::Debug::LogError("PoolGroup " + groupName + ": duplicate template name " +
                                    tmpl->name);
        } else {
            prefabs.insert_or_assign(engine::detail::PoolString(tmpl->name), pool->prefab);
        }
    }
    pool->inspectorInstanceConstructor();
    if (pool->preloaded()) {
        return;
    }
    if (logMessages) // the line is made only to be written
        InfoLog("PoolGroup " + groupName + ": 预实例化对象中 preloadAmount=" +
                std::to_string(pool->preloadAmount) + " " + tmpl->name);
    pool->PreloadInstances();
}

// Takes in an instance made outside the pools. The first pool in list order whose template has
// this name gets it; a pool without a template ends the search with an error.
void PoolGroup::Add(engine::Transform& instance, const std::string& prefabName, bool despawn,
                    bool parent) {
    std::shared_ptr<PrefabPool> found;
    for (auto& pool : _prefabPools) {
        engine::GameObject* tmpl = pool->prefabGO();
        if (!tmpl) {
            engine::Debug::LogError("Unexpected Error: PrefabPool.prefab is null");
            return;
        }
        if (tmpl->name == prefabName) {
            found = pool;
            break;
        }
    }
    if (!found) {
        engine::Debug::LogError("PoolGroup " + groupName + ": PrefabPool " + prefabName +
                                " not found.");
        return;
    }
    engine::Ref<engine::Transform> ref(instance);
    found->AddUnpooled(ref, despawn);
    HintOwner(ref, *found);
    InfoLog("PoolGroup " + groupName + ": Adding previously unpooled instance " +
            instance.gameObject().name);
    if (parent && found->parent) {
        instance.SetParent(found->parent.get(), true);
    }
    // An instance handed over as despawned is not in play, so listing it would make DespawnAll
    // despawn it a second time.
    if (!despawn) {
        _spawned.push_back(ref);
    }
}

AbstractObjectPool* PoolGroup::GetPool(std::type_index type) const {
    auto it = typePools.find(type);
    return it == typePools.end() ? nullptr : it->second.get();
}

// Compares the template's address, not its name, so equally named templates have separate pools. A
// pool without a template is logged and skipped here, while in Add it ends the search.
std::shared_ptr<PrefabPool> PoolGroup::GetPool(engine::GameObject& prefab) const {
    for (const auto& pool : _prefabPools) {
        engine::GameObject* tmpl = pool->prefabGO();
        if (!tmpl) {
            engine::Debug::LogError("SpawnPool " + groupName + ": PrefabPool.prefabGO is null");
            continue;
        }
        if (tmpl == &prefab) {
            return pool;
        }
    }
    return nullptr;
}

std::shared_ptr<PrefabPool> PoolGroup::GetPool(engine::Transform& prefab) const {
    return GetPool(prefab.gameObject());
}

engine::Transform* PoolGroup::GetPrefab(engine::Transform& instance) const {
    engine::Ref<engine::Transform> ref(instance);
    for (const auto& pool : _prefabPools) {
        if (pool->Contains(ref)) {
            return pool->prefab.get();
        }
    }
    return nullptr;
}

engine::GameObject* PoolGroup::GetPrefab(engine::GameObject& instance) const {
    engine::Transform* t = GetPrefab(instance.transform());
    return t ? &t->gameObject() : nullptr;
}

bool PoolGroup::IsSpawned(engine::Transform& instance) const {
    return std::any_of(_spawned.begin(), _spawned.end(),
                       [&](const auto& r) { return SameObject(r, &instance); });
}

// A template without a pool gets one, preloading included, on its first spawn; later spawns find
// that pool by the template's address.
engine::Transform* PoolGroup::Spawn(engine::Transform& prefab, engine::Vector3 pos,
                                    engine::Vector3 rot, engine::Transform* parent) {
    std::shared_ptr<PrefabPool> pool = GetPool(prefab);
    if (!pool) {
        pool = std::make_shared<PrefabPool>(prefab);
        CreatePool(pool);
    }
    return Spawn(std::move(pool), pos, rot, parent);
}

// The pool must not be null, as it is used at once. If it yields no instance, the result is null
// and nothing is recorded.
engine::Transform* PoolGroup::Spawn(std::shared_ptr<PrefabPool> pool, engine::Vector3 pos,
                                    engine::Vector3 rot, engine::Transform* parent) {
    const std::array<PoolArg, 2> args{PoolArg(pos), PoolArg(rot)};
    engine::Ref<engine::Transform> inst = pool->SpawnInstance(args);
    if (!inst) {
        return nullptr;
    }
    HintOwner(inst, *pool);
    if (parent != nullptr) {
        // A parent given by the caller wins over the pool's own. The comparison spares a
        // reparenting when a reused instance already sits under the pool's parent.
        inst->SetParent(parent, true);
    } else if (pool->parent && inst->parent() != pool->parent.get()) {
        inst->SetParent(pool->parent.get(), true);
    }
    _spawned.push_back(inst);
    // Comes last, so that whatever it runs finds the instance already parented, hinted and listed.
    pool->ItemOnSpawned(inst);
    return inst.get();
}

engine::Transform* PoolGroup::Spawn(engine::Transform& prefab, engine::Vector3 pos,
                                    engine::Vector3 rot) {
    return Spawn(prefab, pos, rot, nullptr);
}

engine::Transform* PoolGroup::Spawn(engine::Transform& prefab) {
    return Spawn(prefab, engine::Vector3{}, engine::Vector3{}, nullptr);
}

engine::Transform* PoolGroup::Spawn(engine::Transform& prefab, engine::Transform* parent) {
    return Spawn(prefab, engine::Vector3{}, engine::Vector3{}, parent);
}

engine::Transform* PoolGroup::Spawn(const std::string& prefabName, engine::Vector3 pos,
                                    engine::Vector3 rot, engine::Transform* parent) {
    auto it = prefabs.find(prefabName);
    if (it == prefabs.end() || !it->second) {
        engine::Debug::LogError("PoolGroup " + groupName + ": no template named " + prefabName);
        return nullptr;
    }
    return Spawn(*it->second, pos, rot, parent);
}

engine::Transform* PoolGroup::Spawn(const std::string& prefabName) {
    return Spawn(prefabName, engine::Vector3{}, engine::Vector3{}, nullptr);
}

engine::Transform* PoolGroup::Spawn(const std::string& prefabName, engine::Transform* parent) {
    return Spawn(prefabName, engine::Vector3{}, engine::Vector3{}, parent);
}

engine::Transform* PoolGroup::Spawn(const std::string& prefabName, engine::Vector3 pos,
                                    engine::Vector3 rot) {
    return Spawn(prefabName, pos, rot, nullptr);
}

engine::AudioSource* PoolGroup::Spawn(engine::AudioSource& prefab, engine::Vector3 pos,
                                      engine::Vector3 rot, engine::Transform* parent) {
    engine::Transform* inst = Spawn(prefab.transform(), pos, rot, parent);
    if (inst == nullptr) {
        return nullptr;
    }
    auto* src = inst->gameObject().GetComponent<engine::AudioSource>();
    if (src == nullptr) {
        return nullptr;
    }
    // Must come before the listener, which takes a source that is not playing for one that has
    // finished.
    src->Play();
    StartRoutine(ListenForAudioStop(engine::Ref<engine::AudioSource>(*src)));
    return src;
}

engine::ParticleSystem* PoolGroup::Spawn(engine::ParticleSystem& prefab, engine::Vector3 pos,
                                         engine::Vector3 rot, engine::Transform* parent) {
    engine::Transform* inst = Spawn(prefab.transform(), pos, rot, parent);
    if (inst == nullptr) {
        return nullptr;
    }
    auto* emitter = inst->gameObject().GetComponent<engine::ParticleSystem>();
    if (emitter == nullptr) {
        return nullptr;
    }
    StartRoutine(ListenForEmitDespawn(engine::Ref<engine::ParticleSystem>(*emitter)));
    return emitter;
}

// Failures are only logged: a null instance, one already idle in its pool, and one that no pool
// holds or that its pool declines to take back.
void PoolGroup::Despawn(engine::Transform* instance) {
    if (instance == nullptr) {
        engine::Debug::Log("已经被删除了");
        return;
    }
    engine::Ref<engine::Transform> ref(*instance);
    // The first pool that holds the instance, spawned or idle, answers.
    PrefabPool* owner = HintedOwner(ref);
    for (std::size_t i = 0; owner == nullptr && i < _prefabPools.size(); ++i) {
        PrefabPool& pool = *_prefabPools[i];
        if (pool.IsSpawnedHere(ref) || pool.IsDespawnedHere(ref)) {
            owner = &pool;
        }
    }
    if (owner != nullptr) {
        if (!owner->IsSpawnedHere(ref)) {
            engine::Debug::LogError(
                "SpawnPool " + groupName + ": " + instance->gameObject().name +
                " has already been despawned. You cannot despawn something more "
                "than once!");
            return;
        }
        if (owner->DespawnInstance(ref, true)) {
            // The entry goes only after the pool has taken the instance back. A refusal leaves the
            // list unchanged and falls through to the last error.
            auto it = std::find_if(_spawned.begin(), _spawned.end(),
                                   [&](const auto& r) { return SameObject(r, instance); });
            if (it != _spawned.end()) {
                _spawned.erase(it);
            }
            return;
        }
    }
    engine::Debug::LogError("SpawnPool " + groupName + ": " + instance->gameObject().name +
                            " not found in SpawnPool");
}

// The move comes first, so it happens even when the despawn is then refused. A null instance is
// passed on to the plain form, which logs it.
void PoolGroup::Despawn(engine::Transform* instance, engine::Transform* parent) {
    if (instance != nullptr) {
        instance->SetParent(parent, true);
    }
    Despawn(instance);
}

// Counts frame by frame rather than in one wait, so that an instance destroyed or made inactive
// meanwhile ends the countdown without a despawn. With 0.05 s and frames of 0.02 s, seconds goes
// to 0.03, 0.01 and -0.01, and the third frame despawns.
engine::Routine PoolGroup::DoDespawnAfterSeconds(engine::Ref<engine::Transform> instance,
                                                 float seconds, bool useParent,
                                                 engine::Ref<engine::Transform> parent) {
    engine::Ref<engine::GameObject> go;
    if (instance) {
        go = engine::Ref<engine::GameObject>(instance->gameObject());
    }
    while (true) {
        co_await engine::NextFrame{};
        if (!go || !go->activeInHierarchy()) {
            co_return;
        }
        seconds -= engine::Time::deltaTime();
        if (seconds <= 0.0f) {
            break;
        }
    }
    // A flag decides, not a test of parent, because null is a valid parent to ask for and is
    // passed on to SetParent.
    if (useParent) {
        Despawn(instance.get(), parent.get());
    } else {
        Despawn(instance.get());
    }
}

// Negative delays are finite and pass through unchanged; the transform despawns treat zero or less
// as due at once.
float PoolGroup::CheckedDelay(float seconds) const {
    if (std::isfinite(seconds)) return seconds;
    // A NaN or infinite delay would never run out: the instance would stay spawned for good.
    engine::Debug::LogError("SpawnPool " + groupName + ": a despawn delay of " +
                            std::to_string(seconds) + " s is refused; despawned at once");
    return 0.0f;
}

void PoolGroup::Despawn(engine::Transform* instance, float seconds) {
    seconds = CheckedDelay(seconds);
    if (seconds <= 0.0f) {
        Despawn(instance);
        return;
    }
    engine::Ref<engine::Transform> ref;
    if (instance != nullptr) {
        ref = engine::Ref<engine::Transform>(*instance);
    }
    StartRoutine(DoDespawnAfterSeconds(ref, seconds, false, {}));
}

void PoolGroup::Despawn(engine::Transform* instance, float seconds, engine::Transform* parent) {
    seconds = CheckedDelay(seconds);
    if (seconds <= 0.0f) {
        Despawn(instance, parent);
        return;
    }
    engine::Ref<engine::Transform> ref;
    engine::Ref<engine::Transform> parentRef;
    if (instance != nullptr) {
        ref = engine::Ref<engine::Transform>(*instance);
    }
    if (parent != nullptr) {
        parentRef = engine::Ref<engine::Transform>(*parent);
    }
    StartRoutine(DoDespawnAfterSeconds(ref, seconds, true, parentRef));
}

// Waits one frame before first asking isPlaying. A source destroyed while playing also ends the
// loop, and the test after it then skips the despawn.
engine::Routine PoolGroup::ListenForAudioStop(engine::Ref<engine::AudioSource> src) {
    co_await engine::NextFrame{};
    while (src && src->isPlaying()) {
        co_await engine::NextFrame{};
    }
    if (src) {
        Despawn(&src->transform());
    }
}

engine::Routine PoolGroup::ListenForEmitDespawn(engine::Ref<engine::ParticleSystem> emitter) {
    if (!emitter) {
        co_return;
    }
    const float startDelay = emitter->main.startDelay;
    // IsAlive is first asked after the start delay plus a quarter second, so that a system yet to
    // emit is not taken for a finished one. A delay of 1.5 waits 1.75 s; NaN or infinity counts as
    // 0 and waits 0.25 s.
    co_await engine::WaitForSeconds{(std::isfinite(startDelay) ? startDelay : 0.0f) + 0.25f};
    float safetimer = 0.0f;
    while (emitter) {
        if (!emitter->IsAlive(true)) {
            Despawn(&emitter->transform());
            co_return;
        }
        // An emitter made inactive by other means has its particles cleared, and the listener ends
        // without despawning it.
        if (!emitter->gameObject().activeInHierarchy()) {
            emitter->Clear(true);
            co_return;
        }
        safetimer += engine::Time::deltaTime();
        if (safetimer > maxParticleDespawnTime) {
            engine::Debug::LogWarning(
                "SpawnPool " + groupName +
                ": Timed out while listening for all particles to die. Waited "
                "for " +
                std::to_string(static_cast<int>(maxParticleDespawnTime)) + "sec.");
        }
        co_await engine::NextFrame{};
    }
}

// Despawn erases from _spawned, so the loop needs a copy. Instances of typed pools are not
// touched, since _spawned holds only transforms.
void PoolGroup::DespawnAll() {
    const engine::PooledVector<engine::Ref<engine::Transform>> copy = _spawned;
    for (const auto& inst : copy) {
        Despawn(inst.get());
    }
}

} // namespace Orvane
