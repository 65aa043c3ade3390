#pragma once

// The packs whose rewards the map's pack pop-up grants.

#include <cstdint>

enum class PackType : std::int32_t {
    Default = 0,
    DeliciousCandy = 1,
    LuckyEggs = 2,
    CandyBoom = 3,
    Ice = 4,
    Pearl = 5,
    Richman = 6,
    TotalWin = 7,
    ChallengeUnFull = 8,
    WateringTree = 9,
    Fertilizer = 10,
    DoubleSweet = 11,
};
