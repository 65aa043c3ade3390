// Keyframe tweens: position, rotation and scale along (value, time) frames. The frame
// fractions, the blend between frames and copyTo are shared (TweenTransformBase.h).
#include "foundation/tweens/TweenPos_Frame.h"
#include "foundation/tweens/TweenRot_Frame.h"
#include "foundation/tweens/TweenScale_Frame.h"

// Frames carry no z, so the starting z is stored once and written back with each update.
void TweenPos_Frame::RememberStart(const engine::Transform& t) {
    _oriPos = t.localPosition;
    resPos.z = _oriPos.z;
}

void TweenPos_Frame::onUpdate() {
    float x = 0.0f;
    float y = 0.0f;
    if (!Sample(x, y)) {
        return;
    }
    // Relative frames are offsets: a start x of 10 and a frame x of 5 give 15.
    if (_isRelative) {
        x += _oriPos.x;
        y += _oriPos.y;
    }
    resPos.x = x;
    resPos.y = y;
    _trans->localPosition = engine::Vector3(x, y, resPos.z);
}

void TweenRot_Frame::RememberStart(const engine::Transform& t) {
    _oriAngle = t.localEulerAngles;
    resAngle = _oriAngle;
}

void TweenRot_Frame::onUpdate() {
    float angle = 0.0f;
    float unused = 0.0f;
    // Two-value frames deliver the angle in the first output and zero in the second, which is
    // ignored.
    if (!Sample(angle, unused)) {
        return;
    }
    if (_isRelative) {
        angle += _oriAngle.z;
    }
    // Only z is animated; x and y keep the angles stored at the start.
    _trans->localEulerAngles = engine::Vector3(resAngle.x, resAngle.y, angle);
}

void TweenScale_Frame::onUpdate() {
    float x = 0.0f;
    float y = 0.0f;
    if (!Sample(x, y)) {
        return;
    }
    // Relative scale multiplies: a start x of 2 and a frame x of 1.5 give 3.
    if (_isRelative) {
        x *= _oriScale.x;
        y *= _oriScale.y;
    }
    resScale.x = x;
    resScale.y = y;
    _trans->localScale = engine::Vector3(x, y, resScale.z);
}
