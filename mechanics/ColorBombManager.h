#pragma once
// Stand-in of the colour-wheel bomb (2x2 element): its record and the two calls the board
// makes. The level mechanics replace it.

#include <array>
#include <memory>
#include <vector>

#include "engine/Debug.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "foundation/M_ItemColor.h"

struct ColorBombItem {
    engine::Ref<engine::GameObject> Bomb_Go;
    engine::Vector2 Bomb_Pos{};
    std::vector<engine::Vector2> Destroy_PosList;
    std::array<M_ItemColor, 6> ColorLefts{};
};

class ColorBombManager : public engine::Component {
public:
    static void InitBomb(const std::shared_ptr<ColorBombItem>&) {}
    static void BombStart(engine::GameObject*) {
        engine::Debug::Log("[stand-in] ColorBombManager.BombStart");
    }
};
