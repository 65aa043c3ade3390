#pragma once

#include "engine/Object.h"

namespace engine {
class SkeletonAnimation;
}

// A pooled skeletal effect: back to the pool when any animation completes.
class AnimationEffect_Pool : public engine::Component {
public:
    engine::Ref<engine::SkeletonAnimation> _animation;
    void Start() override;
};
