#pragma once

#include "engine/Object.h"

namespace engine {
class SkeletonAnimation;
}

// The egg-laying effect of a hen: loops "chufa"; the first time it completes, a dragon egg is
// placed where the effect stands and the effect goes back to its pool.
class M_GamePlay;

class DragonBearManager : public engine::Component {
public:
    // The board the egg is laid on, given by the hen's effects when they spawn it.
    engine::Ref<M_GamePlay> m_gamePlay;
    engine::Ref<engine::SkeletonAnimation> m_animation; // its own skeleton when not set
    // Called by the pool on every spawn.
    void InitBearEffect();

private:
    void LayEgg();
    bool bound_ = false;
    bool armed_ = false;
};
