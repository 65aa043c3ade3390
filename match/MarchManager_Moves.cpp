// Move search: the move test at a cell, the start-grid check, the hint search and the
// automatic-play search, with their colour-bomb and special-pair fallbacks.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string>

#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/SquareManager.h"
#include "engine/Debug.h"
#include "foundation/tuning/M_Functions.h"
#include "match/MarchManager.h"

namespace {
constexpr int kDx[4] = {1, -1, 0, 0}; // right, left, up, down
constexpr int kDy[4] = {0, 0, 1, -1};
constexpr int kOrderHint[4] = {0, 1, 2, 3}; // right, left, up, down
constexpr int kOrderAi[4] = {1, 0, 2, 3};   // left, right, up, down
// Marks border cells and cells without an item in the padded grids. It must differ from every
// colour that is searched for, or an arm would run on across a gap.
constexpr int kNoColour = INT_MIN;

// StartGrid works on the colours handed to IfHasMarch, while Hint and Ai work on the live board.
// Ai also gathers left before right and does not ask canSwapCells, so a move found with it has
// only passed the square and canMove tests.
enum Variant { StartGrid = 0, Hint = 1, Ai = 2 };

std::string cellText(int x, int y) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f)", static_cast<double>(x), static_cast<double>(y));
    return buf;
}

// Undoes idx: index 14 gives 14 / 9 = 1 and 14 % 9 = 5, so the cell (1, 5).
engine::Vector2 toCell(int i) {
    return {static_cast<float>(i / 9), static_cast<float>(i % 9)};
}
} // namespace

// The start grid's colour is answered as it was passed in, even where the live board has no item.
// The live variants turn a cell without an item into kNoColour, so a colour left over in the
// snapshot cannot match.
int MarchManager::colourAt(int variant, int i) const {
    if (variant == StartGrid) return m_colourIndex[i];
    return m_board.item[i] ? m_board.color[i] : kNoColour;
}

// The colours a move test gathers, with a border of two cells that match nothing; the hint's
// search does not gather across a cell without a square.
// and, apart, the colours of the cells whose item can be swapped.
void MarchManager::fillPadColours(int variant) {
    m_padColour.fill(kNoColour);
    m_padMovable.fill(kNoColour);
    for (int x = 0; x < cells::kSize; ++x)
        for (int y = 0; y < cells::kSize; ++y) {
            const int i = idx(x, y);
            const int colour = colourAt(variant, i);
            // This comes before the hint's skip below because it has its own square test. The two
            // grids differ on purpose: an item that cannot move still counts towards a line but
            // cannot be the one that is swapped.
            if (m_board.square[i] && m_board.canMove[i]) m_padMovable[padIdx(x, y)] = colour;
            if (variant == Hint && !m_board.square[i]) continue;
            m_padColour[padIdx(x, y)] = colour;
        }
}

// True when a direct neighbour of c that could be swapped into it has colour g: a move at c
// in colour g needs one, so the move test is asked only then.
bool MarchManager::movableNeighbourIs(int c, int g) const {
    // The border lets a cell at the board's edge read all four neighbours without a bounds check;
    // outside the board they hold kNoColour.
    const int p = padIdx(c / 9, c % 9);
    return m_padMovable[p + kPadSide] == g || m_padMovable[p - kPadSide] == g ||
           m_padMovable[p + 1] == g || m_padMovable[p - 1] == g;
}

