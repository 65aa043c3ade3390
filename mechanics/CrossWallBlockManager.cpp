/*
 * Reads the wall layout, builds a piece for each marked corner of the grid and answers whether
 * walls stand between cells. The 9x9 cells have 10x10 corners, and corner (x, y) is the lower-left
 * corner of cell (x, y). InitCrossWallBlockMap takes the layout line by line, then
 * GenerateCrossWallBlckMap fills crossWallArray, which the queries read through PieceAt. The map
 * is indexed row first and the array column first. A corner without a piece counts as open in each
 * direction.
 */
#include "mechanics/CrossWallBlockManager.h"

#include <cstdlib>
#include <memory>

#include "engine/Debug.h"
#include "engine/Random.h"
#include "rules/LevelText.h"
#include "rules/LevelRules.h"

namespace {

// Map codes are one higher than template indexes, since 0 means no wall. Templates 15 to 20 repeat
// the flags of 0 to 3, 8 and 9, so among the built-in pieces swapping one for its twin does not
// change which moves are open.
constexpr std::size_t kTemplatesNeeded = 21;

// Open flags (UP, DOWN, LEFT, RIGHT) of the built-in pieces, by template index.
constexpr std::array<std::array<bool, 4>, kTemplatesNeeded> kBuiltInFlags{{
    {true, false, true, true},    // 0: segment down
    {false, true, true, true},    // 1: segment up
    {true, true, true, false},    // 2: segment right
    {true, true, false, true},    // 3: segment left
    {false, false, true, true},   // 4: vertical line
    {true, true, false, false},   // 5: horizontal line
    {false, true, true, false},   // 6: up and right
    {true, false, true, false},   // 7: right and down
    {true, false, false, true},   // 8: down and left
    {false, true, false, true},   // 9: left and up
    {false, false, true, false},  // 10: tee without left
    {false, false, false, true},  // 11: tee without right
    {true, false, false, false},  // 12: tee without up
    {false, true, false, false},  // 13: tee without down
    {false, false, false, false}, // 14: cross
    {true, false, true, true},    // 15: segment down at the border
    {false, true, true, true},    // 16: segment up at the border
    {true, true, true, false},    // 17: segment right at the border
    {true, true, false, true},    // 18: segment left at the border
    {true, false, false, true},   // 19: alternate of 8
    {false, true, false, true},   // 20: alternate of 9
}};

// The range of cells, 0 to 8. Corners run to 9 and are checked in PieceAt instead.
bool InGrid(int v) {
    return v >= 0 && v <= 8;
}

// A cell without a square: main code 0 (cells off the board count as missing).
bool MissingCell(int x, int y) {
    if (!InGrid(x) || !InGrid(y)) return true;
    LevelRules* lm = LevelRules::Instance.get();
    // Without level rules no cell on the board counts as missing, so inner segments keep their
    // plain piece.
    if (!lm) return false;
    return lm->map_Upper[y * 9 + x] == 0;
}

// Takes a template index, not a map code: callers subtract 1 or add the offset of a twin
// themselves.
engine::GameObject* Build(const std::vector<const engine::Template*>& blocks, int index,
                          engine::Transform* parent) {
    if (index < 0 || static_cast<std::size_t>(index) >= blocks.size() || !blocks[index]) {
        engine::Debug::LogError("cross wall: no wall piece template " + std::to_string(index));
        return nullptr;
    }
    return &engine::Instantiate(*blocks[static_cast<std::size_t>(index)], parent);
}

} // namespace

// Both lists are made on the first call and kept for the program. The second holds bare pointers
// into the first, so the owning list has to come first and stay unchanged.
const std::vector<const engine::Template*>& CrossWallBlockManager::BuiltInBlocks() {
    static const std::vector<std::unique_ptr<engine::Template>> owned = [] {
        std::vector<std::unique_ptr<engine::Template>> v;
        for (std::size_t k = 0; k < kTemplatesNeeded; ++k) {
            const std::array<bool, 4> flags = kBuiltInFlags[k];
            v.push_back(std::make_unique<engine::Template>(
                "LevelRes/CrossWall/" + std::to_string(k), [flags](engine::GameObject& root) {
                    root.AddComponent<CrossWallBlock>().m_bCanConnectedArray = flags;
                }));
        }
        return v;
    }();
    static const std::vector<const engine::Template*> list = [] {
        std::vector<const engine::Template*> v;
        for (const auto& t : owned)
            v.push_back(t.get());
        return v;
    }();
    return list;
}

