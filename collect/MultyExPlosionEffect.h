#pragma once

#include <string>

#include "engine/Object.h"

// The pooled view of a special-candy blast. Stand-in with what the pool master and the board
// need: the once-per-use flag and the animation on track 0.
class MultyExPlosionEffect : public engine::Component {
public:
    // Set once the "launch" event of this use has done its one action.
    bool isReset = false;

    // A reused instance may act on its next "launch" event again.
    void ResetPoolItem() { isReset = false; }
    void setAnimation(const std::string& animationName, bool loop);
};
