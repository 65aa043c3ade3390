#pragma once

// Ice creams: the ones hit this turn (the board's `ActiveIceCreams`) blast at the end of the
// turn, the first at once and the others in the next frame; the turn waits 0.25 s.

#include <vector>

#include "board/BoardMechanic.h"
#include "engine/Object.h"

class StoneManager;

class IceCreams final : public BoardMechanic {
public:
    IceCreams() { blasting_.reserve(81); }
    StepResult EndOfTurn(BoardContext& ctx) override;

private:
    // This turn's ice creams, taken off the board's list (which keeps its room for the next
    // turn): a cell holds one at most.
    std::vector<engine::Ref<StoneManager>> blasting_;
};
