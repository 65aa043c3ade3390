#pragma once

// Pudding machines: the machines that can make a pudding in this move (picked once a move, at
// the first end of turn after it) play their making animation; the turn waits 0.7 s. The
// machines' views are PuddingMechineManager; the board lists them all in `tmpPuddingMechines`.

#include <vector>

#include "board/BoardMechanic.h"
#include "engine/Object.h"

class PuddingMechineManager;

class PuddingMakers final : public BoardMechanic {
public:
    // The machines picked for this move.
    std::vector<engine::Ref<PuddingMechineManager>> ActiviePuddingMechines;
    // This move's machines are picked (cleared when a move is made; none before the first).
    bool bHasInitPudding = true;

    StepResult EndOfTurn(BoardContext& ctx) override;
    // Picks this move's machines, once a move.
    void InitPuddingMechines(BoardContext& ctx);
};
