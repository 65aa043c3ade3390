#pragma once

#include "foundation/tweens/TweenTransformBase.h"

namespace CommonCode {

// Tweens the local scale (relative: a product with the initial scale).
class TweenScale : public TweenFromTo<TweenScale> {
public:
    engine::Vector3 _oriScale{};

    TweenScale() : TweenFromTo(engine::Vector3(1, 1, 1)) {}

protected:
    void RememberStart(const engine::Transform& t) override { _oriScale = t.localScale; }
    void onUpdate() override;
};

} // namespace CommonCode
