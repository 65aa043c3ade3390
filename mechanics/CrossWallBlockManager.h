#pragma once

// The cross-wall corner grid (stand-in for the cross-wall element: the map the level
// reader fills; the element adds the wall pieces and the wall tests). Corner (x, y), x and
// y 0..9, is the lower-left corner of cell (x, y); its code is at y·10 + x.

#include <array>
#include <string>
#include <string_view>

class CrossWallBlockManager {
public:
    std::array<int, 100> crossWallMap{};
    int mapLine = 0;

    static CrossWallBlockManager& Instance() {
        static CrossWallBlockManager manager;
        return manager;
    }
    void Clear() {
        crossWallMap.fill(0);
        mapLine = 0;
    }
    // One line of the section: entry k goes to corner (k, 9 − mapLine). Lines past the
    // tenth and entries past the tenth are dropped (the level reader rejects such files).
    void InitCrossWallBlockMap(std::string_view line);
    // Stand-ins until the wall pieces land: no wall stops an item leaving a cell downwards or
    // two neighbours from swapping.
    bool CheckCanGoDown(int, int) const { return true; }
    // Stand-in: the wall pieces are placed by the cross-wall element.
    template <class T, class U> void GenerateCrossWallBlckMap(const T&, float, U*) {}
    template <class V> bool CheckTwoItemsCanSwap(V, V) const { return true; }
    int GetCode(int x, int y) const {
        if (x < 0 || x > 9 || y < 0 || y > 9) return 0;
        return crossWallMap[static_cast<std::size_t>(y * 10 + x)];
    }
    // Stand-in until the wall pieces land: diagonal neighbours always reach each other.
    bool CanTwoDiagonalItemReach(int, int, int, int) const { return true; }
};
