#pragma once

#include "rules/LevelCell.h"

#include <string>

// One tutorial step. Positions and sizes are in board cells.
struct M_GuideInfo {
    int HeroPos = 0;
    LevelPoint WindowPos{7.5f, 11.5f};
    LevelPoint WindowScale{3.0f, 3.6f};
    std::string GuideText;
    int FingerMod = 0;
    LevelPoint FingerStartPos{7.5f, 11.0f};
    LevelPoint FingerStopPos{7.5f, 11.0f};
    int EndMod = 0;
};
