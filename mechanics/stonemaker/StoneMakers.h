#pragma once

// Chocolate machines: at the end of a turn, the machines whose line takes chocolate make it
// (CreateStone), and machines that may go and were asked to are removed with an effect. A
// machine whose made chocolate was hit this move rests until the next move.

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "board/BoardMechanic.h"
#include "engine/Math.h"
#include "engine/PooledVector.h"

struct StoneMakerInfo;

class StoneMakers final : public BoardMechanic {
public:
    using Maker = std::shared_ptr<StoneMakerInfo>;

    // The level's first check: no machine goes yet (cleared once chocolate has been made).
    bool InitStoneMechine = true;
    // Machines to remove, machines that make chocolate this turn, machines resting this move
    // (from the block pools: a turn fills and empties them).
    engine::PooledVector<Maker> readyToDelete_StoneMaker, Level_StoneMaker_Ready,
        nonActivity_StoneMaker;
    // Cells a line test has already given to a machine this check (from the block pools).
    engine::PooledVector<engine::Vector2> checkedPos_StoneMaker;
    // The cells each machine has made chocolate on; nodes and lists from the block pools.
    using MadeCells = engine::PooledVector<engine::Vector2>;
    std::map<Maker, MadeCells, std::less<Maker>,
             engine::detail::PoolAllocator<std::pair<const Maker, MadeCells>>>
        stonePos_Dictionary;

    StepResult EndOfTurn(BoardContext& ctx) override;
};
