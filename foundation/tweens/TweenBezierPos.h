#pragma once

#include "engine/Math.h"
#include "foundation/tweens/Tween.h"

namespace CommonCode {

// Moves the object's world position along a cubic Bezier curve (no curve, t unclamped).
class TweenBezierPos : public Tween {
public:
    engine::Vector3 mStartPos{};
    engine::Vector3 mEndPos{};
    engine::Vector3 p1{};
    engine::Vector3 p2{};
    float duration = 0.0f; // kept for data; the pass length is _duration
    engine::Ref<engine::Transform> _trans;

    void SetBezierDuration(float d);
    void copyTo(Tween& rawTarget) override;

    static engine::Vector3 Bezier(float t, engine::Vector3 a, engine::Vector3 b, engine::Vector3 c,
                                  engine::Vector3 d);

protected:
    void onAwake() override;
    void onUpdate() override;
};

} // namespace CommonCode
