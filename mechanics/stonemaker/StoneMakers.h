#pragma once

// Chocolate machines: at the end of a turn, the machines whose line takes chocolate make it
// (CreateStone), and machines that may go and were asked to are removed with an effect. A
// machine whose made chocolate was hit this move rests until the next move.

#include <map>
#include <memory>
#include <vector>

#include "board/BoardMechanic.h"
#include "engine/Math.h"

struct StoneMakerInfo;

class StoneMakers final : public BoardMechanic {
public:
    using Maker = std::shared_ptr<StoneMakerInfo>;

    // The level's first check: no machine goes yet (cleared once chocolate has been made).
    bool InitStoneMechine = true;
    // Machines to remove, machines that make chocolate this turn, machines resting this move.
    std::vector<Maker> readyToDelete_StoneMaker, Level_StoneMaker_Ready, nonActivity_StoneMaker;
    // Cells a line test has already given to a machine this check.
    std::vector<engine::Vector2> checkedPos_StoneMaker;
    // The cells each machine has made chocolate on.
    std::map<Maker, std::vector<engine::Vector2>> stonePos_Dictionary;

    StepResult EndOfTurn(BoardContext& ctx) override;
};
