/*
 * Turns a kind number into a placed scene object. A spawn looks for the kind's template by number,
 * then by name, and asks the common group for an instance, first making the pool when no template
 * is on record. The first GetInstance registers the templates, and Awake then walks the preload
 * table. The name map and the number slots are written together whenever a pool is made for a
 * kind, and both belong to the master. Despawned objects return to the same common group.
 */
#include "foundation/pools/PoolMaster.h"

#include <algorithm>
#include <array>

#include "engine/Debug.h"
#include "engine/Resources.h"
#include "engine/Tween.h"
#include "foundation/pools/PoolManager.h"
#include "foundation/pools/PrefabPool.h"
#include "foundation/tweens/FollowTarget.h"

namespace {

// The closing slash matters: LoadTemplate joins a kind's name straight onto this text.
const std::string kEffectsPath = "LevelRes/Effects/";

} // namespace

const std::vector<PoolMaster::PreloadRow>& PoolMaster::PreloadTable() {
    // A kind missing from this list still works: SpawnItem makes its pool on first use, with a
    // count of 1.
    static const std::vector<PreloadRow> table = {
        {PoolType::ItemDeadEffect, 20},
        {PoolType::FlyCookie, 20},
        {PoolType::FlyCocoFlower, 20},
        {PoolType::MultyExplosionEffect, 25},
        {PoolType::Score_Show, 15},
        {PoolType::SkillBall_Y, 1},
        {PoolType::SkillBall_G, 4},
        {PoolType::SkillBall_R, 1},
        {PoolType::SkillBall_B, 1},
        {PoolType::SkillBall_V, 1},
        {PoolType::SkillBall_V_1, 1},
        {PoolType::SkillBall_V_2, 1},
        {PoolType::ItemCollectEffect, 10},
        {PoolType::ItemMoveEffect, 1},
        {PoolType::Task_Effect, 1},
        {PoolType::Task_EffectFly, 1},
        {PoolType::FX_bomb_blue, 15},
        {PoolType::FX_bomb_green, 15},
        {PoolType::FX_bomb_red, 15},
        {PoolType::FX_bomb_yellow, 15},
        {PoolType::FX_bomb_violet, 15},
        {PoolType::FX_bomb_orange, 15},
        {PoolType::FX_bomb_jiugongge, 30},
        {PoolType::FX_duoxiao_huiji_blue, 5},
        {PoolType::FX_duoxiao_huiji_green, 5},
        {PoolType::FX_duoxiao_huiji_orange, 5},
        {PoolType::FX_duoxiao_huiji_red, 5},
        {PoolType::FX_duoxiao_huiji_violet, 5},
        {PoolType::FX_duoxiao_huiji_yellow, 5},
        {PoolType::FX_heng_red, 8},
        {PoolType::FX_heng_green, 8},
        {PoolType::FX_heng_blue, 8},
        {PoolType::FX_heng_violet, 8},
        {PoolType::FX_heng_orange, 8},
        {PoolType::FX_heng_yellow, 8},
        {PoolType::FX_shu_red, 8},
        {PoolType::FX_shu_green, 8},
        {PoolType::FX_shu_blue, 8},
        {PoolType::FX_shu_violet, 8},
        {PoolType::FX_shu_orange, 8},
        {PoolType::FX_shu_yellow, 8},
        {PoolType::fx_huojian_shang, 1},
        {PoolType::fx_huojian_xia, 1},
        {PoolType::fx_huojian_zuo, 1},
        {PoolType::fx_huojian_you, 1},
        {PoolType::fx_huojian_bomb, 1},
        {PoolType::FX_duoxiao_bomb, 1},
        {PoolType::FX_duoxiao_guang, 5},
        {PoolType::FX_duoxiao_lizi, 1},
    };
    return table;
}

bool PoolMaster::Exists() {
    return static_cast<bool>(instance);
}

PoolMaster& PoolMaster::GetInstance() {
    if (instance) {
        return *instance;
    }
    // Must come before AddComponent: Awake preloads from these templates, and PreLoadPool silently
    // skips a kind whose template it cannot find.
    RegisterEffectTemplates();
    engine::GameObject& go = engine::GameObject::Create("PoolMater");
    go.SetHideFlags(engine::HideFlags::HideAndDontSave);
    engine::DontDestroyOnLoad(go);
    PoolMaster& master = go.AddComponent<PoolMaster>();
    return master;
}

