#pragma once
// Distances between board cells, given as (column, row) float pairs.

#include "engine/Math.h"
#include "engine/Object.h"

class M_GamePlay;

class MapManager : public engine::Component {
public:
    static engine::Ref<MapManager> Instance;
    engine::Ref<M_GamePlay> m_gamePlay;
    float UnitScale = 160;

    // |dx| + |dy|, each rounded.
    int checkDistanceByIndex(engine::Vector2 pos1, engine::Vector2 pos2) const;
    // max(|dx|, |dy|), each rounded.
    int checkNearbyDistanceByIndex(engine::Vector2 pos1, engine::Vector2 pos2) const;
    // Truncated: max(|dx|, |dy|), plus 1 on a diagonal (the same cell counts 1).
    int checkLongDistanceByIndex(engine::Vector2 pos1, engine::Vector2 pos2) const;
    // Distance of a blast wave by its blast code.
    int CheckDistance(engine::Vector2 pos1, engine::Vector2 pos2, int index) const;
    int checkDistanceByPixel(engine::Vector2 pos1, engine::Vector2 pos2) const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