// Asks whether a neighbour of colour g, swapped into c, completes a line there. It gathers up to
// two cells of colour g along each arm, needs three in all (one moves, two stay), then trims G to
// the cells of the move. On return h and v count the gathered cells in the row and the column,
// without c and before trimming. G is only meaningful when the answer is true.
bool MarchManager::moveTest(int variant, int c, int g, Gathered& G, int& h, int& v,
                            bool& scored) const {
    const int cx = c / 9, cy = c % 9;
    const int* order = variant == Ai ? kOrderAi : kOrderHint;
    int counts[4] = {0, 0, 0, 0};
    G.count = 0;
    scored = false;
    // Steps in the bordered colour grid, in kDx/kDy order.
    static constexpr int kPadStep[4] = {kPadSide, -kPadSide, 1, -1};
    const int p = padIdx(cx, cy);
    // The arms' lengths first: most tests end here with fewer than three cells.
    auto arm = [&](int step) {
        // The second cell counts only behind a matching first one, since a gap would break the
        // line.
        return m_padColour[p + step] != g ? 0 : (m_padColour[p + 2 * step] != g ? 1 : 2);
    };
    const int armR = arm(kPadStep[0]), armL = arm(kPadStep[1]);
    const int armU = arm(kPadStep[2]), armD = arm(kPadStep[3]);
    if (armR + armL + armU + armD < 3) {
        h = armR + armL;
        v = armU + armD;
        return false;
    }
    for (int o = 0; o < 4; ++o) {
        const int d = order[o];
        for (int s = 1; s <= 2; ++s) {
            // The same stop as in the arm lengths above, so the entries of G are contiguous from c
            // outwards. Their order follows the variant and later decides which of two equal
            // movers wins.
            if (m_padColour[p + kPadStep[d] * s] != g) break;
            const int i = idx(cx + kDx[d] * s, cy + kDy[d] * s);
            G.cell[G.count] = static_cast<std::uint8_t>(i);
            G.dir[G.count] = static_cast<std::int8_t>(d);
            G.dist[G.count] = static_cast<std::int8_t>(s);
            ++G.count;
            ++counts[d];
        }
    }
    h = counts[0] + counts[1];
    v = counts[2] + counts[3];
    if (G.count < 3) return false;

    std::array<bool, 8> movable{};
    bool anyMovable = false, anyFixed = false;
    for (int k = 0; k < G.count; ++k) {
        // Only direct neighbours can be swapped into c. A cell at distance 2 keeps movable false
        // and does not count as fixed either.
        if (G.dist[k] != 1) continue;
        const int i = G.cell[k];
        const bool m =
            m_board.square[i] && m_board.canMove[i] && (variant == Ai || canSwapCells(c, i));
        movable[k] = m;
        (m ? anyMovable : anyFixed) = true;
    }
    if (!anyMovable) return false;

    auto gatheredAt = [&](int x, int y) {
        // Without this test an outside cell would alias a real one: (0, 9) would give the same
        // index as (1, 0).
        if (!cells::InBounds(x, y)) return -1;
        const int i = idx(x, y);
        for (int k = 0; k < G.count; ++k)
            if (G.cell[k] == i) return k;
        return -1;
    };
    auto removeCell = [&](int k) {
        for (int q = k; q + 1 < G.count; ++q) {
            G.cell[q] = G.cell[q + 1];
            G.dir[q] = G.dir[q + 1];
            G.dist[q] = G.dist[q + 1];
        }
        --G.count;
    };

    if (!anyFixed) {
        // With every gathered neighbour movable, three cells are enough for a line. When both
        // counts are even, one cell is spare: with one cell on each side, h = 2 and v = 2,
        // dropping the lower one leaves right, left and up, and the upper one moves in between the
        // other two.
        if (h % 2 == 0 && v % 2 == 0) --G.count; // drop the last gathered entry
        return G.count >= 3;
    }

    // Score the movable neighbours by the lines each would make by moving into c.
    scored = true;
    // Starts at 0 and is only beaten by a higher score, so a mover that makes no line of three is
    // never chosen and bestK stays -1.
    int best = 0;
    int bestK = -1;
    struct DropSet {
        int n = 0;
        std::array<int, 3> x{}, y{};
        void add(int ax, int ay) {
            x[n] = ax;
            y[n] = ay;
            ++n;
        }
    } bestDrop, drop;
    for (int k = 0; k < G.count; ++k) {
        if (G.dist[k] != 1 || !movable[k]) continue;
        const int nx = G.cell[k] / 9, ny = G.cell[k] % 9;
        const int ddx = nx - cx, ddy = ny - cy;
        const bool horizontal = ddy == 0;
        const int fx = cx + 2 * ddx, fy = cy + 2 * ddy; // beyond n
        const int ox = cx - ddx, oy = cy - ddy;         // the other side of c
        // Once n has moved into c its old place is empty, so a gathered cell beyond it is cut off
        // from the line and must leave both the length and the answer.
        const bool farGathered = gatheredAt(fx, fy) >= 0;
        int H, V;
        if (horizontal) {
            // In the mover's own row c takes the place of n, so the length stays h; in the column
            // c is an extra cell. With two cells on the right, one on the left and v = 0, moving
            // the right one gives H = 3 - 1 = 2 and no line, while moving the left one gives H =
            // 3.
            H = farGathered ? h - 1 : h;
            V = v + 1;
        } else {
            V = farGathered ? v - 1 : v;
            H = h + 1;
        }
        drop.n = 0;
        if (farGathered) drop.add(fx, fy);
        if (variant != StartGrid) {
            if (horizontal) {
                // A row of two leaves only c and the far side after the move, too short for a
                // line, so the far side is dropped. If it was not gathered, the removal below
                // finds nothing to do.
                if (h == 2) drop.add(ox, oy);
                // A single cell in the column makes only V = 2 with c. Exactly one entry is added
                // here, which keeps DropSet within its three places.
                if (v == 1) {
                    for (int q = 0; q < G.count; ++q)
                        if (G.dir[q] >= 2) drop.add(G.cell[q] / 9, G.cell[q] % 9);
                }
            } else {
                if (v == 2) drop.add(ox, oy);
                if (h == 1) {
                    for (int q = 0; q < G.count; ++q)
                        if (G.dir[q] < 2) drop.add(G.cell[q] / 9, G.cell[q] % 9);
                }
            }
        } else if ((horizontal && H == 2) || (!horizontal && V == 2)) {
            if (gatheredAt(ox, oy) >= 0) drop.add(ox, oy);
        }
        const int longer = std::max(H, V);
        // Five in a line beats every other result, so the search for a better mover stops here.
        if (longer == 5) {
            bestK = k;
            bestDrop = drop;
            break;
        }
        int score = 0;
        // Two crossing lines of at least three rank above a straight four, and that above a three.
        if (H >= 3 && V >= 3)
            score = 3;
        else if (longer == 4)
            score = 2;
        else if (longer == 3)
            score = 1;
        // Strictly greater, so on a tie the mover gathered first is kept.
        if (score > best) {
            best = score;
            bestK = k;
            bestDrop = drop;
        }
    }
    if (bestK < 0) return false;
    for (int q = 0; q < bestDrop.n; ++q) {
        const int x = bestDrop.x[q], y = bestDrop.y[q];
        if (!cells::InBounds(x, y)) continue;
        if (variant == StartGrid) engine::Debug::Log("remove:" + cellText(x, y));
        // Looked up anew for each cell, because removeCell shifts the later entries down.
        const int k = gatheredAt(x, y);
        if (k >= 0) removeCell(k);
    }
    return G.count >= 3;
}

