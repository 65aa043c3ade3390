#pragma once

#include "engine/Object.h"

namespace engine {
class SkeletonAnimation;
}

// The flying macaroon: its skin by colour.
class FlyMacaroonEffect : public engine::Component {
public:
    engine::Ref<engine::SkeletonAnimation> beanAnim;
    void SetColor(int colorID);
};
