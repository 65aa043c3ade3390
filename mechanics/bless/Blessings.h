#pragma once

// Blessing and magic grass: the blessings of the last turn wear off once a turn (at the first
// refill after a kept swap, or here at the end of the turn), a ready role skill goes off, and
// on magic-grass levels each plain candy of a goal colour standing on magic grass is blessed.

#include "board/BoardMechanic.h"

class Blessings final : public BoardMechanic {
public:
    // The last turn's blessings have worn off this turn (cleared by a kept swap).
    bool isChangeBless = false;
    // The magic grass blesses this turn (set by a kept swap, cleared by the step).
    bool isGrassGrow = false;

    void TurnStarted(BoardContext& ctx) override;
    StepResult EndOfTurn(BoardContext& ctx) override;
};
