#pragma once

#include "level/LevelCell.h"

#include <vector>

// One gopher hole of a level; IsDefual: the hole starts with a gopher.
struct GopherCandyInfo {
    LevelCell ItemPos{0, 0};
    bool IsDefual = false;
};

// The gopher settings of a level ("GOPHERCANDY" line and the hole cells).
struct GopherModeInfo {
    int RefreshCount = 2;
    int ChangeStateCount = 1;
    int MaximumGopherQuantity = 0;
    int ApearCount = -1;
    int NeedGopherQantity = 0;
    int CollectionsIndex = 0;
    std::vector<GopherCandyInfo> GopherCandy;
};
