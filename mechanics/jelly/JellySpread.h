#pragma once

// Jelly: a kept swap that hits no jelly lets one jelly spread onto a neighbour at the end of
// the turn, a plain candy first, then an empty square, then a special candy. The jellies
// themselves are M_GamePlay::Level_Jelly; the spread's operations stay there (AddJelly, ...).

#include <functional>

#include "board/BoardMechanic.h"

class SquareManager;

class JellySpread final : public BoardMechanic {
public:
    // No jelly spreads this turn: set by the step itself and by a hit on a jelly, cleared by a
    // kept swap in a jelly level.
    bool isAddJelly = true;
    // A spread upwards kept for when no other order spreads at all.
    std::function<void()> waitToAddJelly;

    StepResult EndOfTurn(BoardContext& ctx) override;

    // A hit on a jelly square whose jelly has already left the cell: the square becomes
    // Normal, the jelly leaves Level_Jelly, and no jelly spreads this turn.
    static void OpenBareSquare(M_GamePlay& gp, SquareManager& sq, int x, int y);
};
