#pragma once

// Pudding matches: after the machines have made theirs, puddings that now stand in a line are
// cleared; the turn then waits for the new candies.

#include "board/BoardMechanic.h"

class PuddingMatches final : public BoardMechanic {
public:
    StepResult EndOfTurn(BoardContext& ctx) override;
};
