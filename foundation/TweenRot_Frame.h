#pragma once

#include <memory>
#include <vector>

#include "engine/Math.h"
#include "foundation/Tween.h"

// Tweens the local Euler angle z along keyframes (angle, time).
class TweenRot_Frame : public CommonCode::Tween {
public:
    bool _isRelative = true;
    // Shared with copies.
    std::shared_ptr<std::vector<engine::Vector2>> _frames =
        std::make_shared<std::vector<engine::Vector2>>();
    engine::Ref<engine::Transform> _trans;
    engine::Vector3 _oriAngle{};
    int _maxFrame = 0;
    std::vector<float> _framePercent;
    engine::Vector3 resAngle{0, 0, 0};

    // Fewer than 2 frames: logs "need at least 2 frame" and stays still.
    void Start() override;
    void copyTo(CommonCode::Tween& rawTarget) override;

protected:
    void onAwake() override;
    void onUpdate() override;

private:
    bool ready_ = false;
};
