#pragma once

// Push rockets: a rocket charged by the candies of its colour (the clears fill its count) is
// pushed at the end of the turn along its path to the board edge, hitting each cell it
// crosses, and leaves the board; a rocket standing on jam spreads the jam along its path.

#include <memory>
#include <vector>

#include "board/BoardMechanic.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/PooledVector.h"
#include "engine/Routine.h"

struct PushRocketInfo;

class ChargedRockets final : public BoardMechanic {
public:
    // The rockets charged this turn, in the order they were charged; pushed at the end of it
    // (from the block pools).
    engine::PooledVector<std::shared_ptr<PushRocketInfo>> activePushRockets;
    // How long the charge effect of this turn still plays: the end of the turn waits for it.
    float m_IsWaitForRocketFX = 0;

    StepResult EndOfTurn(BoardContext& ctx) override;
    // Pushes the charged rockets one after the other, then the refill.
    engine::Routine PushRocketPushing(M_GamePlay& gp);
    // A pushed rocket's hit on one cell of its path.
    void PushRocketHit(M_GamePlay& gp, engine::Vector2Int cell,
                       engine::Ref<engine::GameObject> item, std::shared_ptr<PushRocketInfo> rec,
                       float totalDelay, bool isLast);
};
