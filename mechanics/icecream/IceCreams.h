#pragma once

// Ice creams: the ones hit this turn (the board's `ActiveIceCreams`) blast at the end of the
// turn, the first at once and the others in the next frame; the turn waits 0.25 s.

#include "board/BoardMechanic.h"

class IceCreams final : public BoardMechanic {
public:
    StepResult EndOfTurn(BoardContext& ctx) override;
};
