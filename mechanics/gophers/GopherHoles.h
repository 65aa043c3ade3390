#pragma once

// Gopher holes: a kept swap advances the holes' appear-and-run cycle at the end of the turn;
// collecting the last gopher up refreshes every hole at once. The holes' views are
// GopherCandyManager; their records live in the level's GopherModeInfo.

#include "board/BoardMechanic.h"
#include "engine/Math.h"

class GopherHoles final : public BoardMechanic {
public:
    // The cycle moves on this turn (set by a kept swap, cleared by the step).
    bool IsGopherChange = false;
    // The last collect left no gopher up: the step refreshes all holes instead.
    bool IsRefreshAllGopher = false;
    // The holes' first showing has played its sound.
    bool IsPlayGopherAudio = false;
    // Holes with a view at the last collect.
    int ActiveHole = 0;

    void TurnStarted(BoardContext& ctx) override;
    StepResult EndOfTurn(BoardContext& ctx) override;
    // A clear at `pos` (cell index): collects the gopher up in its hole there.
    void GopherCheck(BoardContext& ctx, engine::Vector2 pos);
    // The hole of cell (x, y) made anew, without a gopher, after a booster took its view off
    // the board: a hole stays for the whole level.
    static void PutBackHole(M_GamePlay& gp, int x, int y);
};
