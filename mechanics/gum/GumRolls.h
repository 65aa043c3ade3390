#pragma once

// Gum rolls: a roll lies over a chain of cells (mechanics/gum/TataGum.h). A hit beside the
// head marks the roll; at the end of the turn each marked roll rolls up one piece from its
// tail per mark, a pass every 0.2 s, and the cell a roll leaves is given back with what lay
// under it.

#include <functional>
#include <unordered_map>

#include "board/BoardMechanic.h"
#include "engine/Routine.h"
#include "engine/Math.h"
#include "engine/PooledVector.h"

class GumRolls final : public BoardMechanic {
public:
    // A roll was marked this turn: the end of turn rolls the marked ones up.
    bool isTataClean = false;
    // The marks of each roll this turn, by its head's instance id, and the most any roll has
    // (the number of passes). Its nodes come from the block pools.
    std::unordered_map<int, int, std::hash<int>, std::equal_to<int>,
                       engine::detail::PoolAllocator<std::pair<const int, int>>>
        TargetCleanTataGumCountDic;
    int maxCleanTataGumCount = 0;

    StepResult EndOfTurn(BoardContext& ctx) override;
    // The passes: each marked roll rolls up one piece per pass while it has marks left; then
    // the refill.
    engine::Routine TryCleanTata(M_GamePlay& gp);
    // Gives the cell back: its square as the level file has it and the item or element that
    // lay under the gum.
    static void CleanTataGum(M_GamePlay& gp, engine::Vector2 pos);
};
