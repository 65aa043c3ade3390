/*
 * Hands an endless linear turn to the engine's tween system, reading the speed and direction once,
 * when the component starts.
 */
#include "foundation/tweens/Tween_Rotate.h"

#include "engine/Tween.h"

void Tween_Rotate::Start() {
    engine::Tweens::Kill(transform(), false);
    const float turn = isClockwise ? -360.0f : 360.0f;
    engine::Tweens::LocalRotate(transform(), engine::Vector3(0, 0, turn), timeOfCircle,
                                engine::RotateMode::FastBeyond360)
        .SetRelative(true)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Restart);
}
