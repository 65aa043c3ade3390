#pragma once
// Where a loading curtain leads once it has closed (the opener that waits for it).

#include <cstdint>

enum class M_LoadingSence : std::int32_t {
    LoadingFromMap = 0,
    LoadingFromVictory = 1,
    LoadingFromVictory_Challenge = 2,
    LoadingFromFail = 3,
    LoadingTitle = 4,
    LoadingNextMap = 5,
    LoadingExMap = 6,
    LoadingExitLevel = 7,
    LoadingChallenge = 8,
    LoadingChangeMap = 9,
    LoadingFromVictory_Replay = 10,
    LoadingFromActivity = 11,
    LoadingPreview = 12,
    LoadingFromPreview = 13,
};
