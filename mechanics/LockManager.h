#pragma once
// Stand-in of the rope lock view. The level mechanics replace it.

#include "engine/Object.h"

class LockManager : public engine::Component {
public:
    int state = 0;
    bool isStart = false;
    void SetLock(int s, bool start) {
        state = s;
        isStart = start;
    }
};
