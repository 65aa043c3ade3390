#pragma once
// The board's cell vocabulary, shared by board, match, collect and mechanics. A cell is the
// pair (x, y) that the board's lists hold as a Vector2 of whole numbers: x the column from
// the left, y the row from the bottom, both 0..8.

#include <algorithm>
#include <bitset>
#include <cstddef>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

#include "engine/Math.h"

class ItemManager;
namespace engine {
class GameObject;
}

namespace cells {

using Cell = engine::Vector2;

inline constexpr int kSize = 9; // the board is kSize x kSize cells

inline Cell ToCell(int x, int y) {
    return {static_cast<float>(x), static_cast<float>(y)};
}

// A cell coordinate to its whole number: nearest, halves to even (how the board rounds).
inline int Round(float v) {
    return static_cast<int>(std::nearbyint(v));
}
// Nearest whole number, halves away from zero (how the element steps round their positions).
inline int RoundHalfAway(float v) {
    return static_cast<int>(std::lround(v));
}

inline constexpr bool InBounds(int x, int y) {
    return x >= 0 && x < kSize && y >= 0 && y < kSize;
}

inline bool Same(const Cell& a, const Cell& b) {
    return a.x == b.x && a.y == b.y;
}

inline bool Contains(std::span<const Cell> list, const Cell& c) {
    return std::any_of(list.begin(), list.end(), [&](const Cell& v) { return Same(v, c); });
}

// A list of cells that also marks the board's cells in it, so that asking for a cell of the
// board reads one bit; other points (off the board, between cells) are looked for in the list.
class HandledCells {
public:
    void push_back(const Cell& c) {
        list_.push_back(c);
        if (const int i = BoardIndex(c); i >= 0) marks_.set(static_cast<std::size_t>(i));
    }
    bool contains(const Cell& c) const {
        if (const int i = BoardIndex(c); i >= 0) return marks_.test(static_cast<std::size_t>(i));
        return Contains(list_, c);
    }
    void clear() {
        list_.clear();
        marks_.reset();
    }
    void reserve(std::size_t n) { list_.reserve(n); }
    std::size_t size() const { return list_.size(); }
    bool empty() const { return list_.empty(); }

private:
    // x * kSize + y for a cell of the board given in whole numbers, else -1.
    static int BoardIndex(const Cell& c) {
        if (!(c.x >= 0 && c.x < kSize && c.y >= 0 && c.y < kSize)) return -1;
        const int x = static_cast<int>(c.x), y = static_cast<int>(c.y);
        if (static_cast<float>(x) != c.x || static_cast<float>(y) != c.y) return -1;
        return x * kSize + y;
    }
    std::vector<Cell> list_;
    std::bitset<kSize * kSize> marks_;
};

// The item component of a board object; none for an empty cell or a destroyed object.
ItemManager* ItemOf(engine::GameObject* go);

// ---- distances between cells -----------------------------------------------------------------
// |dx| + |dy|, each rounded.
inline int Distance(Cell a, Cell b) {
    return Round(std::fabs(b.x - a.x)) + Round(std::fabs(b.y - a.y));
}
// max(|dx|, |dy|), each rounded.
inline int NearbyDistance(Cell a, Cell b) {
    return std::max(Round(std::fabs(b.x - a.x)), Round(std::fabs(b.y - a.y)));
}
// Truncated: max(|dx|, |dy|), plus 1 on a diagonal (the same cell counts 1).
inline int LongDistance(Cell a, Cell b) {
    const int dx = static_cast<int>(std::fabs(b.x - a.x));
    const int dy = static_cast<int>(std::fabs(b.y - a.y));
    return std::max(dx, dy) + (dx == dy ? 1 : 0);
}
// The distance a blast wave counts by its blast code: rings for a bomb (1, 1011), columns
// for a row blast (2), rows for a column blast (3), the nearer axis for a cross (1012, 1022).
inline int WaveDistance(Cell a, Cell b, int index) {
    const int dx = static_cast<int>(std::fabs(b.x - a.x));
    const int dy = static_cast<int>(std::fabs(b.y - a.y));
    switch (index) {
    case 1:
    case 1011:
        return std::max(dx, dy);
    case 2:
        return dx;
    case 3:
        return dy;
    case 1012:
    case 1022:
        return std::min(dx, dy);
    default:
        return 0;
    }
}

// ---- directions ------------------------------------------------------------------------------
// A level file's direction code as a one-cell step: 1 up, 2 down, 3 left, 4 right; none for
// any other code.
inline std::optional<engine::Vector2Int> DirectionStep(int code) {
    switch (code) {
    case 1:
        return engine::Vector2Int{0, 1};
    case 2:
        return engine::Vector2Int{0, -1};
    case 3:
        return engine::Vector2Int{-1, 0};
    case 4:
        return engine::Vector2Int{1, 0};
    default:
        return std::nullopt;
    }
}

} // namespace cells
