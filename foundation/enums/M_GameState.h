#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "foundation/enums/EnumInfo.h"

// State of the board's turn machine. Numbers are fixed: other code compares them.
enum class M_GameState : std::int32_t {
    start = 0,
    justWait = 1,
    playing = 2,
    checkAndChange = 3,
    waitToPlay = 4,
    waitToCheck = 5,
    waitToReset = 6,
    waitToCreateNew = 7,
    waitToFiveMarchExplosion = 8,
    harvest = 9,
    levelComplete = 10,
    gameOver = 11,
    revive = 12,
    useTools = 13,
    waitToolLaunch = 14,
    waitItemFly = 15,
    waitToColorBomb = 16,
    waitToOpenExtend = 17,
    waitToCreateStones = 18,
    waitToOfferGift = 19,
    waitToPassLine = 20,
    waitToTataGum = 21,
    // New states take 23 and up; moving or reusing a number changes what numeric comparisons
    // match.
    waitToPush = 22,
};

template <> struct EnumInfo<M_GameState> {
    // Searched from the front by value, not indexed, so the order of entries does not affect
    // lookups; a value without an entry, such as 23, comes out as the text 23.
    static constexpr std::array<std::pair<M_GameState, std::string_view>, 23> members = {{
        {M_GameState::start, "start"},
        {M_GameState::justWait, "justWait"},
        {M_GameState::playing, "playing"},
        {M_GameState::checkAndChange, "checkAndChange"},
        {M_GameState::waitToPlay, "waitToPlay"},
        {M_GameState::waitToCheck, "waitToCheck"},
        {M_GameState::waitToReset, "waitToReset"},
        {M_GameState::waitToCreateNew, "waitToCreateNew"},
        {M_GameState::waitToFiveMarchExplosion, "waitToFiveMarchExplosion"},
        {M_GameState::harvest, "harvest"},
        {M_GameState::levelComplete, "levelComplete"},
        {M_GameState::gameOver, "gameOver"},
        {M_GameState::revive, "revive"},
        {M_GameState::useTools, "useTools"},
        {M_GameState::waitToolLaunch, "waitToolLaunch"},
        {M_GameState::waitItemFly, "waitItemFly"},
        {M_GameState::waitToColorBomb, "waitToColorBomb"},
        {M_GameState::waitToOpenExtend, "waitToOpenExtend"},
        {M_GameState::waitToCreateStones, "waitToCreateStones"},
        {M_GameState::waitToOfferGift, "waitToOfferGift"},
        {M_GameState::waitToPassLine, "waitToPassLine"},
        {M_GameState::waitToTataGum, "waitToTataGum"},
        {M_GameState::waitToPush, "waitToPush"},
    }};
};
