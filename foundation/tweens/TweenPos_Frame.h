#pragma once

#include "foundation/tweens/TweenTransformBase.h"

// Tweens the local position x and y along keyframes (x, y, time).
class TweenPos_Frame : public CommonCode::TweenFrames<TweenPos_Frame, engine::Vector3> {
public:
    engine::Vector3 _oriPos{};
    engine::Vector3 resPos{0, 0, 0};

protected:
    void RememberStart(const engine::Transform& t) override;
    void onUpdate() override;
};
