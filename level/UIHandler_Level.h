#pragma once
// Stand-in of the level interface mover: what the level controller calls (records calls).
#include "engine/Object.h"
class UIHandler_Level : public engine::Component {
public:
    void UIMoveIn() {}
    void _UIMoveIn_Bottom() { ++moveInBottomCalls; }
    void UIMoveOut(bool isWin) {
        ++moveOutCalls;
        lastMoveOutWin = isWin;
    }
    void HideSkipCanvas() { ++hideSkipCalls; }
    int moveInBottomCalls = 0;
    int moveOutCalls = 0;
    bool lastMoveOutWin = false;
    int hideSkipCalls = 0;
};
