/*
 * Answers distance questions between board cells by passing each to the shared cell helpers, and
 * takes its cell size from the board when the scene starts.
 */
#include "board/MapManager.h"

#include "board/Cells.h"
#include "board/M_GamePlay.h"

engine::Ref<MapManager> MapManager::Instance;

void MapManager::Awake() {
    Instance = engine::Ref<MapManager>(this);
    m_gamePlay = M_GamePlay::Instance;
}

void MapManager::Start() {
    // The board may not have existed yet when Awake ran.
    if (!m_gamePlay) m_gamePlay = M_GamePlay::Instance;
    if (auto* gp = m_gamePlay.get()) UnitScale = gp->UnitScale;
}

void MapManager::OnDestroy() {
    if (Instance.get() == this) Instance = {};
}

int MapManager::checkDistanceByIndex(engine::Vector2 a, engine::Vector2 b) const {
    return cells::Distance(a, b);
}

int MapManager::checkNearbyDistanceByIndex(engine::Vector2 a, engine::Vector2 b) const {
    return cells::NearbyDistance(a, b);
}

int MapManager::checkLongDistanceByIndex(engine::Vector2 a, engine::Vector2 b) const {
    return cells::LongDistance(a, b);
}

int MapManager::CheckDistance(engine::Vector2 a, engine::Vector2 b, int index) const {
    return cells::WaveDistance(a, b, index);
}

// With UnitScale 160, (320, 160) and (0, 0) become cells (2, 1) and (0, 0), distance 3.
int MapManager::checkDistanceByPixel(engine::Vector2 a, engine::Vector2 b) const {
    return checkDistanceByIndex(a / UnitScale, b / UnitScale);
}
