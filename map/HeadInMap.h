#pragma once

// Stand-in for the map scene's top bar: what the level scene asks of it. There is none in a
// level, so `Instance` stays empty there; `checkTime` counts its redraws of the lives display.

#include "engine/Object.h"

class HeadInMap : public engine::Component {
public:
    static inline engine::Ref<HeadInMap> Instance;
    int checkTimeCalls = 0;

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance.get() == this) Instance.reset();
    }
    // Redraws the lives display (unlimited-lives timer or hearts).
    void checkTime() { ++checkTimeCalls; }
};
