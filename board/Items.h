#pragma once
// A clip tester for item templates: plays the idle clip and every 2 s lets "ItemDrop 1" run
// on its own layer; logs the highest local height it has seen.

#include "engine/Object.h"

namespace engine {
class Animation;
}

class Items : public engine::Component {
public:
    engine::Ref<engine::Animation> animation;
    float maxY = 0;
    float time = 2;

    void Start() override;
    void Update() override;
};
