#pragma once

// Stand-in for the loading curtain: counts its openings; the scene-flow module replaces it.

#include "engine/Object.h"

class LoadingManager : public engine::Component {
public:
    // Opens the curtain on the new scene.
    void endLoading() { ++endLoadingCalls; }

    int endLoadingCalls = 0;
};
