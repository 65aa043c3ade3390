// Modes and board helpers of M_Functions.

#include "foundation/tuning/M_Functions.h"

#include <cmath>

#include "engine/Transform.h"

std::string M_Functions::ABTestGroupName() {
    return isPlan_TestMap ? "Test003_LvUp1" : "Normal003";
}

int M_Functions::GetMapIndexFromLevel(int level) {
    // Map 1 holds levels 1-10, maps 2-6 twenty each (to 110), later maps twenty-five each.
    if (level <= 110) return (level + 9) / 20 + 1;
    return (level - 111) / 25 + 7;
}

int M_Functions::CheckDistanceByIndex(engine::Vector2 centerPos, engine::Vector2 checkPos) {
    const int dx = static_cast<int>(std::fabs(checkPos.x - centerPos.x));
    const int dy = static_cast<int>(std::fabs(checkPos.y - centerPos.y));
    return dx > dy ? dx : dy;
}

void M_Functions::SetItemLayer(engine::GameObject* m_item, int y) {
    if (m_item == nullptr || !m_item->alive()) return;
    // Lower rows are drawn in front: row 0 at z -9, row 8 at z -1.
    m_item->transform().localPosition.z = static_cast<float>(y - 9);
}