void PoolMaster::Awake() {
    instance = engine::Ref<PoolMaster>(*this);
    for (const PreloadRow& row : PreloadTable()) {
        PreLoadPool(row.type, row.count);
    }
}

void PoolMaster::OnDestroy() {
    // Awake lets a newer master take over the reference, so it is cleared only while it still
    // names the one going away.
    if (instance.get() == this) {
        instance = {};
    }
}

// Gives the transform of the template itself, not of a copy, or null when nothing is registered
// under the path. Both callers then leave the kind without a pool.
engine::Transform* PoolMaster::LoadTemplate(std::string_view name) {
    // A kind's first spawn in play looks its template up, so the path is put together in place
    // (a name too long for the room gets a string of its own).
    std::array<char, 96> room{};
    // Declared outside the branch because path may view its text until the lookup is done.
    std::string longPath;
    std::string_view path;
    // The prefix takes 17 characters, so names of up to 79 fit. "FX_duoxiao_huiji_blue" has 21 and
    // fills 38 of the 96.
    if (kEffectsPath.size() + name.size() <= room.size()) {
        const auto end =
            std::copy(name.begin(), name.end(),
                      std::copy(kEffectsPath.begin(), kEffectsPath.end(), room.begin()));
        path = std::string_view(room.data(), static_cast<std::size_t>(end - room.begin()));
    } else {
        longPath.assign(kEffectsPath).append(name);
        path = longPath;
    }
    const engine::Template* tmpl = engine::Resources::FindTemplate(path);
    return tmpl != nullptr ? &tmpl->asset().transform() : nullptr;
}

void PoolMaster::PreLoadPool(PoolType m_type, int count) {
    if (m_type == PoolType::Null) {
        return;
    }
    const std::string name = PoolTypeName(m_type);
    // A kind already on record keeps its pool as it is, so a second call with a larger count
    // changes nothing.
    if (m_PoolList.count(name) != 0) {
        return;
    }
    engine::Transform* tmpl = LoadTemplate(name);
    if (tmpl == nullptr) {
        return;
    }
    CreatePool(*tmpl, count);
    // The name map and the number slot must both be written here: SpawnItem takes either as a sign
    // that the kind's pool was made.
    m_PoolList.insert_or_assign(engine::detail::PoolString(name),
                                engine::Ref<engine::Transform>(*tmpl));
    Remember(m_type, *tmpl);
}

// Numbers 1 to 261 have a slot. Zero, negative numbers and those from 262 up give null, and
// SpawnItem then goes by name alone.
PoolMaster::KnownKind* PoolMaster::Known(PoolType m_type) {
    const int n = static_cast<int>(m_type);
    return n > 0 && n < kKindSlots ? &known_[static_cast<std::size_t>(n)] : nullptr;
}

void PoolMaster::Remember(PoolType m_type, engine::Transform& prefab) {
    if (KnownKind* kind = Known(m_type)) {
        kind->prefab = engine::Ref<engine::Transform>(prefab);
    }
}

void PoolMaster::CreatePool(engine::Transform& prefab, int preloadCount) {
    // The pool itself from the engine's per-size pools: a kind's first spawn in play makes it.
    auto pool = std::allocate_shared<Orvane::PrefabPool>(
        engine::detail::PoolAllocator<Orvane::PrefabPool>{}, prefab);
    // With preloading off the count is dropped: a row asking for 20 gives a pool with a preload
    // amount of 0.
    pool->preloadAmount = preload_ ? preloadCount : 0;
    pool->preloadTime = preload_;
    pool->preloadFrames = 1;
    pool->preloadDelay = 0.0f;
    pool->limitInstances = false;
    pool->limitFIFO = true;
    pool->cullDespawned = false;
    // The new pool has no holder yet, so this only sets the flag; PrefabPool applies it when
    // inspectorInstanceConstructor makes the holder.
    pool->dontDestroyOnLoad(true);
    pool->logMessages = false;
    Orvane::PoolManager::groups().common().CreatePool(pool);
}

