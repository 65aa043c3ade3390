#pragma once

// Santa-gift boxes: at the end of a turn the oldest waiting box creates its special candies
// (the level's positive-create queue, `LevelRules::TryDoPC`); the turn waits for it.

#include "board/BoardMechanic.h"

class SantaGifts final : public BoardMechanic {
public:
    StepResult EndOfTurn(BoardContext& ctx) override;
};
