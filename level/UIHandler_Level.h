#pragma once
// Stand-in of the level interface mover: what the level controller calls (records calls).
#include <functional>

#include "engine/Object.h"
#include "engine/StandIn.h"
class UIHandler_Level : public engine::Component {
public:
    void UIMoveIn() { STAND_IN("UIHandler_Level.UIMoveIn"); }
    void _UIMoveIn_Bottom() {
        STAND_IN("UIHandler_Level._UIMoveIn_Bottom");
        ++moveInBottomCalls;
    }
    void UIMoveOut(bool isWin) {
        STAND_IN("UIHandler_Level.UIMoveOut");
        ++moveOutCalls;
        lastMoveOutWin = isWin;
    }
    void HideSkipCanvas() {
        STAND_IN("UIHandler_Level.HideSkipCanvas");
        ++hideSkipCalls;
    }
    // Plays the level interface's victory animation, then runs the action (at once here).
    void VictoryShow(const std::function<void()>& action) {
        STAND_IN("UIHandler_Level.VictoryShow");
        ++victoryShowCalls;
        if (action) action();
    }
    int victoryShowCalls = 0;
    int moveInBottomCalls = 0;
    int moveOutCalls = 0;
    bool lastMoveOutWin = false;
    int hideSkipCalls = 0;
};
