#pragma once

// Hens: the ones hit this turn (the board's `ActiveHens`) lay their eggs at the end of the
// turn, the first at once and the others within 0.3 s; the turn waits 2.64 s and checks again.

#include "board/BoardMechanic.h"

class Hens final : public BoardMechanic {
public:
    StepResult EndOfTurn(BoardContext& ctx) override;
};
