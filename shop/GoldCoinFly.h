#pragma once
// One coin of a coin fly: it bursts out of `start` by a random push of pushMin..pushMax, bends
// towards `end` and lands there after d seconds, growing, shrinking back and turning on the way
// (fading in first when asked). Answers the path tween, whose completion is the landing.
#include "engine/Curve.h"
#include "engine/Math.h"
#include "engine/Tween.h"

namespace engine {
class GameObject;
}

engine::Tween FlyGoldCoin(engine::GameObject& coin, engine::Vector3 start, engine::Vector3 end,
                          float d, float pushMin, float pushMax,
                          const engine::AnimationCurve& curve, bool fadeIn);
