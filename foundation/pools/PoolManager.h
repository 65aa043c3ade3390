#pragma once

#include "engine/Object.h"
#include "foundation/pools/PoolGroupDict.h"

namespace Orvane {

// The persistent component that runs every timed routine of the pools.
class PoolManager : public engine::Component {
public:
    static PoolGroupDict& groups();
    static PoolManager& Instance();
    // Forgets the component and every group (tests tear the engine down between cases).
    static void ResetForTests();

    void Awake() override;
    void OnDestroy() override;

private:
    inline static engine::Ref<PoolManager> _instance;
};

} // namespace Orvane
