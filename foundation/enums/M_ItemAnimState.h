/*
 * Defines an item's animation states with their name table. foundation/M_ItemAnimState.h has the
 * same enum without the table, so a translation unit can include only one of them.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "foundation/enums/EnumInfo.h"

// Animation state of one board item. Compared by number (at most wave, above drop).
enum class M_ItemAnimState : std::int32_t {
    stay = 0,
    hint = 1,
    wave = 2,
    // The boundary between the two comparisons: at most wave takes 0 to 2, above drop takes 4 to
    // 10, and drop itself is in neither range.
    drop = 3,
    click = 4,
    exchange = 5,
    adduct = 6,
    explosion = 7,
    grow = 8,
    collect = 9,
    dead = 10,
};

template <> struct EnumInfo<M_ItemAnimState> {
    static constexpr std::array<std::pair<M_ItemAnimState, std::string_view>, 11> members = {{
        {M_ItemAnimState::stay, "stay"},
        {M_ItemAnimState::hint, "hint"},
        {M_ItemAnimState::wave, "wave"},
        {M_ItemAnimState::drop, "drop"},
        {M_ItemAnimState::click, "click"},
        {M_ItemAnimState::exchange, "exchange"},
        {M_ItemAnimState::adduct, "adduct"},
        {M_ItemAnimState::explosion, "explosion"},
        {M_ItemAnimState::grow, "grow"},
        {M_ItemAnimState::collect, "collect"},
        {M_ItemAnimState::dead, "dead"},
    }};
};
