#include "collect/SelfKillEffect.h"

#include "foundation/pools/PoolMaster.h"

void SelfKillEffect::OnEnable() {
    engine::Ref<engine::Transform> self(&transform());
    timer_ = engine::Tweens::DelayedCall(delayTime, [self] {
        if (engine::Transform* t = self.get()) PoolMaster::GetInstance().DespawnItem(t);
    });
}

void SelfKillEffect::OnDisable() {
    // A copy handed out again schedules afresh; the old timer must not cut the new use short.
    timer_.Kill();
}
