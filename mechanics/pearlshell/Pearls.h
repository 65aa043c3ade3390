#pragma once

// Pearl shells: once a turn with a match, every shell on the board (the board's `PearlShells`)
// closes; a shell that is not standing as an item opens at its next step instead.

#include "board/BoardMechanic.h"

class Pearls final : public BoardMechanic {
public:
    // The shells have been closed this turn (cleared by a kept swap).
    bool isPearlCloseChecked = false;

    void TurnStarted(BoardContext& ctx) override;
    StepResult EndOfTurn(BoardContext& ctx) override;
};
