/*
 * Supplies the position kind of from/to tween, remembering the local position at start as the base
 * for relative moves.
 */
#pragma once

#include "foundation/tweens/TweenTransformBase.h"

namespace CommonCode {

// Tweens the local position.
class TweenPos : public TweenFromTo<TweenPos> {
public:
    engine::Vector3 _oriPos{};

protected:
    void RememberStart(const engine::Transform& t) override { _oriPos = t.localPosition; }
    void onUpdate() override;
};

} // namespace CommonCode
