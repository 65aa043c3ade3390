#pragma once
// The victory scene as the level's interface mover plays it at the very end of a won level: it
// plays in, then calls back to open the victory pop-up, and later plays out. The interface's
// hero scene (ui/Anim_Victory.h) is copied from its template when the level is won.
#include <functional>

#include "engine/Object.h"

class VictoryScene : public engine::Component {
public:
    // Plays the victory pose and runs the summary; the callback opens the victory pop-up.
    virtual void VictoryShow(std::function<void()> callback) = 0;
    // Plays the exit; answers its length in seconds.
    virtual float VictoryOut() = 0;
};
