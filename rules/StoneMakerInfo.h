#pragma once
#include "engine/Math.h"
#include "engine/Object.h"

#include "rules/LevelCell.h"

class StoneMakerManager;

// One chocolate machine of a level ("MOD_SM" group): it stands one cell behind StartPos and
// fills its line, in direction `forward` (1 up, 2 down, 3 left, 4 right), with chocolate.
struct StoneMakerInfo {
    LevelCell StartPos{0, 0};
    int forward = 0;
    engine::Ref<engine::GameObject> Go; // made by the board set-up
    int StoneType = 2;                  // Block1; Block2 and Block3 make stronger chocolate
    int MakeDeepth = -1;                // index along the line of the farthest cell to fill
    engine::Ref<StoneMakerManager> Manager;

    // The unit step of the direction; (0, 0), logged, for a direction outside 1 to 4.
    engine::Vector2Int Vec_Forward();

private:
    bool vecKnown_ = false;
    engine::Vector2Int _vec_Forward{0, 0};
};
