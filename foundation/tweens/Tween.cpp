/*
 * Runs the clock behind the tween components: Init prepares it, Update first spends the delay and
 * then advances _timeStamp, and onUpdate lets the subclass write its value. Subclasses read
 * progress through curvePercent or directly as _timeStamp times _mulFactor.
 */
#include "foundation/tweens/Tween.h"

#include <cmath>

#include "engine/Random.h"
#include "engine/Time.h"

namespace CommonCode {

void Tween::Init() {
    // Caches the inverse of _duration, so a later change of _duration must refresh this too.
    _mulFactor = 1.0f / _duration;
    if (_delay > 0.001f && _randStartDelay) {
        // Starts part-way through the delay: with _delay 2 and a stamp of 1.5, only 0.5 seconds
        // remain.
        _delayStamp = engine::Random::Range(0.0f, _delay);
    }
    if (_randStartTime) {
        _timeStamp = engine::Random::Range(0.0f, _duration);
    }
    onAwake();
}

void Tween::Awake() {
    Init();
}

void Tween::replay() {
    // A finished Once tween has switched itself off and would get no updates without this.
    SetEnabled(true);
    _delayStamp = 0.0f;
    _timeStamp = 0.0f;
    PreUpdate();
}

float Tween::curvePercent() const {
    switch (_tweenType) {
    case eTweenType::Once:
    case eTweenType::Loop:
        return _curve ? _curve->Evaluate(_timeStamp * _mulFactor) : 0.0f;
    case eTweenType::PingPong:
        // PingPong time runs from -_duration to _duration; the absolute value makes it fall, then
        // rise.
        return _curve ? _curve->Evaluate(std::fabs(_timeStamp * _mulFactor)) : 0.0f;
    }
    return 0.0f;
}

void Tween::Update() {
    const float dt = _useTimeScale ? engine::Time::deltaTime() : engine::Time::unscaledDeltaTime();
    if (_delayStamp < _delay) {
        _delayStamp += dt;
        return;
    }
    switch (_tweenType) {
    case eTweenType::Once:
        if (_timeStamp > _duration) {
            _onEnd.Invoke();
            SetEnabled(false);
            return;
        }
        _timeStamp += dt;
        break;
    case eTweenType::Loop:
        _timeStamp += dt;
        if (_timeStamp > _duration) {
            _timeStamp -= _duration;
            _onEnd.Invoke();
        }
        break;
    case eTweenType::PingPong:
        _timeStamp += dt;
        if (_timeStamp > _duration) {
            // With _duration 1, a stamp of 1.1 becomes -0.9, which reads as 0.9 on the way back.
            _timeStamp -= 2.0f * _duration;
            _onEnd.Invoke();
        }
        break;
    }
    onUpdate();
}

void Tween::CopyBaseTo(Tween& target) const {
    target._delay = _delay;
    target._duration = _duration;
    target._tweenType = _tweenType;
    target._curve = _curve;
    target._useTimeScale = _useTimeScale;
    target._randStartDelay = _randStartDelay;
    target._randStartTime = _randStartTime;
    // The copy starts without listeners, so its passes do not call the source's.
    target._onEnd = TweenEvent{};
}

void Tween::copyTo(Tween& rawTarget) {
    CopyBaseTo(rawTarget);
    rawTarget.Init();
}

} // namespace CommonCode
