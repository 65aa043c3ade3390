#pragma once

#include <vector>

#include "engine/Math.h"
#include "foundation/tweens/Tween.h"

namespace engine {
class Graphic;
}

namespace CommonCode {

// Tweens the colour of every active graphic on the object and below it.
class TweenColor_uGui : public Tween {
public:
    engine::Color _from{1, 1, 1, 1};
    engine::Color _to{1, 1, 1, 1};
    engine::Color _dis{0, 0, 0, 0};
    std::vector<engine::Ref<engine::Graphic>> _compList;

    engine::Color rwFrom() const { return _from; }
    void rwFrom(engine::Color c) { _from = c; }
    engine::Color rwTo() const { return _to; }
    void rwTo(engine::Color c) { _to = c; }

    void Start() override;

protected:
    void onAwake() override;
    void onUpdate() override;
};

} // namespace CommonCode
