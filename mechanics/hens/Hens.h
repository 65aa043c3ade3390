#pragma once

// Hens: the ones hit this turn (the board's `ActiveHens`) lay their eggs at the end of the
// turn, the first at once and the others within 0.3 s; the turn waits 2.64 s and checks again.

#include <vector>

#include "board/BoardMechanic.h"
#include "engine/Object.h"

class StoneManager;

class Hens final : public BoardMechanic {
public:
    Hens() { laying_.reserve(81); }
    StepResult EndOfTurn(BoardContext& ctx) override;

private:
    // This turn's hens, taken off the board's list (which keeps its room for the next turn):
    // a cell holds one at most.
    std::vector<engine::Ref<StoneManager>> laying_;
};
