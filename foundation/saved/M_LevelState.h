#pragma once
// State of a level button on the map; saved by number.

#include <cstdint>

enum class M_LevelState : std::int32_t {
    EMPTY = 0,
    BOSS_P = 1, // boss level, open
    BOSS_N = 2, // boss level, not yet open
    NORMAL_P = 3,
    NORMAL_N = 4,
};
