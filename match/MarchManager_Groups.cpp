// Explosion groups: one-colour areas of matched cells, the dragon merge cell, and the split
// of a group with several new specials into one pair per special.

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstring>

#include "board/M_GamePlay.h"
#include "match/CellBits.h"
#include "match/MarchManager.h"

namespace {
constexpr int kDx[4] = {1, -1, 0, 0}; // right, left, up, down
constexpr int kDy[4] = {0, 0, 1, -1};
constexpr std::int32_t kDragon = static_cast<std::int32_t>(M_ItemType::Dragon);

// Each cell's four neighbours in kDx/kDy order (x * 9 + y), kOff beyond the board's edge.
constexpr int kOff = 81;
constexpr auto kNeighbour = [] {
    std::array<std::array<std::uint8_t, 4>, 81> t{};
    for (int c = 0; c < 81; ++c)
        for (int d = 0; d < 4; ++d) {
            const int x = c / 9 + kDx[d], y = c % 9 + kDy[d];
            t[c][d] = static_cast<std::uint8_t>(cells::InBounds(x, y) ? x * 9 + y : kOff);
        }
    return t;
}();

} // namespace

// Depth-first walk from start over the four neighbours (right, left, up, down, in that order
// at every cell): take(c, d, n) claims the neighbour n of c in direction d and returns true to
// walk on from it.
template <class Take> void MarchManager::flood(int start, Take take) {
    // Each cell walked on is claimed by take first, so the walk is never deeper than the board.
    std::array<std::uint8_t, N + 1> cell;
    std::array<std::uint8_t, N + 1> dir;
    int top = 0;
    cell[0] = static_cast<std::uint8_t>(start);
    dir[0] = 0;
    while (top >= 0) {
        const int c = cell[top];
        std::uint8_t& d = dir[top];
        if (d == 4) {
            --top;
            continue;
        }
        const int n = kNeighbour[c][d];
        ++d;
        if (n == kOff) continue;
        if (top + 1 > N || !take(c, d - 1, n)) continue;
        ++top;
        cell[top] = static_cast<std::uint8_t>(n);
        dir[top] = 0;
    }
}

// For every matched cell, the directions (bits in kDx/kDy order) in which its neighbour is a
// matched cell of the same colour; 0 for the other cells. Every cell a group or a cross starts
// from is a matched one. No cell is grouped yet, so these are also its ungrouped neighbours.
//
// Only the checks with a run scan read these (the others make no run record, so no cross or
// group), and there every matched cell holds an item: a run goes over items only, and the
// bonus phase lists specials that stand on the board. So no matched cell is an empty one,
// whose colour (kNoRunFrom) would equal an empty neighbour's.
void MarchManager::findSameMatchedNeighbours() {
    using namespace cellbits;
    // The matched cells whose right, or upper, neighbour is a matched cell of the same colour;
    // a cell's left and lower neighbours are the cells one step back.
    const Bits matched = m_wholeBits;
    const Bits right =
        equalMask<72>(m_board.color.data(), m_board.color.data() + 9) & matched & matched >> 9;
    const Bits up = equalMask<80>(m_board.color.data(), m_board.color.data() + 1) & kHasUp &
                    matched & matched >> 1;
    const Bits left = right << 9, down = up << 1;
    // Eight cells at a time, each direction's bits spread to one bit of each cell's byte.
    for (int k = 0; k < static_cast<int>(m_sameMatched.size()); k += 8) {
        auto spread = [k](Bits m) { return kSpread[static_cast<std::uint8_t>(m >> k)]; };
        const std::uint64_t eight =
            spread(right) | spread(left) << 1 | spread(up) << 2 | spread(down) << 3;
        std::memcpy(m_sameMatched.data() + k, &eight, 8);
    }
    copyBytes<N>(m_ungroupedNeighbours.data() + kGroupPad, m_sameMatched.data());
    // The whole list holds each matched cell once.
    m_ungroupedCells = static_cast<int>(m_whole.size());
}

// Puts the cell into group g: the same-colour neighbours still to be grouped stop listing it
// (whether or not they have such a neighbour there; a bit that lists none stays clear).
inline void MarchManager::groupCell(int c, std::uint8_t g) {
    static_assert(kGroupPad >= 9);
    m_groupOf[c] = g;
    m_ungroupedNeighbours[kGroupPad + c + 9] &= ~2; // the right neighbour's left
    m_ungroupedNeighbours[kGroupPad + c - 9] &= ~1; // the left neighbour's right
    m_ungroupedNeighbours[kGroupPad + c + 1] &= ~8; // the upper neighbour's lower
    m_ungroupedNeighbours[kGroupPad + c - 1] &= ~4; // the lower neighbour's upper
}

