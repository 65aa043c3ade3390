#pragma once
// Stand-in of the dragon view: only what the board item calls. The level mechanics replace it.

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Skeleton.h"

class DragonManager : public engine::Component {
public:
    // The egg-break effect at a position (no effect in this stand-in).
    void EggBreak(engine::Vector3 position) {}
    // The dragon flies to its goal: its collect animation "baoza_2" once.
    void DragonCollect() {
        auto* sk = GetComponent<engine::SkeletonAnimation>();
        if (sk && sk->valid() && sk->skeletonData->FindAnimation("baoza_2"))
            sk->state().SetAnimation(0, "baoza_2", false);
    }
};
