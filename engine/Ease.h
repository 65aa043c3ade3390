#pragma once
// Easing functions for tweens: t in [0, 1] -> eased progress (0 -> 0, 1 -> 1; Back and
// Elastic overshoot in between).
#include <string_view>

namespace engine {

enum class Ease {
    Unset, // "the library default": a tween without an ease gets defaultEase (OutQuad)
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The ease a tween uses when none is set.
inline constexpr Ease defaultEase = Ease::OutQuad;
inline constexpr float defaultOvershoot = 1.70158f;

// Eased progress of t (clamped to [0, 1]). overshoot applies to the Back eases; for the
// Elastic eases it is the amplitude (values below 1 count as 1).
float Evaluate(Ease ease, float t, float overshoot = defaultOvershoot);

// "OutCubic" -> Ease::OutCubic; false for an unknown name (out is left as it was).
bool ParseEase(std::string_view name, Ease& out);
std::string_view EaseName(Ease ease);

} // namespace engine