// Depth-first flood from the seed over the matched cells of its colour that are in no group
// yet: from the cell it stands on, the walk goes on to the first of its neighbours right, left,
// up and down that can join (m_ungroupedNeighbours lists them), and steps back along its path
// when there is none. So each cell that joins is walked from at once, before the next
// neighbour of the cell before it is tried (those tried before it have joined or cannot join).
// Each cell reached goes into the record and into group g; returns the group's size.
inline int MarchManager::CombineGroup(int seed, Record& group, std::uint8_t g) {
    constexpr int kSteps[4] = {9, -9, 1, -1}; // right, left, up, down
    // The walk's path back to the seed, without the cell it stands on: the cells it will come
    // back to. A cell whose only neighbour to take is the one the walk goes on to has none
    // left when it comes back (grouping only ever takes neighbours away), so it is left off.
    // A cell joins once, so the path is never longer than the board.
    std::array<std::uint8_t, N> path;
    int depth = 0;
    int c = seed;
    group.clear();
    group.push_back(static_cast<std::uint8_t>(c));
    groupCell(c, g);
    for (;;) {
        if (const unsigned open = m_ungroupedNeighbours[kGroupPad + c]) {
            if (open & (open - 1)) path[depth++] = static_cast<std::uint8_t>(c);
            c += kSteps[std::countr_zero(open)];
            group.push_back(static_cast<std::uint8_t>(c));
            groupCell(c, g);
        } else if (depth > 0) {
            c = path[--depth];
        } else {
            break;
        }
    }
    return static_cast<int>(group.size());
}

// A group is the whole of its seed's area (the matched cells of its colour that it reaches), and
// the walk from the seed depends on nothing but that area. So the last pass's group at the same
// seed is this one's while all its cells are still matched and none of them, nor any next to
// them, has changed or newly matched since: its area has the same cells then, and nothing
// beyond them joins.
// The group is then still in the seed's record, where that pass left it: no other group
// starts from the seed, and every other record comes after the groups'.
inline bool MarchManager::takeKeptGroup(int seed, std::uint8_t g) {
    KeptGroup& kept = m_keptGroups[seed];
    if (kept.pass == 0 || kept.pass + 1 != m_groupsPass) return false;
    if ((kept.cells & ~m_wholeBits) || (cellbits::withNeighbours(kept.cells) & m_staleForGroups))
        return false;
    for (std::uint8_t c : m_records[seed])
        m_groupOf[c] = g;
    kept.pass = m_groupsPass;
    return true;
}

inline void MarchManager::keepGroup(int seed, const Record& group) {
    KeptGroup& kept = m_keptGroups[seed];
    kept.cells = 0;
    for (std::uint8_t c : group)
        kept.cells |= cellbits::cell(c);
    kept.pass = m_groupsPass;
}

void MarchManager::combineGroups(const std::vector<int>& m_MarchList, bool isCheckDragon) {
    if (isCheckDragon)
        combineGroups<true>(m_MarchList);
    else
        combineGroups<false>(m_MarchList);
}

template <bool isCheckDragon>
void MarchManager::combineGroups(const std::vector<int>& m_MarchList) {
    // The count as the walks go, written back at the end.
    int ungroupedCells = m_ungroupedCells;
    // The group's index in m_AllExplosionPairList (below N: each group holds a cell).
    auto g = static_cast<std::uint8_t>(m_AllExplosionPairList.size());
    for (int rid : m_MarchList) {
        // A record of these lists is a run, a piece of a five or a cross: never empty.
        const Record& rec = m_records[rid];
        assert(!rec.empty());
        const int seed = rec[0];
        if (m_groupOf[seed] != kNoGroup) continue;
        Record& group = m_records[seed]; // sized by CombineGroup
        if (!takeKeptGroup(seed, g)) {
            CombineGroup(seed, group, g);
            keepGroup(seed, group);
        }
        ++g;
        ungroupedCells -= static_cast<int>(group.size());
        if constexpr (isCheckDragon) chooseDragonCell(group);
        m_AllExplosionPairList.push_back(seed);
        // Every record's cells are matched cells: once all of those are grouped, no record
        // starts a group.
        if (ungroupedCells == 0) break;
    }
    m_ungroupedCells = ungroupedCells;
}

// Only the dragons at the start of the group count: a swapped dragon is the merge cell, else
// the rounded mean of the leading dragons.
void MarchManager::chooseDragonCell(const Record& group) {
    float mx = 0, my = 0;
    int seen = 0;
    for (std::uint8_t c : group) {
        if (!m_board.item[c] || m_board.type[c] != kDragon) {
            if (seen == 0) return;
            break;
        }
        const float x = static_cast<float>(c / 9), y = static_cast<float>(c % 9);
        if ((x == m_swapCur.x && y == m_swapCur.y) || (x == m_swapTar.x && y == m_swapTar.y)) {
            mx = x;
            my = y;
            break;
        }
        if (seen == 0) {
            mx = x;
            my = y;
        } else {
            const float f = static_cast<float>(seen);
            mx = mx * f / (f + 1) + x / (f + 1);
            my = my * f / (f + 1) + y / (f + 1);
        }
        ++seen;
    }
    const int rx = static_cast<int>(std::nearbyint(mx));
    const int ry = static_cast<int>(std::nearbyint(my));
    if (cells::InBounds(rx, ry)) m_pointDragon.push_back(static_cast<std::uint8_t>(idx(rx, ry)));
}