// Answers whether the given colours allow a move, trying ordinary matches first, then a swap next
// to a cell of m_FiveMarchPoses, then two adjacent entries of m_CurrentMultyItems. Square and
// movability data still come from the live board. The last step consumes the caller's list from
// the front.
bool MarchManager::IfHasMarch(const std::array<std::array<int, 9>, 9>& ItemIndex,
                              std::vector<engine::Vector2>& m_CurrentMultyItems,
                              const std::vector<engine::Vector2>& m_FiveMarchPoses) {
    m_gamePlay = M_GamePlay::Instance;
    if (!m_gamePlay) return false;
    readBoard(*m_gamePlay);
    for (int x = 0; x < cells::kSize; ++x)
        for (int y = 0; y < cells::kSize; ++y)
            m_colourIndex[idx(x, y)] = ItemIndex[x][y];
    fillPadColours(StartGrid);

    static constexpr int kColours[10] = {1, 2, 3, 4, 5, 6, 7, 41, 42, 43};
    Gathered G;
    int h = 0, v = 0;
    bool scored = false;
    for (int x = 0; x < cells::kSize; ++x) {
        for (int y = 0; y < cells::kSize; ++y) {
            const int c = idx(x, y);
            if (m_colourIndex[c] == 0 || !m_board.canMove[c]) continue;
            for (int g : kColours)
                if (movableNeighbourIs(c, g) && moveTest(StartGrid, c, g, G, h, v, scored))
                    return true;
        }
    }
    auto cellIndex = [](const engine::Vector2& p, int& out) {
        // Rounds before converting, since a plain cast would turn 4.9999 into 4.
        const int x = static_cast<int>(std::nearbyint(p.x)),
                  y = static_cast<int>(std::nearbyint(p.y));
        if (!cells::InBounds(x, y)) return false;
        out = idx(x, y);
        return true;
    };
    static constexpr int kFallbackOrder[4] = {0, 1, 3, 2}; // right, left, down, up
    for (const auto& p : m_FiveMarchPoses) {
        int c = 0;
        if (!cellIndex(p, c)) continue;
        for (int d : kFallbackOrder) {
            const int x = c / 9 + kDx[d], y = c % 9 + kDy[d];
            if (!cells::InBounds(x, y)) continue;
            const int n = idx(x, y);
            if (m_colourIndex[n] >= 1 && m_colourIndex[n] <= 7 && m_board.canMove[n] &&
                canSwapCells(c, n))
                return true;
        }
    }
    // Each front entry is compared with all later ones and then erased, so no pair is tried twice:
    // A, B, C gives A-B, A-C, then B-C. When no pair fits, at most one entry is left in the
    // caller's list.
    while (m_CurrentMultyItems.size() >= 2) {
        const engine::Vector2 a = m_CurrentMultyItems[0];
        int ia = 0;
        const bool aOn = cellIndex(a, ia);
        for (size_t k = 1; k < m_CurrentMultyItems.size(); ++k) {
            const engine::Vector2 b = m_CurrentMultyItems[k];
            const int dist = std::abs(static_cast<int>(std::nearbyint(b.x - a.x))) +
                             std::abs(static_cast<int>(std::nearbyint(b.y - a.y)));
            int ib = 0;
            if (dist <= 1 && aOn && cellIndex(b, ib) && canSwapCells(ia, ib)) return true;
        }
        m_CurrentMultyItems.erase(m_CurrentMultyItems.begin());
    }
    return false;
}

