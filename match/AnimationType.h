#pragma once
// Kinds of special-candy blast animations (names from M_GamePlay::GetAnimationName).

enum class AnimationType : int {
    None = 0,
    BaoZha_Lie = 1,
    BaoZha_Cross = 2,
    BaoZha_Lie_X3 = 3,
    BaoZha_5 = 4,
    BaoZha_5_Guang = 5,
};
