#pragma once
// The booster animation on the board. Stand-in: it keeps only what the turn machine calls
// and reports it through STAND_IN.

#include "engine/Debug.h"
#include "engine/Object.h"
#include "engine/StandIn.h"

class ToolAnimation : public engine::Component {
public:
    // Plays the magic cap's exit clip and shakes the camera.
    void StopMagicCap() { STAND_IN("ToolAnimation.StopMagicCap"); }
};
