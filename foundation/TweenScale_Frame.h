#pragma once

#include <memory>
#include <vector>

#include "engine/Math.h"
#include "foundation/Tween.h"

// Tweens the local scale x and y along keyframes (x, y, time).
class TweenScale_Frame : public CommonCode::Tween {
public:
    bool _isRelative = true;
    // Shared with copies.
    std::shared_ptr<std::vector<engine::Vector3>> _frames =
        std::make_shared<std::vector<engine::Vector3>>();
    engine::Ref<engine::Transform> _trans;
    engine::Vector3 _oriScale{};
    int _maxFrame = 0;
    std::vector<float> _framePercent;
    engine::Vector3 resScale{1, 1, 1};

    // Fewer than 2 frames: logs "need at least 2 frame" and stays still.
    void Start() override;
    void copyTo(CommonCode::Tween& rawTarget) override;

protected:
    void onAwake() override;
    void onUpdate() override;

private:
    bool ready_ = false;
};
