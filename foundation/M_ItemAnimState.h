#pragma once

#include <cstdint>

// Animation state of one board item. Compared by number (at most wave, above drop).
enum class M_ItemAnimState : std::int32_t {
    stay = 0,
    hint = 1,
    wave = 2,
    drop = 3,
    click = 4,
    exchange = 5,
    adduct = 6,
    explosion = 7,
    grow = 8,
    collect = 9,
    dead = 10,
};
