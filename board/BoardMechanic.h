#pragma once

// A mechanic of the board (gum, belts, jelly, scorched squares, ...): one object holding its
// state and its steps, registered with the board once, in the order its end-of-turn step runs
// (mechanics/BoardMechanics.cpp). The board calls every registered mechanic at its hooks and
// hands it the board it works on; a mechanic never reaches the board through `Instance`.

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "engine/Math.h"

class M_GamePlay;
class LevelRules;
class MoveEffectManager;

// The board a hook works on: the level controller, the level's rules and the board's effects.
// The end of turn always has rules; the other hooks may run on a bare board without them, and
// without an effects object.
struct BoardContext {
    M_GamePlay& board;
    LevelRules* rules = nullptr;
    MoveEffectManager* effects = nullptr;
};

// What an end-of-turn step leaves the chain: go on to the next step, or stop here because the
// step handed the turn to something it waits for (a routine, a wait, a parked state); the
// chain runs again from its first step when the turn machine comes back.
enum class StepResult { Next, Wait };

class BoardMechanic {
public:
    virtual ~BoardMechanic() = default;
    // The board starts (its first frame): the state a level begins with.
    virtual void SetUp(BoardContext& ctx) {}
    // The player's swap was kept: a new turn begins.
    virtual void TurnStarted(BoardContext& ctx) {}
    // The mechanic's step of the end-of-turn chain.
    virtual StepResult EndOfTurn(BoardContext& ctx) { return StepResult::Next; }
    // A matched group is about to be cleared, once per group, before any of its cells goes:
    // the group's cells in grid positions.
    virtual void CellsCleared(BoardContext& ctx, std::span<const engine::Vector2> cells) {}
    // A special candy's blast goes off: its cell, then its code in x, then the cells it covers.
    virtual void Blast(BoardContext& ctx, std::span<const engine::Vector2> entry) {}
    // A booster was launched: its target and its list of cells to clear are set, nothing is
    // cleared yet.
    virtual void BoosterLaunched(BoardContext& ctx) {}
    // The level's goal slot (1 to 3) moved by n.
    virtual void GoalCounted(BoardContext& ctx, int slot, int n) {}
};

// The registered mechanics, in the order of the end-of-turn chain.
std::vector<std::unique_ptr<BoardMechanic>> MakeBoardMechanics();

// A number for each mechanic type the board is asked for (M_GamePlay::FindMechanic), handed out
// from 0 in the order first asked.
namespace mechanic_types {
std::size_t NextSlot();
template <class T> std::size_t Slot() {
    static const std::size_t slot = NextSlot();
    return slot;
}
} // namespace mechanic_types
