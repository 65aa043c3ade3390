/*
 * Declares stateless helpers that are called without an instance and start tweens that run on
 * after the call returns. The To forms move from the current value to the given one, and the From
 * forms run the other way.
 */
#pragma once

#include <functional>

#include "engine/Ease.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
// A forward declaration is enough because the curve is only passed by reference.
class AnimationCurve;
}

// Fades and colour tweens over whole objects. Each does nothing without a target.
class MyDotweenAdd : public engine::Component {
public:
    static void FadeTo(engine::GameObject* target, float EndValue, float duration,
                       engine::Ease easeType, std::function<void()> onCompleteCallBack = nullptr);
    static void FadeFrom(engine::GameObject* target, float StartValue, float duration,
                         engine::Ease easeType);
    static void FadeSpriteTo(engine::GameObject* target, float EndValue, float duration,
                             engine::Ease easeType);
    static void FadeSpriteTo(engine::GameObject* target, float EndValue, float duration,
                             const engine::AnimationCurve& _curve);
    // Here EndValue is the starting alpha.
    static void FadeSpriteFrom(engine::GameObject* target, float EndValue, float duration,
                               engine::Ease easeType);
    // With isFrom, EndValue is the colour to start from.
    static void DoColor(engine::GameObject* target, engine::Color EndValue, float duration,
                        bool isFrom, engine::Ease easeType);
};
