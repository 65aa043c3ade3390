#pragma once

#include "engine/Object.h"
#include "foundation/enums/M_ItemColor.h"
#include "rules/LevelCell.h"

#include <vector>

class PushRocketManager;

// One push rocket of a level: its "PUSH" group and its cell. The rocket's object and
// manager are attached by the push-rocket element when the board is built.
struct PushRocketInfo {
    engine::Ref<engine::GameObject> pushObj;
    engine::Ref<PushRocketManager> m_Manager;
    int pushIndex = 0;
    int forward = 0; // Forward: Default 0, Up 1, Down 2, Left 3, Right 4
    int posX = 0;
    int posY = 0;
    bool isActive = false;
    bool isChecked = false;           // already carried by a belt in this belt step
    std::vector<LevelCell> occupyPos; // the path; its first cell is the rocket's own
    engine::Vector2Int _vec_Forward{0, 0};
    int needNum = 0;
    M_ItemColor needColor = M_ItemColor::Color_Null;

    // The grid step of the direction (zero, with an error logged, for another direction).
    engine::Vector2Int Vec_Forward();
};
