#pragma once

#include "foundation/tweens/TweenTransformBase.h"

// Tweens the local Euler angle z along keyframes (angle, time).
class TweenRot_Frame : public CommonCode::TweenFrames<TweenRot_Frame, engine::Vector2> {
public:
    engine::Vector3 _oriAngle{};
    engine::Vector3 resAngle{0, 0, 0};

protected:
    void RememberStart(const engine::Transform& t) override;
    void onUpdate() override;
};