void CrossWallBlockManager::InitCrossWallBlockMap(std::string_view line) {
    // The layout is written from the top down: with mapLine at 0 the line fills row 9, with
    // mapLine at 9 it fills row 0, and further lines are ignored.
    const int row = 9 - mapLine;
    ++mapLine;
    if (row < 0) return;
    int k = 0;
    for (const std::string& piece : LevelText::Split(line, ' ', false)) {
        if (k > 9) break;
        // Text that is not a number becomes 0 but still uses up its column, so the codes after it
        // do not shift.
        crossWallMap[static_cast<std::size_t>(row * 10 + k)] =
            LevelText::ParseInt(piece).value_or(0);
        ++k;
    }
}

void CrossWallBlockManager::GenerateCrossWallBlckMap(
    const std::vector<const engine::Template*>& blocks, float UnitScale,
    engine::Transform* parent) {
    const std::vector<const engine::Template*>* list = &blocks;
    // A list that is too short is replaced as a whole, never mixed with built-in pieces. An empty
    // one is accepted without an error message.
    if (blocks.size() < kTemplatesNeeded) {
        if (!blocks.empty())
            engine::Debug::LogError("cross wall: " + std::to_string(blocks.size()) +
                                    " wall piece templates, 21 needed; built-in pieces used");
        list = &BuiltInBlocks();
    }
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) {
            const int c = crossWallMap[static_cast<std::size_t>(i * 10 + j)];
            // Cleared before the code is looked at, so a corner with no wall, or one whose piece
            // cannot be built, reads as open.
            crossWallArray[j][i] = {};
            if (c < 1) continue;
            engine::GameObject* piece = ReplaceEdgeObject(i, j, c, *list, parent);
            if (!piece) piece = Build(*list, c - 1, parent);
            if (!piece) continue;
            engine::Transform& t = piece->transform();
            if (parent) t.SetParent(parent, false);
            t.localScale = engine::Vector3{1, 1, 1};
            // Centres the corners on the parent: with UnitScale 1, corner (0, 0) lies at (-4.5,
            // -4.5) and corner (9, 9) at (4.5, 4.5).
            t.localPosition = engine::Vector3{(j - 4.5f) * UnitScale, (i - 4.5f) * UnitScale, 0};
            crossWallArray[j][i] =
                engine::Ref<CrossWallBlock>(piece->GetComponent<CrossWallBlock>());
        }
}

// Picks the border twin of a straight segment or the alternate of some bends. Null means no
// replacement, and the caller then builds the plain piece for the code.
engine::GameObject*
CrossWallBlockManager::ReplaceEdgeObject(int i, int j, int crossWallIndex,
                                         const std::vector<const engine::Template*>& blocks,
                                         engine::Transform* parent) {
    if (crossWallIndex >= 1 && crossWallIndex <= 4) {
        // The cells a and b lie on the two sides of the segment. Code 1 at i = 5, j = 3 runs down
        // between cells (2, 4) and (3, 4).
        int ax = 0, ay = 0, bx = 0, by = 0;
        switch (crossWallIndex) {
        case 1:
            ax = j - 1, ay = i - 1, bx = j, by = i - 1;
            break;
        case 2:
            ax = j - 1, ay = i, bx = j, by = i;
            break;
        case 3:
            ax = j, ay = i - 1, bx = j, by = i;
            break;
        default:
            ax = j - 1, ay = i - 1, bx = j - 1, by = i;
            break;
        }
        // A corner on the outer rim gets the twin without a look at the cells; further in, one
        // missing cell is enough. Code 1 then gives template 15.
        const bool inside = i >= 1 && i <= 8 && j >= 1 && j <= 8;
        if (inside && !MissingCell(ax, ay) && !MissingCell(bx, by)) return nullptr;
        return Build(blocks, 14 + crossWallIndex, parent);
    }
    if (crossWallIndex == 9 || crossWallIndex == 10) {
        // Drawn at random on each build, so one map can look different twice. Code 9 gives
        // template 19 here and template 8 otherwise.
        if (engine::Random::Range(0, 2) == 0) return Build(blocks, crossWallIndex + 10, parent);
        return nullptr;
    }
    return nullptr;
}

const CrossWallBlock* CrossWallBlockManager::PieceAt(int x, int y) const {
    if (x < 0 || x > 9 || y < 0 || y > 9) return nullptr;
    return crossWallArray[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)].get();
}

