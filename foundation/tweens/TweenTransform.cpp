// Transform tweens: position, rotation, scale and the Bezier move.
#include "foundation/tweens/TweenBezierPos.h"
#include "foundation/tweens/TweenPos.h"
#include "foundation/tweens/TweenRot.h"
#include "foundation/tweens/TweenScale.h"

namespace CommonCode {

// The start step, the cached transform and copyTo are shared (TweenTransformBase.h).

void TweenPos::onUpdate() {
    if (_trans && _started) {
        // When relative, a start x of 10 with _from 0, _to 5 and a curve value of 0.5 gives 12.5.
        _trans->localPosition = Added(_oriPos);
    }
}

void TweenRot::onUpdate() {
    if (_trans && _started) {
        _trans->localEulerAngles = Added(_oriRot);
    }
}

void TweenScale::onUpdate() {
    if (!_trans || !_started) {
        return;
    }
    // Added() does not fit here, because a relative scale is a product and not a sum.
    const engine::Vector3 v = _from + _dis * curvePercent();
    if (_isRelative) {
        _trans->localScale =
            engine::Vector3(_oriScale.x * v.x, _oriScale.y * v.y, _oriScale.z * v.z);
    } else {
        _trans->localScale = v;
    }
}

// ---- TweenBezierPos -----------------------------------------------------------------------------

engine::Vector3 TweenBezierPos::Bezier(float t, engine::Vector3 a, engine::Vector3 b,
                                       engine::Vector3 c, engine::Vector3 d) {
    const float u = 1.0f - t;
    // The four weights sum to 1; at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
    return a * (u * u * u) + b * (3.0f * u * u * t) + c * (3.0f * u * t * t) + d * (t * t * t);
}

void TweenBezierPos::onAwake() {
    // Runs from Init, so it overrides both the configured setting and the one a copy received.
    _useTimeScale = true;
    _trans = &transform();
}

void TweenBezierPos::SetBezierDuration(float d) {
    _duration = d;
    // Keeps the cached inverse in step with the new length, so d must not be zero. The clock is
    // untouched, so a call in mid-flight shifts the current t.
    _mulFactor = 1.0f / d;
}

void TweenBezierPos::onUpdate() {
    if (!_trans) {
        return;
    }
    // Bypasses curvePercent, so progress is linear in time.
    const float t = _timeStamp * _mulFactor;
    _trans->SetPosition(Bezier(t, mStartPos, p1, p2, mEndPos));
}

void TweenBezierPos::copyTo(Tween& rawTarget) {
    // The base copy also runs the target's Init, which caches the target's own transform; the
    // points follow after it.
    auto* target = CopyBaseInto<TweenBezierPos>(rawTarget);
    if (target == nullptr) {
        return;
    }
    target->mStartPos = mStartPos;
    target->mEndPos = mEndPos;
    target->p1 = p1;
    target->p2 = p2;
}

} // namespace CommonCode
