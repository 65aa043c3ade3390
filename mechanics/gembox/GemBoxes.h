#pragma once

// Gem boxes: once a turn with a match, every gem box on the board (the board's `GemBoxs`)
// opens or closes; a box that has just come with its extend area skips that toggle once.

#include <vector>

#include "board/BoardMechanic.h"
#include "engine/Object.h"

class StoneManager;

class GemBoxes final : public BoardMechanic {
public:
    // The boxes have toggled this turn (cleared by a kept swap).
    bool isChangeGemBoxState = true;
    // Boxes made with an extend area since the last toggle.
    std::vector<engine::Ref<StoneManager>> extendGembox;

    void TurnStarted(BoardContext& ctx) override;
    StepResult EndOfTurn(BoardContext& ctx) override;
};
