#pragma once
#include "engine/Object.h"

#include "level/LevelCell.h"

// One stone maker of a level ("MOD_SM" group).
struct StoneMakerInfo {
    int forward = 0;
    int StoneType = 0;
    LevelCell StartPos{0, 0};
    engine::Ref<engine::GameObject> Go; // made by the board set-up
};
