#pragma once

#include <array>

#include "engine/Object.h"
#include "engine/Render.h"

// The flying donut: its sprite by colour (0 plain, 61..66 the stone colours).
class DonutFly : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> SprDonut;
    std::array<engine::SpriteRef, 7> _sprites{};
    void SetDonutColor(int color);
};
