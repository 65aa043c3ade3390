/*
 * Adds a completion listener in Start that hands the object's transform back to PoolMaster.
 */
#include "collect/AnimationEffect_Pool.h"

#include "collect/SkeletonPlay.h"
#include "foundation/pools/PoolMaster.h"

void AnimationEffect_Pool::Start() {
    OnAnyComplete(_animation.get(), *this, [](engine::Component& c) {
        PoolMaster::GetInstance().DespawnItem(&c.transform());
    });
}
