#pragma once

// Shared parts of the tweens that drive a transform: the from/to tweens (TweenPos, TweenRot,
// TweenScale) and the keyframe tweens (TweenPos_Frame, TweenRot_Frame, TweenScale_Frame).
// A kind says only which value it remembers when its scene starts and how it writes the
// blended value; the start step, the cached transform and copyTo live here once.

#include <algorithm>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/Debug.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "foundation/tweens/Tween.h"

namespace CommonCode {

// From/to tween of one vector property of the transform. Derived is the concrete class:
// copyTo accepts only that class.
template <class Derived> class TweenFromTo : public Tween {
public:
    engine::Vector3 _from{};
    engine::Vector3 _to{};
    bool _isRelative = true;
    engine::Vector3 _dis{};
    engine::Ref<engine::Transform> _trans;

    void Start() override {
        _dis = _to - _from;
        if (_trans) {
            RememberStart(*_trans);
        }
        _started = true;
        PreUpdate();
    }

    void copyTo(Tween& rawTarget) override {
        Derived* target = CopyBaseInto<Derived>(rawTarget);
        if (target == nullptr) {
            return;
        }
        target->_from = _from;
        target->_to = _to;
        target->_isRelative = _isRelative;
    }

protected:
    // Set by Start: before it, the start value is not known yet, so a replay of a tween that
    // was switched off before its first frame writes nothing (it would take the unknown start
    // as zero, and then keep that zero as its start).
    bool _started = false;

    TweenFromTo() = default;
    explicit TweenFromTo(engine::Vector3 rest) : _from(rest), _to(rest) {}

    void onAwake() override { _trans = &transform(); }
    // Keeps the property's value at the scene start (the base of relative tweens).
    virtual void RememberStart(const engine::Transform& t) = 0;
    // The value now, as an offset added to `ori` when relative.
    engine::Vector3 Added(engine::Vector3 ori) const {
        const engine::Vector3 base = _isRelative ? ori + _from : _from;
        return base + _dis * curvePercent();
    }
};

// Keyframe tween of a transform: Frame holds the animated values and, last, the frame's time
// (x, y, time for Vector3 frames; angle, time for Vector2 frames).
template <class Derived, class Frame> class TweenFrames : public Tween {
public:
    bool _isRelative = true;
    // Shared with copies.
    std::shared_ptr<std::vector<Frame>> _frames = std::make_shared<std::vector<Frame>>();
    engine::Ref<engine::Transform> _trans;
    int _maxFrame = 0;
    std::vector<float> _framePercent;

    // Fewer than 2 frames: logs "need at least 2 frame" and stays still.
    void Start() override {
        ready_ = PrepareFrames();
        if (_trans) {
            RememberStart(*_trans);
        }
        if (ready_) {
            PreUpdate();
        }
    }

    void copyTo(Tween& rawTarget) override {
        Derived* target = CopyBaseInto<Derived>(rawTarget);
        if (target == nullptr) {
            return;
        }
        target->_isRelative = _isRelative;
        target->_frames = _frames;
    }

protected:
    void onAwake() override { _trans = &transform(); }
    virtual void RememberStart(const engine::Transform& t) = 0;

    // The blended frame values now: x and y of (x, y, time) frames, or the angle (in x) of
    // (angle, time) frames; false before a good start or without a transform.
    bool Sample(float& x, float& y) const {
        if (!ready_ || !_trans) {
            return false;
        }
        const float a = _timeStamp * _mulFactor;
        int k = _maxFrame;
        for (int i = 1; i <= _maxFrame; ++i) {
            if (_framePercent[static_cast<size_t>(i)] > a) {
                k = i;
                break;
            }
        }
        if (static_cast<size_t>(k) >= _frames->size()) {
            return false; // the shared list was shortened after the start
        }
        const float pLo = _framePercent[static_cast<size_t>(k - 1)];
        const float pHi = _framePercent[static_cast<size_t>(k)];
        float s = pHi != pLo ? (a - pLo) / (pHi - pLo) : 1.0f;
        s = std::clamp(s, 0.0f, 1.0f);
        const Frame& lo = (*_frames)[static_cast<size_t>(k - 1)];
        const Frame& hi = (*_frames)[static_cast<size_t>(k)];
        x = lo.x + (hi.x - lo.x) * s;
        if constexpr (std::is_same_v<Frame, engine::Vector2>) {
            y = 0.0f;
        } else {
            y = lo.y + (hi.y - lo.y) * s;
        }
        return true;
    }

private:
    static float TimeOf(const Frame& f) {
        if constexpr (std::is_same_v<Frame, engine::Vector2>) {
            return f.y;
        } else {
            return f.z;
        }
    }

    // Fills the frame fractions; false (logged) with fewer than two frames.
    bool PrepareFrames() {
        const std::vector<Frame>& frames = *_frames;
        if (frames.size() < 2) {
            engine::Debug::LogError("need at least 2 frame");
            return false;
        }
        _maxFrame = static_cast<int>(frames.size()) - 1;
        const float last = TimeOf(frames.back());
        _framePercent.resize(frames.size());
        for (size_t j = 0; j < frames.size(); ++j) {
            _framePercent[j] = last != 0.0f ? TimeOf(frames[j]) / last : 0.0f;
        }
        return true;
    }

    bool ready_ = false;
};

} // namespace CommonCode
