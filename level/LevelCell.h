#pragma once

#include <compare>

// A board cell (column x 0..8 from the left, row y 0..8 from the bottom) and a point in
// cell units (key-bear centres and extend bombs can lie between cells).
struct LevelCell {
    int x = 0;
    int y = 0;
    friend bool operator==(const LevelCell&, const LevelCell&) = default;
    friend auto operator<=>(const LevelCell&, const LevelCell&) = default;
};

struct LevelPoint {
    float x = 0.0f;
    float y = 0.0f;
    friend bool operator==(const LevelPoint&, const LevelPoint&) = default;
};
