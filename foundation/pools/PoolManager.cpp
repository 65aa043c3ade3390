#include "foundation/pools/PoolManager.h"

#include "engine/Engine.h"

namespace Orvane {

PoolGroupDict& PoolManager::groups() {
    static PoolGroupDict dict;
    static const bool hooked = [] {
        // An engine reset removes every instance and holder: forget the groups with them.
        engine::Engine::OnReset("Orvane.PoolManager", [] {
            dict = PoolGroupDict();
            _instance = {};
        });
        return true;
    }();
    (void)hooked;
    return dict;
}

PoolManager& PoolManager::Instance() {
    if (_instance) {
        return *_instance;
    }
    engine::GameObject* host = engine::GameObject::Find("GameManager");
    if (host == nullptr) {
        host = &engine::GameObject::Create("PoolManager");
    }
    PoolManager& manager = host->AddComponent<PoolManager>();
    // Awake made it the instance (or, with another alive, destroyed it).
    if (!_instance) {
        _instance = engine::Ref<PoolManager>(manager);
    }
    return *_instance;
}

void PoolManager::Awake() {
    if (_instance && _instance.get() != this) {
        engine::Destroy(*this);
        return;
    }
    _instance = engine::Ref<PoolManager>(*this);
    engine::DontDestroyOnLoad(gameObject());
}

void PoolManager::OnDestroy() {
    if (_instance.get() == this) {
        _instance = {};
    }
}

void PoolManager::ResetForTests() {
    groups().DestroyAll();
    _instance = {};
}

} // namespace Orvane