engine::Transform* PoolMaster::SpawnItem(PoolType m_type, engine::Vector3 pos,
                                         engine::Vector3 rotate) {
    if (m_type == PoolType::Null) {
        return nullptr;
    }
    Orvane::PoolGroup& group = Orvane::PoolManager::groups().common();
    // Member names need no copy; numbers without a member are named by their digits. The
    // kinds of the table are found by number (beside m_PoolList, as written with it).
    KnownKind* kind = Known(m_type);
    std::string_view name;
    std::string numberName;
    engine::Transform* prefab = nullptr;
    if (kind != nullptr) {
        // An empty slot gives null, which sends the spawn on to the search by name.
        prefab = kind->prefab.get();
    }
    if (kind == nullptr || prefab == nullptr) {
        name = PoolTypeMemberName(m_type);
        if (name.empty()) {
            numberName = PoolTypeName(m_type);
            name = numberName;
        }
        // An entry that yields no template leaves prefab null, so the branch that makes a pool
        // runs again and insert_or_assign replaces the entry.
        if (auto known = m_PoolList.find(name); known != m_PoolList.end()) {
            prefab = known->second.get();
        }
    }
    engine::Transform* inst = nullptr;
    if (prefab != nullptr) {
        // The group's own search finds the pool, so a pool whose template is gone is still
        // reported on the way.
        inst = group.Spawn(*prefab);
        if (inst != nullptr) {
            // Runs only when the template was already on record. The instance that comes with a
            // newly made pool gets everySpawn alone.
            if (const KindHooks* hooks = HooksOf(m_type); hooks && hooks->knownSpawn) {
                hooks->knownSpawn(*inst);
            }
        }
    } else {
        if (engine::Debug::enabled()) // the line is made only to be written
            engine::Debug::Log("对象池新生成：" + std::string(name));
        engine::Transform* tmpl = LoadTemplate(name);
        if (tmpl != nullptr) {
            CreatePool(*tmpl, 1);
            m_PoolList.insert_or_assign(engine::detail::PoolString(name),
                                        engine::Ref<engine::Transform>(*tmpl));
            Remember(m_type, *tmpl);
            inst = group.Spawn(*tmpl);
        }
    }
    if (inst == nullptr) {
        return nullptr;
    }
    // Runs on both paths, and before the placing below, so a position or rotation set by the hook
    // is overwritten by the caller's values.
    if (const KindHooks* hooks = HooksOf(m_type); hooks && hooks->everySpawn) {
        hooks->everySpawn(*inst);
    }
    inst->SetPosition(pos);
    inst->SetEulerAngles(rotate);
    return inst;
}

void PoolMaster::DespawnItem(engine::Transform* m_item) {
    // An inactive object, or one under an inactive parent, is left alone, so despawning the same
    // item twice does nothing the second time.
    if (m_item == nullptr || !m_item->gameObject().activeInHierarchy()) {
        return;
    }
    // The component stays on the instance, switched off, for its next use. SetFollowTarget
    // switches it on again instead of adding a second one.
    if (auto* follow = m_item->gameObject().GetComponent<FollowTarget>()) {
        follow->SetEnabled(false);
    }
    // Done before the object goes back, since a tween still running could go on changing it while
    // idle or after its next spawn.
    engine::Tweens::Kill(*m_item, false);
    Orvane::PoolManager::groups().common().Despawn(m_item);
}

// Only instances are returned. The recorded templates stay, so the next spawn of a known kind
// needs no new pool.
void PoolMaster::PoolClear() {
    Orvane::PoolManager::groups().common().DespawnAll();
}

void PoolMaster::SetFollowTarget(engine::Transform* m_item, engine::Transform* target,
                                 bool isFollewRotate) {
    if (m_item == nullptr) {
        return;
    }
    FollowTarget* follow = m_item->gameObject().GetComponent<FollowTarget>();
    if (follow == nullptr) {
        follow = &m_item->gameObject().AddComponent<FollowTarget>();
    } else {
        follow->SetEnabled(true);
    }
    follow->SetTarget(target, isFollewRotate);
}
