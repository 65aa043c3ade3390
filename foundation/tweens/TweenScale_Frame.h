#pragma once

#include "foundation/tweens/TweenTransformBase.h"

// Tweens the local scale x and y along keyframes (x, y, time).
class TweenScale_Frame : public CommonCode::TweenFrames<TweenScale_Frame, engine::Vector3> {
public:
    engine::Vector3 _oriScale{};
    engine::Vector3 resScale{1, 1, 1};

protected:
    void RememberStart(const engine::Transform& t) override { _oriScale = t.localScale; }
    void onUpdate() override;
};
