#pragma once

// Portal and belt records of a level. Portal id = kind × 1000 + pair number; belt id =
// line × 1000 + type × 100 + two-digit direction (the side items come from, the side they
// leave to: 1 up, 2 down, 3 left, 4 right).

#include "engine/Math.h"
#include "engine/Object.h"

#include <cstdint>
#include <vector>

class PassDoor;
class PassLine;

enum class PassDoorID : std::int32_t {
    In = 1,
    Out = 2,
    Drop = 3,
    OutDrop = 4,
};

enum class PassLineType : std::int32_t {
    Null = 0,
    In = 1,
    Out = 2,
};

enum class PassLineDir : std::int32_t {
    Null = 0,
    UpDown = 12,
    UpLeft = 13,
    UpRight = 14,
    DownUp = 21,
    DownLeft = 23,
    DownRight = 24,
    LeftUp = 31,
    LeftDown = 32,
    LeftRight = 34,
    RightUp = 41,
    RightDown = 42,
    RightLeft = 43,
};

struct PassDoorPair {
    int DoorID = 0;
    engine::Vector2 Pos_DoorIn{0.0f, 0.0f};
    engine::Vector2 Pos_DoorOut{0.0f, 0.0f};
    engine::Ref<PassDoor> Src_DoorIn;
    engine::Ref<PassDoor> Src_DoorOut;
};

// One belt segment's move: where an item standing on it goes at the belt step.
struct PassLineMove {
    engine::Ref<PassLine> passLine;
    std::vector<engine::Vector2> nextMovePos; // board units from the board centre
    engine::Vector2 nextGridPos{0.0f, 0.0f};
    // Filled by the belt step.
    engine::Ref<engine::GameObject> curGO;
    engine::Ref<engine::Transform> curFS;
    engine::Vector3 curFSPosDelta{0.0f, 0.0f, 0.0f};
    engine::Ref<engine::Transform> fromBottom;
};
