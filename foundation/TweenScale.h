#pragma once

#include "engine/Math.h"
#include "foundation/Tween.h"

namespace CommonCode {

// Tweens the local scale (relative: a product with the initial scale).
class TweenScale : public Tween {
public:
    engine::Vector3 _from{1, 1, 1};
    engine::Vector3 _to{1, 1, 1};
    bool _isRelative = true;
    engine::Vector3 _dis{};
    engine::Ref<engine::Transform> _trans;
    engine::Vector3 _oriScale{};

    void Start() override;
    void copyTo(Tween& rawTarget) override;

protected:
    void onAwake() override;
    void onUpdate() override;
};

} // namespace CommonCode
