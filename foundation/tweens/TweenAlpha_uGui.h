#pragma once

#include "foundation/tweens/Tween.h"

namespace engine {
class CanvasGroup;
}

namespace CommonCode {

// Tweens the alpha of the object's canvas group.
class TweenAlpha_uGui : public Tween {
public:
    float _from = 1.0f;
    float _to = 1.0f;
    float _dis = 0.0f;
    engine::Ref<engine::CanvasGroup> _canvas;

    void Start() override;

protected:
    void onAwake() override;
    void onUpdate() override;
};

} // namespace CommonCode
