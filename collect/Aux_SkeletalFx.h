#pragma once

#include "engine/Object.h"

namespace engine {
class SkeletonAnimation;
}

// A skeletal effect destroyed when any animation completes.
class Aux_SkeletalFx : public engine::Component {
public:
    engine::Ref<engine::SkeletonAnimation> _ani; // its own skeleton when not set
    void Start() override;
};
