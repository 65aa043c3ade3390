#pragma once

// Conveyor belts: a kept swap tests at the turn's start whether the belts may move, and the
// end of the turn carries every belt's contents one segment on (M_GamePlay::IPassLineMove).
// The belt squares and their moves live in the level's rules.

#include "board/BoardMechanic.h"

class ConveyorBelts final : public BoardMechanic {
public:
    // The belts move at this turn's end (set when a kept swap starts the turn, cleared when
    // the move begins).
    bool isCheckPassLine = false;

    StepResult EndOfTurn(BoardContext& ctx) override;
};
