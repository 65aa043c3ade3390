// Stand-in for the five-match colour that a blast asks for; it goes away when the five-match
// sequence lands.
#include <cmath>

#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/MoveEffectManager.h"
#include "board/SquareManager.h"
#include "level/LevelManager.h"

// The first candy colour on the board outside this check's cleared cells.
M_ItemColor M_GamePlay::GetFiveMarchColor() {
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            ItemManager* im = ItemAt(x, y);
            if (!im) continue;
            const int c = static_cast<int>(im->m_Color);
            if (c < 1 || c > 6) continue;
            bool cleared = false;
            for (const auto& v : m_wholeMarch)
                if (v.x == x && v.y == y) cleared = true;
            if (!cleared) return im->m_Color;
        }
    return M_ItemColor::Color_Null;
}
