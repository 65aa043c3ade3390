#pragma once
// Stand-in of the colour-wheel bomb (2x2 element): its record and the two calls the board
// makes.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/Debug.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/StandIn.h"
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
    static void InitBomb(const std::shared_ptr<ColorBombItem>&) {
        STAND_IN("ColorBombManager.InitBomb");
    }
    // The view shows slice `index` cleared; `isClean` for the last one.
    void CleanColor(int index, bool isClean) { STAND_IN("ColorBombManager.CleanColor"); }
    static void BombStart(engine::GameObject*) { STAND_IN("ColorBombManager.BombStart"); }
};
