#pragma once

// Cookie clowns: once a turn with a match, the clowns ready to fly (the board's `CookieClowns`)
// go up one cell, lowest first, and the item above each drops into the cell it leaves; the
// turn waits 2 s. The flight itself is M_GamePlay::CookieClownFlight.

#include <vector>

#include "board/BoardMechanic.h"
#include "engine/Object.h"
#include "engine/PooledVector.h"

class ItemManager;

class ClownFlights final : public BoardMechanic {
public:
    // The clowns have been checked this turn (cleared by a kept swap).
    bool isCookieClownFlyChecked = false;
    // The clowns flying in this check, lowest first.
    engine::PooledVector<engine::Ref<ItemManager>> FlyClowns; // from the block pools

    void TurnStarted(BoardContext& ctx) override;
    StepResult EndOfTurn(BoardContext& ctx) override;
};
