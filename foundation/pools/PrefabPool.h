#pragma once

#include <string>
#include <string_view>

#include "engine/Object.h"
#include "foundation/pools/ObjectPool.h"

namespace Orvane {

template <> struct PoolHandleTraits<engine::Transform> {
    using Handle = engine::Ref<engine::Transform>;
    static bool Alive(const Handle& h) { return static_cast<bool>(h); }
    static std::string Text(const Handle& h);
};

// A pool of scene-object instances of one template. Instances live under a holder object
// named after the template + "Pool", are numbered (Score_Show001, ...) and learn of spawns
// and despawns through the messages "OnSpawned", "OnDespawned" and "SetArg" (sent to the
// instance and its children). A message carries the holder object; while it is delivered,
// messagePool names the sending pool and messageArgs the spawn arguments.
class PrefabPool : public ObjectPool<engine::Transform> {
public:
    PrefabPool() = default;
    explicit PrefabPool(engine::Transform& prefabTransform);

    engine::Ref<engine::Transform> parent;
    engine::Ref<engine::Transform> prefab;

    engine::GameObject* prefabGO();
    bool dontDestroyOnLoad() const { return _dontDestroyOnLoad; }
    void dontDestroyOnLoad(bool value);

    void SelfDestruct() override;
    void inspectorInstanceConstructor() override;
    void ItemOnSpawned(const Handle& inst) override;

    inline static PrefabPool* messagePool = nullptr;
    inline static PoolArgs messageArgs{};

protected:
    void ItemDestruct(const Handle& inst) override;
    void ItemOnDespawned(const Handle& inst) override;
    void ItemSetActive(const Handle& inst, bool value) override;
    void ItemSetArg(const Handle& inst, PoolArgs args) override;
    void nameInstance(const Handle& inst) override;
    Handle Instantiate(PoolArgs args) override;

private:
    void Notify(const Handle& inst, std::string_view message, PoolArgs args);
    engine::Ref<engine::GameObject> _prefabGO;
    bool _dontDestroyOnLoad = false;
};

// Removes every "(Clone)" from a name.
std::string StripClone(std::string name);

} // namespace Orvane
