#pragma once
// Stand-in of the colour-wheel bomb (2x2 element): its record and the two calls the board
// makes. The level mechanics replace it.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/Debug.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "foundation/enums/M_ItemColor.h"

struct ColorBombItem {
    engine::Ref<engine::GameObject> Bomb_Go;
    engine::Vector2 Bomb_Pos{};
    std::vector<engine::Vector2> Destroy_PosList;
    std::array<M_ItemColor, 6> ColorLefts{};
    int ColorCount = 6; // slices not yet cleared
};

class ColorBombManager : public engine::Component {
public:
    static void InitBomb(const std::shared_ptr<ColorBombItem>&) {}
    // The view shows slice `index` cleared; `isClean` for the last one.
    void CleanColor(int index, bool isClean) {
        engine::Debug::Log("[stand-in] ColorBombManager.CleanColor " + std::to_string(index) +
                           (isClean ? " last" : ""));
    }
    static void BombStart(engine::GameObject*) {
        engine::Debug::Log("[stand-in] ColorBombManager.BombStart");
    }
};
