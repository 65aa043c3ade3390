#pragma once
// The gopher records of a level: one per hole (from the level file, or added when a hole is
// built later) and the level's settings with the swap counter of the appear-and-run cycle.

#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "foundation/enums/M_ItemColor.h"
#include "rules/LevelCell.h"

class GopherCandyManager;

// One gopher hole; IsDefual: the hole starts with a gopher.
struct GopherCandyInfo {
    LevelCell ItemPos{0, 0};
    bool IsDefual = false;
    engine::Ref<engine::GameObject> GopherCandy; // the hole's view, none until built
    M_ItemColor CurrentColor = M_ItemColor::Color_Null;
    engine::Ref<GopherCandyManager> m_Manager;
};

// The gopher settings of a level ("GOPHERCANDY" line and the hole cells).
struct GopherModeInfo {
    int RefreshCount = 2;
    int ChangeStateCount = 1;
    int MaximumGopherQuantity = 0;
    int ApearCount = -1; // -1 until the first hole view exists
    int NeedGopherQantity = 0;
    int CollectionsIndex = 0;
    std::vector<GopherCandyInfo> GopherCandy;

    // Counts one accepted swap; one frame later the counter wraps at the refresh count.
    engine::Routine UpdateApearCount();
};
