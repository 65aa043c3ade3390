#pragma once

// Lamps: when every lamp on the board (the board's `LampList`) is lit at the end of a turn,
// they fly to their goal, or are cleared where no lamp goal is left to fill; the turn then
// waits for the new candies.

#include "board/BoardMechanic.h"

class Lamps final : public BoardMechanic {
public:
    StepResult EndOfTurn(BoardContext& ctx) override;
};