// The live-board move search shared by the hint (Hint: every fallback swap is checked) and
// the automatic step (Ai). Fills G with the move's cells and returns the moved cell, or -1.
int MarchManager::liveMoveSearch(int variant, Gathered& G) {
    M_GamePlay& gp = *m_gamePlay;
    readBoard(gp);
    fillPadColours(variant);
    candidateColours(m_candidateColours);
    int bombColour = kNoColour;
    if (gp.m_MultyItems.size() > 1 && gp.m_MultyItems[1]) {
        if (auto* t = gp.m_MultyItems[1]->GetComponent<ItemManager>())
            bombColour = static_cast<int>(t->m_Color);
    }
    std::array<std::uint8_t, 81> specials{}, bombs{};
    int specialCount = 0, bombCount = 0;
    int h = 0, v = 0;
    bool scored = false;
    const int r1 = M_Functions::RandomInt(9);
    const int r2 = M_Functions::RandomInt(9);
    for (int i = 0; i < cells::kSize; ++i) {
        // Wraps round from a random start, so a start of 7 runs 7, 8, 0 up to 6. Each cell is
        // visited once, which also keeps the two lists within 81 entries.
        const int y = (i + r1) % 9;
        for (int k = 0; k < cells::kSize; ++k) {
            const int x = (k + r2) % 9;
            const int c = idx(x, y);
            if (!m_board.item[c] || !m_board.canMove[c]) continue;
            if (m_board.type[c] >= 1 && m_board.type[c] <= 4)
                specials[specialCount++] = static_cast<std::uint8_t>(c);
            // Specials are listed before this exit and bombs after it, so without candidate
            // colours only the pair of specials can still give a move.
            if (m_candidateColours.empty()) continue;
            if (m_board.color[c] == bombColour) {
                bombs[bombCount++] = static_cast<std::uint8_t>(c);
                continue;
            }
            // What the move test asks first, here for all colours at once: a swappable
            // neighbour of the colour, and three cells of it along the four arms.
            const int p = padIdx(x, y);
            const int n0 = m_padMovable[p + kPadSide], n1 = m_padMovable[p - kPadSide];
            const int n2 = m_padMovable[p + 1], n3 = m_padMovable[p - 1];
            auto arm = [&](int step, int g) {
                return m_padColour[p + step] != g ? 0 : (m_padColour[p + 2 * step] != g ? 1 : 2);
            };
            for (int g : m_candidateColours) {
                // Ends the loop, so colours that follow this one in the list are not tried either.
                if (g > 53) break;
                if (n0 != g && n1 != g && n2 != g && n3 != g) continue;
                if (arm(kPadSide, g) + arm(-kPadSide, g) + arm(1, g) + arm(-1, g) < 3) continue;
                if (moveTest(variant, c, g, G, h, v, scored)) {
                    if (variant == Ai && scored) {
                        engine::Debug::Log("rowNum:" + std::to_string(h));
                        engine::Debug::Log("colNum:" + std::to_string(v));
                    }
                    return c;
                }
            }
        }
    }
    const bool checked = variant == Hint;
    // Fills only count and cell; dir and dist keep whatever the last move test left there, so they
    // must not be read for a fallback move.
    auto pair = [&G](int a, int b) {
        G.count = 2;
        G.cell[0] = static_cast<std::uint8_t>(a);
        G.cell[1] = static_cast<std::uint8_t>(b);
        return a;
    };
    static constexpr int kFallbackOrder[4] = {0, 1, 3, 2}; // right, left, down, up
    for (int b = 0; b < bombCount; ++b) {
        const int c = bombs[b];
        for (int d : kFallbackOrder) {
            const int x = c / 9 + kDx[d], y = c % 9 + kDy[d];
            if (!cells::InBounds(x, y)) continue;
            const int n = idx(x, y);
            if (m_board.item[n] && m_board.canMove[n] && m_board.type[n] <= 5 &&
                (!checked || canSwapCells(c, n)))
                return pair(c, n);
        }
    }
    for (int first = 0; specialCount - first >= 2; ++first) {
        const int a = specials[first];
        for (int k = first + 1; k < specialCount; ++k) {
            const int b = specials[k];
            const int dist = std::abs(a / 9 - b / 9) + std::abs(a % 9 - b % 9);
            // The listed cells are distinct, so a distance of at most 1 means direct neighbours.
            if (dist <= 1 && (!checked || canSwapCells(a, b))) return pair(a, b);
        }
    }
    G.count = 0;
    return -1;
}

