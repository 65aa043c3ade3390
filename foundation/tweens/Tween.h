#pragma once

// The game's own per-frame tween components: a clock with a start delay, three play modes
// and an evaluation curve; each subclass maps the clock onto one property of its object.
// Designers configure them on templates; code restarts them with replay(), hooks _onEnd or
// clones them with copyTo().

#include <functional>
#include <memory>
#include <vector>

#include "engine/Curve.h"
#include "engine/Object.h"
#include "engine/PooledVector.h"

namespace CommonCode {

// A list of listeners called at the end of a pass.
class TweenEvent {
public:
    void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    void RemoveAllListeners() { listeners_.clear(); }
    int Count() const { return static_cast<int>(listeners_.size()); }
    void Invoke() const {
        const auto copy = listeners_; // a listener may replace the list
        for (const auto& fn : copy) {
            if (fn) {
                fn();
            }
        }
    }

private:
    std::vector<std::function<void()>> listeners_;
};

class Tween : public engine::Component {
public:
    enum class eTweenType { Once = 0, Loop = 1, PingPong = 2 };

    float _delay = 0.0f;
    float _duration = 1.0f;
    eTweenType _tweenType = eTweenType::Once;
    // Shared between a tween and its copies; the default's block comes from the engine's pools
    // (flights add these tweens to their pieces in play).
    std::shared_ptr<engine::AnimationCurve> _curve =
        engine::MakePooledShared<engine::AnimationCurve>(
            engine::AnimationCurve::EaseInOut(0, 0, 1, 1));
    bool _useTimeScale = false;
    bool _randStartDelay = false;
    bool _randStartTime = false;
    bool _preUpdate = true;
    TweenEvent _onEnd;

    float _delayStamp = 0.0f;
    float _timeStamp = 0.0f;
    float _mulFactor = 1.0f;

    // Back to the start of the delay; with _preUpdate the start value shows at once.
    void replay();
    void setDelay(float delay) { _delay = delay; }
    float curvePercent() const;
    virtual void copyTo(Tween& rawTarget);

    void Awake() override;
    void Update() override;

protected:
    virtual void onAwake() = 0;
    virtual void onUpdate() = 0;
    // Creation step: factor, random start points, subclass set-up.
    void Init();
    // copyTo of a kind with settings of its own: nothing unless the target is a T; else the
    // base settings are copied and the target is handed back for the kind's own.
    template <class T> T* CopyBaseInto(Tween& rawTarget) {
        auto* target = dynamic_cast<T*>(&rawTarget);
        if (target != nullptr) {
            Tween::copyTo(rawTarget);
        }
        return target;
    }
    // With _preUpdate, shows the current value at once.
    void PreUpdate() {
        if (_preUpdate) {
            onUpdate();
        }
    }
    void CopyBaseTo(Tween& target) const;
};

} // namespace CommonCode
