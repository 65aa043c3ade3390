#pragma once
// The boosters. Saved booster keys use the number or the member name.

#include <cstdint>

enum class M_Tool_Type : std::int32_t {
    None = -1,
    Hammer = 0,
    FlyBroom = 1,
    MagicCap = 2,
    ExchangeItems = 3,
    ResetAllItems = 4,
};
