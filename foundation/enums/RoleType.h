/*
 * Numbers the role colours and pairs each value with its name, so that the EnumInfo templates of
 * Common_Expand can count and index them.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "foundation/enums/EnumInfo.h"

// The hero's role colours; their names are part of the saved skin keys.
enum class RoleType : std::int32_t {
    Null = -1,
    RoleRed = 0,
    RoleGreen = 1,
    RoleYellow = 2,
    RoleBlue = 3,
    RoleOrange = 4,
    RoleViolet = 5,
};

template <> struct EnumInfo<RoleType> {
    // As unsigned, Null's -1 sorts last: enumIndex gives 0 for RoleRed and 6 for Null.
    static constexpr std::array<std::pair<RoleType, std::string_view>, 7> members = {{
        {RoleType::Null, "Null"},
        {RoleType::RoleRed, "RoleRed"},
        {RoleType::RoleGreen, "RoleGreen"},
        {RoleType::RoleYellow, "RoleYellow"},
        {RoleType::RoleBlue, "RoleBlue"},
        {RoleType::RoleOrange, "RoleOrange"},
        {RoleType::RoleViolet, "RoleViolet"},
    }};
};
