#pragma once
// A lightning bolt of its own skeleton: it converts its target cell at its "launch" event
// and goes when its animation ends. (Templates may carry it instead of the general effect.)

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class SkeletonAnimation;
}

class LightManager : public engine::Component {
public:
    engine::Ref<engine::SkeletonAnimation> m_animation;
    engine::Vector2 m_LightingTargetPos{0, 0};
    int index = 0;

    void Start() override;
    void setAnimation(int n, engine::Vector2 m_targetPos) { setAnimation(n, m_targetPos, false); }
    void setAnimation(int n, engine::Vector2 m_targetPos, bool isHarvest);

private:
    void Bind();
    bool bound_ = false;
};
