/*
 * Numbers the boosters and pairs them with their names, so that either form can go into a key.
 */
#pragma once
// The boosters. Saved booster keys use the number or the member name.

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "foundation/enums/EnumInfo.h"

enum class M_Tool_Type : std::int32_t {
    // Below zero, so the boosters run from 0. The table cannot be indexed by number: Hammer, 0, is
    // its second entry.
    None = -1,
    Hammer = 0,
    FlyBroom = 1,
    MagicCap = 2,
    ExchangeItems = 3,
    ResetAllItems = 4,
};

template <> struct EnumInfo<M_Tool_Type> {
    static constexpr std::array<std::pair<M_Tool_Type, std::string_view>, 6> members = {{
        {M_Tool_Type::None, "None"},
        {M_Tool_Type::Hammer, "Hammer"},
        {M_Tool_Type::FlyBroom, "FlyBroom"},
        {M_Tool_Type::MagicCap, "MagicCap"},
        {M_Tool_Type::ExchangeItems, "ExchangeItems"},
        {M_Tool_Type::ResetAllItems, "ResetAllItems"},
    }};
};
