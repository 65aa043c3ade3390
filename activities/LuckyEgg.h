#pragma once
// One egg of the LuckyEggs board. While it can be cracked (its component is enabled) it wobbles
// now and then: after a random wait of 1 to 6 s it cross-fades to one of its two wobble clips.
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class Animation;
}

class LuckyEgg : public engine::Component {
public:
    engine::Ref<engine::Animation> anim;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine eggLoops();
    bool found_ = false;
};
