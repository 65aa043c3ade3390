#pragma once

#include <cstdint>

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
    waitToPush = 22,
};
