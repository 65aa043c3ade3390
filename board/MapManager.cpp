#include "board/MapManager.h"

#include <algorithm>
#include <cmath>

#include "board/M_GamePlay.h"

engine::Ref<MapManager> MapManager::Instance;

namespace {
int RoundAbs(float v) {
    return engine::Mathf::RoundToInt(std::fabs(v));
}
int TruncAbs(float v) {
    return static_cast<int>(std::fabs(v));
}
} // namespace

void MapManager::Awake() {
    Instance = engine::Ref<MapManager>(this);
    m_gamePlay = M_GamePlay::Instance;
}

void MapManager::Start() {
    if (!m_gamePlay) m_gamePlay = M_GamePlay::Instance;
    if (auto* gp = m_gamePlay.get()) UnitScale = gp->UnitScale;
}

void MapManager::OnDestroy() {
    if (Instance.get() == this) Instance = {};
}

int MapManager::checkDistanceByIndex(engine::Vector2 a, engine::Vector2 b) const {
    return RoundAbs(b.x - a.x) + RoundAbs(b.y - a.y);
}

int MapManager::checkNearbyDistanceByIndex(engine::Vector2 a, engine::Vector2 b) const {
    return std::max(RoundAbs(b.x - a.x), RoundAbs(b.y - a.y));
}

int MapManager::checkLongDistanceByIndex(engine::Vector2 a, engine::Vector2 b) const {
    const int dx = TruncAbs(b.x - a.x);
    const int dy = TruncAbs(b.y - a.y);
    return std::max(dx, dy) + (dx == dy ? 1 : 0);
}

int MapManager::CheckDistance(engine::Vector2 a, engine::Vector2 b, int index) const {
    const int dx = TruncAbs(b.x - a.x);
    const int dy = TruncAbs(b.y - a.y);
    switch (index) {
    case 1:
    case 1011:
        return std::max(dx, dy);
    case 2:
        return dx;
    case 3:
        return dy;
    case 1012:
    case 1022:
        return std::min(dx, dy);
    default:
        return 0;
    }
}

int MapManager::checkDistanceByPixel(engine::Vector2 a, engine::Vector2 b) const {
    return checkDistanceByIndex(a / UnitScale, b / UnitScale);
}
