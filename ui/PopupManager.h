#pragma once

// Stand-in for the level-start pop-up: keeps what it was opened with.

#include "engine/Object.h"
#include "engine/StandIn.h"

class PopupManager : public engine::Component {
public:
    // Fills and shows the pop-up; type -1 when opened from the fail pop-up's retry.
    void InitLevel(int level, int type) {
        STAND_IN("PopupManager.InitLevel");
        initLevel = level;
        initType = type;
        ++initCalls;
    }

    int initLevel = 0;
    int initType = 0;
    int initCalls = 0;
};
