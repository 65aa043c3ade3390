#pragma once

#include "engine/Object.h"

namespace engine {
class SkeletonAnimation;
}

// The dragon egg's hatch effect, destroyed when any animation completes.
class DragonEggEffect : public engine::Component {
public:
    engine::Ref<engine::SkeletonAnimation> m_Aniamtion;
    void Start() override;
};
