/*
 * Interpolates an object's local Euler angles from _from to _to, using a difference fixed in Start
 * and, when relative, adding the angles found there.
 */
#pragma once

#include "engine/Math.h"
#include "foundation/Tween.h"

namespace CommonCode {

// Tweens the local Euler angles.
class TweenRot : public Tween {
public:
    engine::Vector3 _from{};
    engine::Vector3 _to{};
    bool _isRelative = true;
    engine::Vector3 _dis{};
    engine::Ref<engine::Transform> _trans;
    engine::Vector3 _oriRot{};

    void Start() override;
    void copyTo(Tween& rawTarget) override;

protected:
    void onAwake() override;
    void onUpdate() override;
};

} // namespace CommonCode
