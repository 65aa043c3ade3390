#pragma once

// Cross walls: thin wall pieces on the corners of the board's squares. Corner (x, y), x and y
// 0..9, is the lower-left corner of cell (x, y); its code is at y·10 + x. A piece closes some
// of the four square edges that leave its corner; the wall tests below answer whether a swap,
// a straight fall or a diagonal slide may pass.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Resources.h"

// The four edges that leave a corner.
enum class ConnectedDir : int {
    UP = 0,    // between cells (x-1, y) and (x, y)
    DOWN = 1,  // between cells (x-1, y-1) and (x, y-1)
    LEFT = 2,  // between cells (x-1, y-1) and (x-1, y)
    RIGHT = 3, // between cells (x, y-1) and (x, y)
};

// The component of one wall piece: true means the edge in that direction is open.
class CrossWallBlock : public engine::Component {
public:
    std::array<bool, 4> m_bCanConnectedArray{};
    bool CheckCanConnected(ConnectedDir dir) const {
        return m_bCanConnectedArray[static_cast<std::size_t>(dir)];
    }
};

class CrossWallBlockManager {
public:
    std::array<int, 100> crossWallMap{};
    // The piece at each corner, [x][y]; destroyed pieces (an earlier level) count as absent.
    std::array<std::array<engine::Ref<CrossWallBlock>, 10>, 10> crossWallArray{};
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
    // Builds the pieces of the code map under `parent`. A list shorter than the 21 templates
    // the codes need is replaced by the built-in pieces (an error is logged when the list was
    // not empty); a code past the end of the list builds no piece (logged).
    void GenerateCrossWallBlckMap(const std::vector<const engine::Template*>& blocks,
                                  float UnitScale, engine::Transform* parent);
    // The replacement piece of the code at corner row i, column j, or none.
    engine::GameObject* ReplaceEdgeObject(int i, int j, int crossWallIndex,
                                          const std::vector<const engine::Template*>& blocks,
                                          engine::Transform* parent);

    // Wall tests (J and x are columns, I and y rows).
    bool CheckTwoItemsCanSwap(int firstJ, int firstI, int secondJ, int secondI) const;
    bool CheckTwoItemsCanSwap(engine::Vector2 first, engine::Vector2 second) const;
    bool CheckCanGoDown(int x, int y) const;
    bool CheckTwoItemsAngle(int firstJ, int firstI, int secondJ, int secondI) const;
    bool CanTwoDiagonalItemReach(int i, int j, int x, int y) const;

    int GetCode(int x, int y) const {
        if (x < 0 || x > 9 || y < 0 || y > 9) return 0;
        return crossWallMap[static_cast<std::size_t>(y * 10 + x)];
    }
    // The piece at corner (x, y), or none.
    const CrossWallBlock* PieceAt(int x, int y) const;
    // The built-in wall pieces: 0..3 close the single segment down, up, right, left of the
    // corner; 4..14 are lines, corners, tees and a cross; 15..18 the border forms of 0..3;
    // 19 and 20 the alternates of 8 and 9.
    static const std::vector<const engine::Template*>& BuiltInBlocks();
};
