/*
 * Fits the general object pool to scene objects: an instance is a copy of the template, placed
 * under a holder object once there is one. Naming, switching on and off, and destruction all go
 * through the instance's game object. Spawn events and arguments reach it as broadcast messages
 * sent by Notify, which shows the sending pool and the arguments in two static fields during
 * delivery.
 */
#include "foundation/pools/PrefabPool.h"

#include "engine/Object.h"

namespace Orvane {

std::string PoolHandleTraits<engine::Transform>::Text(const Handle& h) {
    if (!h) {
        return "null";
    }
    return std::string(h->gameObject().name);
}

namespace {
template <class Text> void EraseClones(Text& name) {
    static constexpr std::string_view kClone = "(Clone)";
    // Searches again after each cut, so repeated marks all go: "Fx(Clone)(Clone)" becomes "Fx".
    for (size_t pos = name.find(kClone); pos != Text::npos; pos = name.find(kClone)) {
        name.erase(pos, kClone.size());
    }
}
} // namespace

std::string StripClone(std::string name) {
    EraseClones(name);
    return name;
}

PrefabPool::PrefabPool(engine::Transform& prefabTransform) : prefab(prefabTransform) {}

engine::GameObject* PrefabPool::prefabGO() {
    // Looked up once and kept. The result is null when there is neither a kept object nor a live
    // prefab.
    if (!_prefabGO && prefab) {
        _prefabGO = engine::Ref<engine::GameObject>(prefab->gameObject());
    }
    return _prefabGO.get();
}

void PrefabPool::dontDestroyOnLoad(bool value) {
    _dontDestroyOnLoad = value;
    // Passing false only clears the flag; a holder already marked persistent stays so.
    if (value && parent) {
        engine::DontDestroyOnLoad(parent->gameObject());
    }
}

void PrefabPool::SelfDestruct() {
    // The base goes first, while the holder its instances live under still exists.
    ObjectPool<engine::Transform>::SelfDestruct();
    if (parent) {
        engine::Destroy(parent->gameObject());
    }
    parent = {};
}

void PrefabPool::inspectorInstanceConstructor() {
    ObjectPool<engine::Transform>::inspectorInstanceConstructor();
    // Dropping the kept object makes prefabGO read prefab again, so a template assigned since is
    // picked up.
    _prefabGO = {};
    engine::GameObject* tmpl = prefabGO();
    // A holder that exists is kept on a repeated call. For the template "Score_Show" the new one
    // is named "Score_ShowPool".
    if (!parent && tmpl) {
        // Built in a pooled name: a pool's holder is made at its kind's first spawn, in play.
        engine::ObjectName holderName = tmpl->name;
        EraseClones(holderName);
        holderName += "Pool";
        engine::GameObject& holder = engine::GameObject::Create(holderName.view());
        parent = engine::Ref<engine::Transform>(holder.transform());
    }
    if (_dontDestroyOnLoad && parent) {
        engine::DontDestroyOnLoad(parent->gameObject());
    }
}

void PrefabPool::ItemDestruct(const Handle& inst) {
    if (inst) {
        engine::Destroy(inst->gameObject());
    }
}

void PrefabPool::Notify(const Handle& inst, std::string_view message, PoolArgs args) {
    if (!inst) {
        return;
    }
    // Receivers read the pool and the arguments while the message is delivered.
    PrefabPool* const outerPool = messagePool;
    // A receiver may itself spawn or despawn and so send a nested message. Putting the outer
    // values back lets the remaining receivers of this message read their own pool and arguments.
    const PoolArgs outerArgs = messageArgs;
    messagePool = this;
    messageArgs = args;
    engine::MessageArg arg;
    if (parent) {
        arg = engine::MessageArg(&parent->gameObject());
    }
    inst->gameObject().BroadcastMessage(message, arg);
    messagePool = outerPool;
    messageArgs = outerArgs;
}

void PrefabPool::ItemOnSpawned(const Handle& inst) {
    Notify(inst, "OnSpawned", {});
}

void PrefabPool::ItemOnDespawned(const Handle& inst) {
    Notify(inst, "OnDespawned", {});
}

void PrefabPool::ItemSetActive(const Handle& inst, bool value) {
    if (inst) {
        inst->gameObject().SetActive(value);
    }
}

void PrefabPool::ItemSetArg(const Handle& inst, PoolArgs args) {
    Notify(inst, "SetArg", args);
}

void PrefabPool::nameInstance(const Handle& inst) {
    if (inst) {
        engine::ObjectName& name = inst->gameObject().name;
        // The marks go before the number is added: with a total count of 0, "Score_Show(Clone)"
        // becomes "Score_Show001".
        EraseClones(name);
        name += PoolNumber(totalCount() + 1);
    }
}

PrefabPool::Handle PrefabPool::Instantiate(PoolArgs args) {
    engine::GameObject* tmpl = prefabGO();
    if (!tmpl) {
        engine::Debug::LogError("[对象池] " + name() + " : PrefabPool.prefab is null");
        return {};
    }
    engine::GameObject& copy =
        parent ? engine::Instantiate(*tmpl, parent.get()) : engine::Instantiate(*tmpl);
    Handle inst(copy.transform());
    // A new copy gets its arguments before the handle is returned.
    ItemSetArg(inst, args);
    return inst;
}

} // namespace Orvane
