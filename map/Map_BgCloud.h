#pragma once
// A map panel: the three anchors its level buttons sit on.

#include <array>

#include "engine/Object.h"

namespace engine {
class Transform;
}

class Map_BgCloud : public engine::Component {
public:
    std::array<engine::Ref<engine::Transform>, 3> btnLevel{};
};
