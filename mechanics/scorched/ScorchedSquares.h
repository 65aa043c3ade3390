#pragma once

// Scorched squares: once a turn, each plain candy standing on a scorched square catches fire
// with a chance of 30 in 100 (`ItemManager::BeScoreched`).

#include "board/BoardMechanic.h"

class ScorchedSquares final : public BoardMechanic {
public:
    // The squares still burn this turn: set when the board starts and when a turn begins,
    // cleared by the end-of-turn step.
    bool isScoreched = false;

    void SetUp(BoardContext& ctx) override;
    void TurnStarted(BoardContext& ctx) override;
    StepResult EndOfTurn(BoardContext& ctx) override;
};
