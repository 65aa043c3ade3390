#pragma once
// Stand-in of the rope lock view.

#include "engine/Object.h"
#include "engine/StandIn.h"

class LockManager : public engine::Component {
public:
    int state = 0;
    bool isStart = false;
    void SetLock(int s, bool start) {
        STAND_IN("LockManager.SetLock");
        state = s;
        isStart = start;
    }
};
