#pragma once

#include "foundation/tweens/TweenTransformBase.h"

namespace CommonCode {

// Tweens the local Euler angles.
class TweenRot : public TweenFromTo<TweenRot> {
public:
    engine::Vector3 _oriRot{};

protected:
    void RememberStart(const engine::Transform& t) override { _oriRot = t.localEulerAngles; }
    void onUpdate() override;
};

} // namespace CommonCode