bool CrossWallBlockManager::CheckTwoItemsCanSwap(int firstJ, int firstI, int secondJ,
                                                 int secondI) const {
    if (std::abs(firstJ - secondJ) > 1 || std::abs(firstI - secondI) > 1) return false;
    // Off the board there is no wall to object, so the answer is true; callers must check the
    // bounds themselves. A diagonal step also gets true, at the end.
    if (!InGrid(firstJ) || !InGrid(firstI) || !InGrid(secondJ) || !InGrid(secondI)) return true;
    if (firstJ == secondJ) {
        if (firstI == secondI) return true;
        // The shared edge is the bottom of the upper cell, which is the right arm of its
        // lower-left corner. For (3, 4) and (3, 5) that is corner (3, 5).
        const CrossWallBlock* p = PieceAt(firstJ, std::max(firstI, secondI));
        return !p || p->CheckCanConnected(ConnectedDir::RIGHT);
    }
    if (firstI == secondI) {
        // The shared edge hangs down from the upper-left corner of the right-hand cell. For (3, 4)
        // and (4, 4) that is corner (4, 5).
        const CrossWallBlock* p = PieceAt(std::max(firstJ, secondJ), firstI + 1);
        return !p || p->CheckCanConnected(ConnectedDir::DOWN);
    }
    return true;
}

bool CrossWallBlockManager::CheckTwoItemsCanSwap(engine::Vector2 first,
                                                 engine::Vector2 second) const {
    // Rounding rather than truncating keeps a coordinate such as 2.9999 on cell 3.
    return CheckTwoItemsCanSwap(
        engine::Mathf::RoundToInt(first.x), engine::Mathf::RoundToInt(first.y),
        engine::Mathf::RoundToInt(second.x), engine::Mathf::RoundToInt(second.y));
}

bool CrossWallBlockManager::CheckCanGoDown(int x, int y) const {
    // Reads the floor of the cell, the same arm that a swap with the cell below tests. In row 0 it
    // still asks the piece on the bottom rim.
    const CrossWallBlock* p = PieceAt(x, y);
    return !p || p->CheckCanConnected(ConnectedDir::RIGHT);
}

// Unlike the swap test, a cell off the board gives false. Cells in one row or column pass without
// a look at the walls.
bool CrossWallBlockManager::CheckTwoItemsAngle(int firstJ, int firstI, int secondJ,
                                               int secondI) const {
    if (!InGrid(firstJ) || !InGrid(firstI) || !InGrid(secondJ) || !InGrid(secondI)) return false;
    if (firstJ == secondJ || firstI == secondI) return true;
    const bool right = secondJ > firstJ, up = secondI > firstI;
    const int cx = right ? firstJ + 1 : firstJ;
    const int cy = up ? firstI + 1 : firstI;
    const CrossWallBlock* p = PieceAt(cx, cy);
    if (!p) return true;
    // Both arms tested border the first cell. From (3, 3) to (4, 4) the corner is (4, 4), whose
    // down and left arms are the right and top edges of (3, 3). Swapping the arguments tests the
    // other cell's edges, so their order matters.
    const ConnectedDir a = up ? ConnectedDir::DOWN : ConnectedDir::UP;
    const ConnectedDir b = right ? ConnectedDir::LEFT : ConnectedDir::RIGHT;
    return p->CheckCanConnected(a) && p->CheckCanConnected(b);
}

// Looks for a way round in two straight steps, through a cell beside or below the upper one. The
// cells may come in either order.
bool CrossWallBlockManager::CanTwoDiagonalItemReach(int i, int j, int x, int y) const {
    if (!InGrid(i) || !InGrid(j) || !InGrid(x) || !InGrid(y)) return false;
    const bool firstIsLower = j < y;
    const int ux = firstIsLower ? x : i, uy = firstIsLower ? y : j;
    const int lx = firstIsLower ? i : x, ly = firstIsLower ? j : y;
    // From (4, 5) to (3, 4) the ways are (3, 5), (5, 5) and (4, 4). The side facing away, (5, 5),
    // is two columns from the lower cell, so the swap test's distance check drops it.
    const int detours[3][2] = {{ux - 1, uy}, {ux + 1, uy}, {ux, uy - 1}};
    for (const auto& d : detours)
        if (CheckTwoItemsCanSwap(ux, uy, d[0], d[1]) && CheckTwoItemsCanSwap(d[0], d[1], lx, ly))
            return true;
    return false;
}
