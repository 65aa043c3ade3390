#pragma once

// The game's one entry point to pooling, on the hidden persistent object "PoolMater".
// Callers name a kind (PoolType); the template of kind X is "LevelRes/Effects/" + X's name.
// All pools are template pools of the group "CommonPoolGroup".

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "foundation/pools/PoolKeys.h"
#include "foundation/pools/PoolType.h"

class PoolMaster : public engine::Component {
public:
    static PoolMaster& GetInstance();
    // True once the pool master exists (it is made on first GetInstance).
    static bool Exists();

    // The instance's transform, placed at pos/rotate; none for Null or a kind without template.
    engine::Transform* SpawnItem(PoolType m_type, engine::Vector3 pos, engine::Vector3 rotate);
    void DespawnItem(engine::Transform* m_item);
    void PoolClear();
    void SetFollowTarget(engine::Transform* m_item, engine::Transform* target, bool isFollewRotate);
    void PreLoadPool(PoolType m_type, int count);
    void CreatePool(engine::Transform& prefab, int preloadCount);

    Orvane::ByName<engine::Ref<engine::Transform>> m_PoolList;

    // The kinds preloaded at creation, in order, with their counts.
    struct PreloadRow {
        PoolType type;
        int count;
    };
    static const std::vector<PreloadRow>& PreloadTable();

    // Whether new pools fill with their preload counts of idle instances over their first
    // frames (on by default). That only spreads the making of effects over the first frames,
    // so that a window does not stall at the first blasts; headless level runs draw nothing and
    // turn it off, and a pool then makes an instance when one is first asked for. The effects
    // play no part in a game: the games are the same either way.
    static void SetPreload(bool on) { preload_ = on; }
    static bool Preloads() { return preload_; }

    // What the module that owns a pooled kind adds to it: the template it builds (every other
    // kind gets a plain sprite), what an instance spawned from the kind's known pool needs,
    // and what every spawned instance needs. Each hook may be empty. Modules register their
    // kinds from a static initialiser in their own source file, before any pool master
    // exists; a kind registered twice keeps the second.
    struct KindHooks {
        std::function<void(engine::GameObject&)> build;
        std::function<void(engine::Transform&)> knownSpawn;
        std::function<void(engine::Transform&)> everySpawn;
    };
    static bool RegisterKind(PoolType type, KindHooks hooks);

    // Registers the built-in stand-in template of every kind under "LevelRes/Effects/".
    static void RegisterEffectTemplates();

    void Awake() override;
    void OnDestroy() override;

private:
    // Each kind's template by kind number, kept beside m_PoolList (written with it), so that a
    // spawn of a known kind does not look its name up.
    struct KnownKind {
        engine::Ref<engine::Transform> prefab;
    };
    static constexpr int kKindSlots = 262; // kind numbers 0..261
    KnownKind* Known(PoolType m_type);
    void Remember(PoolType m_type, engine::Transform& prefab);
    std::array<KnownKind, kKindSlots> known_{};

    static const KindHooks* HooksOf(PoolType m_type);
    static engine::Transform* LoadTemplate(std::string_view name);
    inline static engine::Ref<PoolMaster> instance;
    inline static bool preload_ = true;
};
