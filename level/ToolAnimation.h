#pragma once
// The booster animation on the board. Stand-in until the boosters land: it keeps only what
// the turn machine calls and logs it.

#include "engine/Debug.h"
#include "engine/Object.h"

class ToolAnimation : public engine::Component {
public:
    // Plays the magic cap's exit clip and shakes the camera.
    void StopMagicCap() { engine::Debug::Log("[stand-in] ToolAnimation.StopMagicCap"); }
};
