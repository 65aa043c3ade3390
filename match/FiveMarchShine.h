#pragma once
// One flash of a floor tile's shine sprite, then back to its pool.

#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class SpriteRenderer;
}

class FiveMarchShine : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> sprite;
    std::vector<engine::Color> colors; // editor data

    void SetColor();
};
