#pragma once

// Chemical bottles: the ones hit this turn (the board's `ActiveChemicalBottle`) burst at the
// end of the turn, after the board has listed the cells their cream may cover; the turn waits
// 1.5 s.

#include "board/BoardMechanic.h"

class ChemicalBottles final : public BoardMechanic {
public:
    StepResult EndOfTurn(BoardContext& ctx) override;
};
