#pragma once
// Example components of the pool library: one scripted scenario per kind of pool, writing the
// library's log lines as they go. Nothing in the game uses them; they do something only when
// put on a scene object (a test does).
//
//   ItemExample      ObjectPool<Item> in the common group, typed spawns with a position
//   PrefabExample    PrefabPool of `prefab` in the common group (and a culling test)
//   WarGroupExample  PrefabPool of `prefab` in its own group "WarPoolGroup"
//   ClassExample     ScriptableObjectPool<UnitData> in the common group, a culling test
//   TestPrefabEvent  on a template: logs the pool's messages to its instances
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "foundation/pools/IPoolItem.h"
#include "foundation/pools/ObjectPool.h"
#include "foundation/pools/PoolGroup.h"
#include "foundation/pools/PrefabPool.h"
#include "foundation/pools/ScriptableObjectPool.h"

namespace PoolManagerExampleFiles {

class Item : public Orvane::IPoolItem {
public:
    static std::int32_t ID;
    Item() : id(ID++) {}

    std::int32_t id;
    engine::Vector3 pos;

    const std::string& PName() const override { return pname_; }
    void PName(const std::string& name) override { pname_ = name; }
    void PDestruct() override;
    void POnSpawned(Orvane::AbstractObjectPool& pool) override;
    void POnDespawned(Orvane::AbstractObjectPool& pool) override;
    void PSetActive(bool active) override;
    void PSetArg(Orvane::PoolArgs args) override;
    std::string ToString() const;

private:
    std::string pname_;
};

// A data asset.
class UnitData {
public:
    static std::int32_t ID;
    UnitData() : id(ID++) {}
    std::int32_t id;
    std::string name = "UnitData";
    std::string ToString() const { return "[UnitData] id=" + std::to_string(id); }
};

// What every example shows and refreshes each frame from its pool.
class ExampleBase : public engine::Component {
public:
    int count = 0;     // the pool's total
    int spawned = 0;   // handed out
    int despawned = 0; // idle
    std::string status;
    std::string current;

protected:
    template <class Pool> void Refresh(const Pool* pool) {
        if (!pool) return;
        count = pool->totalCount();
        spawned = pool->spawnedCount();
        despawned = pool->despawnedCount();
    }
};

class ItemExample : public ExampleBase {
public:
    std::vector<std::shared_ptr<Item>> list;
    void Start() override;
    void Update() override { Refresh(pool_.get()); }

private:
    engine::Routine CacheTest();
    std::shared_ptr<Orvane::ObjectPool<Item>> pool_;
};

class PrefabExample : public ExampleBase {
public:
    engine::Transform* prefab = nullptr; // editor data
    std::vector<engine::Ref<engine::Transform>> list;
    void Start() override;
    void Update() override { Refresh(pool_.get()); }
    // The same scenario with a capped, culled pool; not started by the component.
    engine::Routine CullingTest();

private:
    engine::Routine Scenario(bool culling);
    std::shared_ptr<Orvane::PrefabPool> pool_;
};

class ClassExample : public ExampleBase {
public:
    std::vector<std::shared_ptr<UnitData>> list;
    void Start() override;
    void Update() override { Refresh(pool_.get()); }
    // Not started by the component.
    engine::Routine CacheTest();
    engine::Routine LimitTest();

private:
    engine::Routine CullingTest();
    engine::Routine Scenario(const char* what);
    std::shared_ptr<Orvane::ScriptableObjectPool<UnitData>> pool_;
};

} // namespace PoolManagerExampleFiles

// The two examples outside the namespace, as the library ships them.
class WarGroupExample : public PoolManagerExampleFiles::ExampleBase {
public:
    engine::Transform* prefab = nullptr; // editor data
    std::vector<engine::Ref<engine::Transform>> list;
    void Start() override;
    void Update() override { Refresh(pool_.get()); }
    // Stops the scenario and destroys the group; the component then holds no group.
    void DestoryGroup();
    Orvane::PoolGroup* group() const { return group_.get(); }

private:
    engine::Routine CacheTest();
    std::shared_ptr<Orvane::PoolGroup> group_;
    std::shared_ptr<Orvane::PrefabPool> pool_;
};

// On a template: the pool's messages to its instances, as log lines.
class TestPrefabEvent : public engine::Component {
public:
    void Awake() override;
};