// For a match the list holds the cells that form it, including the one to swap, but not the cell
// it moves into, as gathering starts one step away from c. For a fallback it holds both items of
// the swap. It is empty when there is no move.
std::vector<engine::Ref<engine::GameObject>> MarchManager::findNextMove() {
    std::vector<engine::Ref<engine::GameObject>> result;
    m_gamePlay = M_GamePlay::Instance;
    if (!m_gamePlay) return result;
    Gathered G;
    if (liveMoveSearch(Hint, G) < 0) return result;
    result.reserve(static_cast<size_t>(G.count));
    for (int q = 0; q < G.count; ++q)
        result.push_back(m_gamePlay->ItemPool[G.cell[q] / 9][G.cell[q] % 9]);
    return result;
}

// Runs a search of its own from a new random start, so its count need not belong to the move that
// findNextMove returned.
int MarchManager::nextMoveCount() {
    m_gamePlay = M_GamePlay::Instance;
    if (!m_gamePlay) return 0;
    Gathered G;
    return liveMoveSearch(Hint, G) < 0 ? 0 : G.count;
}

// The returned list is a member shared with findSwappableAIMove, so the next call of either
// overwrites it.
const MarchManager::CellList& MarchManager::findAINextMove(engine::Vector2& targetVe2) {
    return aiMoveCells(Ai, targetVe2);
}

// Uses the hint's rules, so canSwapCells is asked for fallback swaps and for the neighbours in the
// move test.
const MarchManager::CellList& MarchManager::findSwappableAIMove(engine::Vector2& targetVe2) {
    return aiMoveCells(Hint, targetVe2);
}

const MarchManager::CellList& MarchManager::aiMoveCells(int variant, engine::Vector2& targetVe2) {
    CellList& result = aiCells_;
    result.clear();
    // (0, 0) is also a real cell, so a caller must tell "no move" by the empty list, not by the
    // target.
    targetVe2 = {0, 0};
    m_gamePlay = M_GamePlay::Instance;
    if (!m_gamePlay) return result;
    Gathered G;
    const int moved = liveMoveSearch(variant, G);
    if (moved < 0) return result;
    result.reserve(G.cell.size()); // room for any answer, made at the first
    for (int q = 0; q < G.count; ++q)
        result.push_back(toCell(G.cell[q]));
    targetVe2 = toCell(moved);
    return result;
}
