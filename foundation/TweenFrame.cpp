// Keyframe tweens: position, rotation and scale along (value, time) frames.
#include <algorithm>
#include <vector>

#include "engine/Debug.h"
#include "foundation/TweenPos_Frame.h"
#include "foundation/TweenRot_Frame.h"
#include "foundation/TweenScale_Frame.h"

namespace {

// Fills the frame fractions; false (logged) with fewer than two frames.
template <typename V>
bool PrepareFrames(const std::vector<V>& frames, int& maxFrame, std::vector<float>& percent,
                   float (*timeOf)(const V&)) {
    // FindSegment reads percent at k - 1 and k, so at least two entries must exist. On failure the
    // outputs stay untouched and the caller's ready_ flag keeps onUpdate from using them.
    if (frames.size() < 2) {
        engine::Debug::LogError("need at least 2 frame");
        return false;
    }
    maxFrame = static_cast<int>(frames.size()) - 1;
    const float last = timeOf(frames.back());
    percent.resize(frames.size());
    for (size_t j = 0; j < frames.size(); ++j) {
        // Fractions are relative to the last frame's time: times 0, 1 and 4 give 0, 0.25 and 1. A
        // last time of zero gives all zeros instead of dividing by it.
        percent[j] = last != 0.0f ? timeOf(frames[j]) / last : 0.0f;
    }
    return true;
}

// The segment k (1..maxFrame) and the blend s (0..1) at fraction a.
void FindSegment(const std::vector<float>& percent, int maxFrame, float a, int& k, float& s) {
    // The last segment is the default, which covers a at or past the final fraction. Otherwise the
    // first frame strictly later than a ends the segment: fractions 0, 0.25, 1 and a = 0.5 give k
    // = 2 and s = 0.25 / 0.75, about 0.33.
    k = maxFrame;
    for (int i = 1; i <= maxFrame; ++i) {
        if (percent[static_cast<size_t>(i)] > a) {
            k = i;
            break;
        }
    }
    const float lo = percent[static_cast<size_t>(k - 1)];
    const float hi = percent[static_cast<size_t>(k)];
    // Two frames with the same time have no width to divide by, so the blend takes the later
    // frame's value.
    s = hi != lo ? (a - lo) / (hi - lo) : 1.0f;
    // If the first frame's time is above zero, a can lie before it and s would be negative; the
    // clamp holds the first value until then, and the last value past the end.
    s = std::clamp(s, 0.0f, 1.0f);
}

float Lerp(float a, float b, float s) {
    return a + (b - a) * s;
}

float TimeOf3(const engine::Vector3& v) {
    return v.z;
}
float TimeOf2(const engine::Vector2& v) {
    return v.y;
}

} // namespace

// ---- TweenPos_Frame -----------------------------------------------------------------------------

void TweenPos_Frame::onAwake() {
    _trans = &transform();
}

void TweenPos_Frame::Start() {
    ready_ = PrepareFrames<engine::Vector3>(*_frames, _maxFrame, _framePercent, &TimeOf3);
    if (_trans) {
        // Captured before the optional first update below, which adds _oriPos to relative frames;
        // z has no keyframes and stays at this value.
        _oriPos = _trans->localPosition;
        resPos.z = _oriPos.z;
    }
    if (ready_ && _preUpdate) {
        onUpdate();
    }
}

void TweenPos_Frame::onUpdate() {
    if (!ready_ || !_trans) {
        return;
    }
    int k = 0;
    float s = 0.0f;
    // Uses the plain time fraction, not curvePercent(), so the pacing within the tween comes from
    // the frame times.
    FindSegment(_framePercent, _maxFrame, _timeStamp * _mulFactor, k, s);
    const auto& f = *_frames;
    float x = Lerp(f[k - 1].x, f[k].x, s);
    float y = Lerp(f[k - 1].y, f[k].y, s);
    if (_isRelative) {
        x += _oriPos.x;
        y += _oriPos.y;
    }
    resPos.x = x;
    resPos.y = y;
    _trans->localPosition = engine::Vector3(x, y, resPos.z);
}

void TweenPos_Frame::copyTo(CommonCode::Tween& rawTarget) {
    auto* target = dynamic_cast<TweenPos_Frame*>(&rawTarget);
    if (target == nullptr) {
        return;
    }
    Tween::copyTo(rawTarget);
    target->_isRelative = _isRelative;
    // Copies the pointer only; _maxFrame and _framePercent are not copied, so the target must
    // still run Start to build its own.
    target->_frames = _frames;
}

// ---- TweenRot_Frame -----------------------------------------------------------------------------

void TweenRot_Frame::onAwake() {
    _trans = &transform();
}

void TweenRot_Frame::Start() {
    ready_ = PrepareFrames<engine::Vector2>(*_frames, _maxFrame, _framePercent, &TimeOf2);
    if (_trans) {
        _oriAngle = _trans->localEulerAngles;
        // x and y of these angles are written back on each update; the frames drive z alone.
        resAngle = _oriAngle;
    }
    if (ready_ && _preUpdate) {
        onUpdate();
    }
}

void TweenRot_Frame::onUpdate() {
    if (!ready_ || !_trans) {
        return;
    }
    int k = 0;
    float s = 0.0f;
    FindSegment(_framePercent, _maxFrame, _timeStamp * _mulFactor, k, s);
    const auto& f = *_frames;
    float angle = Lerp(f[k - 1].x, f[k].x, s);
    if (_isRelative) {
        angle += _oriAngle.z;
    }
    _trans->localEulerAngles = engine::Vector3(resAngle.x, resAngle.y, angle);
}

void TweenRot_Frame::copyTo(CommonCode::Tween& rawTarget) {
    auto* target = dynamic_cast<TweenRot_Frame*>(&rawTarget);
    if (target == nullptr) {
        return;
    }
    Tween::copyTo(rawTarget);
    target->_isRelative = _isRelative;
    target->_frames = _frames;
}

// ---- TweenScale_Frame ---------------------------------------------------------------------------

void TweenScale_Frame::onAwake() {
    _trans = &transform();
}

void TweenScale_Frame::Start() {
    ready_ = PrepareFrames<engine::Vector3>(*_frames, _maxFrame, _framePercent, &TimeOf3);
    if (_trans) {
        _oriScale = _trans->localScale;
    }
    if (ready_ && _preUpdate) {
        onUpdate();
    }
}

void TweenScale_Frame::onUpdate() {
    if (!ready_ || !_trans) {
        return;
    }
    int k = 0;
    float s = 0.0f;
    FindSegment(_framePercent, _maxFrame, _timeStamp * _mulFactor, k, s);
    const auto& f = *_frames;
    float x = Lerp(f[k - 1].x, f[k].x, s);
    float y = Lerp(f[k - 1].y, f[k].y, s);
    if (_isRelative) {
        // Relative scale multiplies: an initial x of 2 with a blended frame value of 1.5 gives 3,
        // and a frame value of 1 leaves the axis as it was.
        x *= _oriScale.x;
        y *= _oriScale.y;
    }
    resScale.x = x;
    resScale.y = y;
    _trans->localScale = engine::Vector3(x, y, resScale.z);
}

void TweenScale_Frame::copyTo(CommonCode::Tween& rawTarget) {
    auto* target = dynamic_cast<TweenScale_Frame*>(&rawTarget);
    if (target == nullptr) {
        return;
    }
    Tween::copyTo(rawTarget);
    target->_isRelative = _isRelative;
    target->_frames = _frames;
}