// Depth-first flood inside the group from start, giving unused group cells to the pair.
void MarchManager::findPointsInGroup(int start, int pairRecord) {
    flood(start, [&](int, int, int n) {
        if (!m_inGroup[n] || m_pairUsed[n]) return false;
        m_pairUsed[n] = true;
        m_records[pairRecord].push_back(static_cast<std::uint8_t>(n));
        return true;
    });
}

// Out of line: most checks find the lists of the size they had, and makeOrderPairsInGroup
// stays small without the resize inlined into it.
[[gnu::noinline]] void MarchManager::resizeOrder(std::size_t groups) {
    m_orderPairs.resize(groups);
    m_orderGroups.resize(groups);
}

void MarchManager::makeOrderPairsInGroup() {
    // Whether each group holds a special cell, at its index in m_AllExplosionPairList (a
    // flag rather than a count, which the split counts again: most checks split no group).
    std::array<std::uint8_t, N> holdsSpecial;
    cellbits::fillBytes(holdsSpecial, 0);
    std::uint8_t split = 0; // a group holds two special cells or more
    for (std::uint8_t c : m_pointAll) {
        if (c >= N) continue;
        const std::uint8_t g = m_groupOf[c];
        if (g == kNoGroup) continue;
        split |= holdsSpecial[g];
        holdsSpecial[g] = 1;
    }
    if (!split) {
        // Most checks: every group is one pair, the whole group in group order. The lists are
        // resized only when their size differs (most checks find them of the size they had),
        // then copied whole: the pairs from the group list, the ordered groups from a table of
        // every such entry.
        static constexpr auto kOnePairEach = [] {
            std::array<OrderedGroup, N> t{};
            for (int g = 0; g < N; ++g)
                t[g] = {g, g + 1, true, false};
            return t;
        }();
        const std::size_t groups = m_AllExplosionPairList.size();
        if (m_orderPairs.size() != groups || m_orderGroups.size() != groups) resizeOrder(groups);
        if (groups == 0) return; // (an empty list's data may be null, which memcpy may not take)
        std::memcpy(m_orderPairs.data(), m_AllExplosionPairList.data(), groups * sizeof(int));
        std::memcpy(m_orderGroups.data(), kOnePairEach.data(), groups * sizeof(OrderedGroup));
        return;
    }
    orderSplitGroups();
}

// The groups in order when some group holds two special cells or more, which it splits into
// one pair for each. (Out of line: few checks come here, and the others stay small without
// it.)
[[gnu::noinline]] void MarchManager::orderSplitGroups() {
    // How many special cells each group holds, at its index in m_AllExplosionPairList.
    // And which cells are special cells (the missing cell stands for none).
    std::array<std::uint8_t, N> specialsIn;
    cellbits::fillBytes(specialsIn, 0);
    cellbits::fillBytes(m_inPointAll, 0);
    for (std::uint8_t c : m_pointAll) {
        if (c >= N) continue;
        m_inPointAll[c] = true;
        if (m_groupOf[c] != kNoGroup) ++specialsIn[m_groupOf[c]];
    }
    // resetOrderPairs
    m_orderGroups.clear();
    m_orderPairs.clear();
    for (size_t g = 0; g < m_AllExplosionPairList.size(); ++g) {
        const int gid = m_AllExplosionPairList[g];
        const Record& group = m_records[gid];
        const int specials = specialsIn[g];
        const int begin = static_cast<int>(m_orderPairs.size());
        if (specials < 2) {
            m_orderPairs.push_back(gid); // one pair: the whole group in group order
        } else {
            cellbits::fillBytes(m_inGroup, 0);
            cellbits::fillBytes(m_pairUsed, 0);
            for (std::uint8_t c : group)
                m_inGroup[c] = true;
            for (std::uint8_t s : group) {
                if (!m_inPointAll[s]) continue;
                for (int rid : m_OrigMultyExplosionPairs) {
                    const Record& rec = m_records[rid];
                    bool has = false;
                    for (std::uint8_t c : rec)
                        if (c == s) {
                            has = true;
                            break;
                        }
                    if (!has) continue;
                    // A record holding two special cells is one pair, not two: cleared twice,
                    // its second clear would find its cells gone and set off the special just
                    // made at its first point.
                    if (std::find(m_orderPairs.begin() + begin, m_orderPairs.end(), rid) !=
                        m_orderPairs.end())
                        break;
                    // The pair is that very record: cells given to it below extend the record.
                    m_orderPairs.push_back(rid);
                    for (std::uint8_t c : rec)
                        m_pairUsed[c] = true;
                    break;
                }
            }
            const int end = static_cast<int>(m_orderPairs.size());
            for (int p = begin; p < end; ++p) {
                const int rid = m_orderPairs[p];
                for (size_t k = 0; k < m_records[rid].size(); ++k)
                    findPointsInGroup(m_records[rid][k], rid);
            }
        }
        m_orderGroups.push_back({begin, static_cast<int>(m_orderPairs.size()), true, false});
    }
}
