#pragma once

// Stand-in for the loading curtain: counts its openings.

#include "engine/Object.h"
#include "engine/StandIn.h"

class LoadingManager : public engine::Component {
public:
    // Opens the curtain on the new scene.
    void endLoading() {
        STAND_IN("LoadingManager.endLoading");
        ++endLoadingCalls;
    }

    int endLoadingCalls = 0;
};
