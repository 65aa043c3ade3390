#pragma once

// Stand-in for the persistent pop-up mover: takes a pop-up out by destroying it after the
// given time (no fades or clips).

#include "engine/Object.h"

class UIMovement : public engine::Component {
public:
    static UIMovement& GetInstance();
    void UI_MoveOut(engine::GameObject* popup, bool bUseAnim, float time);

    int moveOutCalls = 0;
};
