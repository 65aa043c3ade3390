#pragma once

// Bomb boxes: once a turn with a match, every bomb box on the board counts down one step; a box
// at its last step goes off and leaves its cell. The fewest steps left on any box is kept so
// the last turn can wait for flights before a box at one step goes off.

#include "board/BoardMechanic.h"

class BombBoxes final : public BoardMechanic {
public:
    // The boxes have counted down this turn (cleared by a kept swap).
    bool isChangeBombPower = true;
    // The fewest steps left on a box after the last count-down.
    int MinBombStep = 5;

    void TurnStarted(BoardContext& ctx) override;
    StepResult EndOfTurn(BoardContext& ctx) override;
};
