// Transform tweens: position, rotation, scale and the Bezier move.
#include "foundation/TweenBezierPos.h"
#include "foundation/TweenPos.h"
#include "foundation/TweenRot.h"
#include "foundation/TweenScale.h"

namespace CommonCode {

// ---- TweenPos ---------------------------------------------------------------------------------

void TweenPos::onAwake() {
    _trans = &transform();
}

void TweenPos::Start() {
    // Fixed here once, so a later change to _to has no effect until Start runs again, while
    // onUpdate reads _from afresh.
    _dis = _to - _from;
    if (_trans) {
        _oriPos = _trans->localPosition;
    }
    // Applies the current value right away; _dis and _oriPos must be set first because onUpdate
    // reads both.
    if (_preUpdate) {
        onUpdate();
    }
}

void TweenPos::onUpdate() {
    if (!_trans) {
        return;
    }
    // With an initial x of 100, _from 10 and _to 30, half way gives 100 + 10 + 10 = 120 when
    // relative and 20 when not.
    const engine::Vector3 base = _isRelative ? _oriPos + _from : _from;
    _trans->localPosition = base + _dis * curvePercent();
}

void TweenPos::copyTo(Tween& rawTarget) {
    auto* target = dynamic_cast<TweenPos*>(&rawTarget);
    if (target == nullptr) {
        return;
    }
    // Comes after the type check, so a target of another type is left wholly unchanged.
    Tween::copyTo(rawTarget);
    target->_from = _from;
    target->_to = _to;
    target->_isRelative = _isRelative;
}

// ---- TweenRot ---------------------------------------------------------------------------------

void TweenRot::onAwake() {
    _trans = &transform();
}

void TweenRot::Start() {
    _dis = _to - _from;
    if (_trans) {
        _oriRot = _trans->localEulerAngles;
    }
    if (_preUpdate) {
        onUpdate();
    }
}

void TweenRot::onUpdate() {
    if (!_trans) {
        return;
    }
    const engine::Vector3 base = _isRelative ? _oriRot + _from : _from;
    // Angles are blended per axis with no turn to the shorter way: _from 0 and _to 350 sweeps
    // through 350, not back by 10.
    _trans->localEulerAngles = base + _dis * curvePercent();
}

void TweenRot::copyTo(Tween& rawTarget) {
    auto* target = dynamic_cast<TweenRot*>(&rawTarget);
    if (target == nullptr) {
        return;
    }
    Tween::copyTo(rawTarget);
    target->_from = _from;
    target->_to = _to;
    target->_isRelative = _isRelative;
}

// ---- TweenScale -------------------------------------------------------------------------------

void TweenScale::onAwake() {
    _trans = &transform();
}

void TweenScale::Start() {
    _dis = _to - _from;
    if (_trans) {
        _oriScale = _trans->localScale;
    }
    if (_preUpdate) {
        onUpdate();
    }
}

void TweenScale::onUpdate() {
    if (!_trans) {
        return;
    }
    // The factor is interpolated first, then multiplied in per axis: an initial 2 with _from 1 and
    // _to 1.5 is 2 * 1.25 = 2.5 half way.
    const engine::Vector3 v = _from + _dis * curvePercent();
    if (_isRelative) {
        _trans->localScale =
            engine::Vector3(_oriScale.x * v.x, _oriScale.y * v.y, _oriScale.z * v.z);
    } else {
        _trans->localScale = v;
    }
}

void TweenScale::copyTo(Tween& rawTarget) {
    auto* target = dynamic_cast<TweenScale*>(&rawTarget);
    if (target == nullptr) {
        return;
    }
    Tween::copyTo(rawTarget);
    target->_from = _from;
    target->_to = _to;
    target->_isRelative = _isRelative;
}

// ---- TweenBezierPos -----------------------------------------------------------------------------

engine::Vector3 TweenBezierPos::Bezier(float t, engine::Vector3 a, engine::Vector3 b,
                                       engine::Vector3 c, engine::Vector3 d) {
    // Cubic Bernstein weights, which sum to 1: t = 0 gives a, t = 1 gives d, and t = 0.5 weighs
    // the points 1/8, 3/8, 3/8 and 1/8.
    const float u = 1.0f - t;
    return a * (u * u * u) + b * (3.0f * u * u * t) + c * (3.0f * u * t * t) + d * (t * t * t);
}

void TweenBezierPos::onAwake() {
    _useTimeScale = true;
    _trans = &transform();
}

void TweenBezierPos::SetBezierDuration(float d) {
    _duration = d;
    // onUpdate multiplies by this reciprocal, so both fields must change together; d must not be
    // zero.
    _mulFactor = 1.0f / d;
}

void TweenBezierPos::onUpdate() {
    if (!_trans) {
        return;
    }
    // Linear in time, without curvePercent(), and the points are used as given: no initial
    // position is added.
    const float t = _timeStamp * _mulFactor;
    _trans->SetPosition(Bezier(t, mStartPos, p1, p2, mEndPos));
}

void TweenBezierPos::copyTo(Tween& rawTarget) {
    auto* target = dynamic_cast<TweenBezierPos*>(&rawTarget);
    if (target == nullptr) {
        return;
    }
    Tween::copyTo(rawTarget);
    target->mStartPos = mStartPos;
    target->mEndPos = mEndPos;
    target->p1 = p1;
    target->p2 = p2;
}

} // namespace CommonCode
