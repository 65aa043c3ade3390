#pragma once

#include "engine/Object.h"

namespace engine {
class SkeletonAnimation;
}

// The box bomb's effect: idles, then plays its out animation and goes when that ends.
class BombEffectManager : public engine::Component {
public:
    engine::Ref<engine::SkeletonAnimation> m_Anim;
    void Start() override;
    void BombOut();

private:
    bool out_ = false;
};
