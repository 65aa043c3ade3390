#pragma once

// Grow mode: once a turn with a match, each plain candy on grow ground that is not of a goal
// colour turns, with a chance of 25 in 100, into the level's grown candy; the board is then
// checked again. The first grow cell is marked at set-up (M_GamePlay::InitGrowPos).

#include "board/BoardMechanic.h"

class GrowGround final : public BoardMechanic {
public:
    // The ground has grown this turn (cleared by a kept swap).
    bool isGrow = true;

    void TurnStarted(BoardContext& ctx) override;
    StepResult EndOfTurn(BoardContext& ctx) override;
};
