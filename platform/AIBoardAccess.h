#pragma once

// What the play-data recorder and the automatic play mode read of the level and do to it.
// The level module provides the one implementation (it registers itself at start-up), so this
// layer reads the board as plain numbers and never includes the board's own headers.

#include <array>
#include <utility>
#include <vector>

#include "engine/Math.h"

// The item of a cell as the snapshot reads it.
struct AIBoardItem {
    bool present = false;        // the item grid holds an object here
    bool hasItemManager = false; // that object is a board item
    int itemType = 0;            // M_ItemType
    int colour = 0;              // M_ItemColor
    bool isIcing = false;
    // The element view's values (0 / false without one).
    int bookPower = 0;
    int spriteIndex = 0;
    bool isShellOpen = false;
    bool gemBoxOpen = false;
};

// One cell: its square (when there is one) and its item.
struct AIBoardCell {
    bool square = false;
    bool canMove = false;
    int squareState = 0;     // main layer, M_SquareState
    int squareStateDown = 0; // bottom layer
    bool isDoorIn = false, isDoorOut = false, isLock = false;
    AIBoardItem item;
};

// One goal slot.
struct AIBoardGoal {
    int code = 0; // Collections; 0 for an empty slot
    int needCount = 0, ownCount = 0;
    bool full = false;
};

struct AIBoardInput {
    std::array<AIBoardCell, 81> cells{}; // cell (x, y) at 9x + y
    std::array<AIBoardGoal, 3> goals{};
    bool hasGoalPanel = false;                                 // the counts come from the top bar
    std::vector<std::pair<engine::Vector2Int, int>> passLines; // grid cell, direction code
    std::vector<engine::Vector2Int> stoneMakers;               // start cells
    std::vector<engine::Vector2Int> itemMachines;              // PosX, PosY
};

class AIBoardAccess {
public:
    virtual ~AIBoardAccess() = default;
    // Takes the current level's board and rules as the ones to read from now on.
    virtual void Bind() = 0;
    // The bound level's state; false (input left empty) without a board.
    virtual bool Read(AIBoardInput& out) = 0;
    // The goal slot 1..3 that counts a colour code, 0 for none.
    virtual int CollectionSlot(int colour) = 0;
    // The board waits for a move.
    virtual bool IsPlaying() = 0;
    // The swap about to be played: the board's current and target items and their centred
    // offsets, as a touch would leave them.
    virtual bool PrepareSwap(engine::Vector2Int touched, engine::Vector2Int other) = 0;
    // Whether the next match spends a move.
    virtual void SetUseStep(bool value) = 0;

    static void Register(AIBoardAccess* access) { registered() = access; }
    static AIBoardAccess* Get() { return registered(); }

private:
    static AIBoardAccess*& registered() {
        static AIBoardAccess* access = nullptr;
        return access;
    }
};
