// The match check: row and column runs, fives, crosses, fours, the special cells, the
// no-match clear sets (special swap, booster, colour-wheel bomb, bonus phase) and the
// pudding check.

#include <algorithm>
#include <bit>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/SquareManager.h"
#include "engine/Debug.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/enums/M_GameState.h"
#include "match/CellBits.h"
#include "match/MarchManager.h"

namespace {
constexpr std::int32_t kStone = static_cast<std::int32_t>(M_ItemType::Stone);
constexpr std::int32_t kJelly = static_cast<std::int32_t>(M_ItemType::Jelly);
constexpr std::int32_t kIceBlock = static_cast<std::int32_t>(M_ItemType::IceBlock);
constexpr std::int32_t kDragon = static_cast<std::int32_t>(M_ItemType::Dragon);
constexpr std::int32_t kPudding = static_cast<std::int32_t>(M_ItemType::Pudding);
// Marks of the run scan's colour arrays: no colour is either, and they differ.
constexpr std::int32_t kNoRunFrom = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kNoRunInto = std::numeric_limits<std::int32_t>::min() + 1;

int roundEven(float v) {
    return static_cast<int>(std::nearbyint(v));
}

} // namespace

MarchManager::MarchManager() {
    std::fill(m_board.type.begin() + N, m_board.type.end(), -1);
    std::fill(m_board.color.begin() + N, m_board.color.end(), kNoRunFrom);
    std::fill(m_runInto.begin() + N, m_runInto.end(), kNoRunInto);
    // Every list of one check is bounded by the board: room for the most it can hold is made
    // here once, so that no check allocates in play.
    m_records.reserve(kMostRecords);
    while (m_recordRoom < kGroupRecords)
        addRecord();
    for (std::vector<int>* ids :
         {&m_FiveMarch, &m_FourMarch, &m_ThreeMarch, &m_CrossMarch, &m_SquareMarch,
          &m_OrigMultyExplosionPairs, &m_AllExplosionPairList, &m_orderPairs, &m_extraPairs})
        ids->reserve(N);
    m_orderGroups.reserve(kMostGroups);
    m_spareGroups.reserve(kMostGroups);
    m_sparePairs.reserve(kMostPairs);
}

void MarchManager::Awake() {
    Instance = engine::Ref<MarchManager>(this);
}

void MarchManager::Start() {
    m_gamePlay = M_GamePlay::Instance;
    takeLevelManager();
    if (m_gamePlay) makeHandOverRoom(*m_gamePlay);
}

// The controller's lists that a real check fills, and the ordered groups' inner lists in the
// spare stash, with room for the most a check hands over: made once as the level starts, so
// that no check in play allocates for a bigger result than the ones before.
void MarchManager::makeHandOverRoom(M_GamePlay& gp) {
    for (CellList* list : {&gp.m_wholeMarch, &gp.m_ItemPoint_All, &gp.m_ItemPoint_FiveMarch,
                           &gp.m_ItemPoint_CrossMarch, &gp.m_ItemPoint_FourMarchRow,
                           &gp.m_ItemPoint_FourMarchColumn})
        list->reserve(N + 1);
    gp.m_AllOrderExplosionPairs.reserve(kMostGroups);
    m_PuddingMatchList.reserve(N); // a pudding check lists each cell once at most
    while (m_spareGroups.size() < kMostGroups)
        m_spareGroups.emplace_back().reserve(kMostPairs);
    while (m_sparePairs.size() < kMostPairs)
        m_sparePairs.emplace_back().reserve(N + 1);
}

void MarchManager::OnDestroy() {
    if (Instance.get() == this) Instance = {};
}

// ---- board snapshot -------------------------------------------------------------------------

void MarchManager::readBoard(const M_GamePlay& gp) {
    readItems(gp);
    readSquares(gp);
}

// The board as the check needs it, read afresh at every check: the items' kinds and colours
// may change without any cell's object changing. Only the cells whose item, kind or colour
// differ from the last read are worked out again (most checks find all or all but a few as
// they were).
void MarchManager::readItems(const M_GamePlay& gp) {
    // While nothing has been destroyed since the last read, the components found then still
    // live, and so need no look-up in the identity table.
    const std::uint64_t destroyed = engine::DestroyedCount();
    const bool noneDied = destroyed == m_itemsDestroyed;
    m_itemsDestroyed = destroyed;
    for (int x = 0; x < cells::kSize; ++x) {
        for (int y = 0; y < cells::kSize; ++y) {
            const int i = idx(x, y);
            const engine::Ref<engine::GameObject>& object = gp.ItemPool[x][y];
            // An object without an item component is looked up again at every read.
            if (!noneDied || object != m_itemObjects[x][y] || (!m_item[i] && object.key()))
                lookUpItem(x, y, object);
            const ItemManager* item = m_item[i];
            const std::int32_t type = item ? static_cast<std::int32_t>(item->ItemType) : -1;
            const std::int32_t colour =
                item ? static_cast<std::int32_t>(item->m_Color) : kNoRunFrom;
            // Without branches: the three tests as ints.
            const int same = static_cast<int>((item != nullptr) == m_board.item[i]) &
                             static_cast<int>(type == m_board.type[i]) &
                             static_cast<int>(colour == m_board.color[i]);
            if (!same) setCell(i, item != nullptr, type, colour);
        }
    }
}

// The item component of the cell's object: the one found at the last read while the cell holds
// the same object (if it still lives), else the object's own.
void MarchManager::lookUpItem(int x, int y, const engine::Ref<engine::GameObject>& object) {
    const int i = idx(x, y);
    if (object == m_itemObjects[x][y]) {
        m_item[i] = m_itemRef[i].get();
        if (m_item[i] || !object.key()) return;
    }
    const engine::GameObject* found = object.get();
    m_itemObjects[x][y] = object;
    m_itemRef[i] = found ? found->GetComponent<ItemManager>() : nullptr;
    m_item[i] = m_itemRef[i].get();
}

// What the run scan and the special cells need of a cell whose item, kind or colour changed.
void MarchManager::setCell(int i, bool item, std::int32_t type, std::int32_t colour) {
    m_board.item[i] = item;
    m_board.type[i] = type;
    m_board.color[i] = colour;
    m_runInto[i] = item && takesPartInRuns(type, colour) ? colour : kNoRunInto;
    m_canHold[i] = item && (type < 6 || type == kDragon);
    m_changedSinceGroups |= cellbits::cell(i);
}

// The match check does not read the squares; the move searches do. Like the items (see
// readItems), the squares found at the last read are taken as they are while every cell
// refers to the same one and nothing has been destroyed since; whether each can move is read
// afresh.
void MarchManager::readSquares(const M_GamePlay& gp) {
    const std::uint64_t destroyed = engine::DestroyedCount();
    if (destroyed == m_squaresDestroyed && gp.FloorPool == m_squareRefs) {
        std::array<bool, N> canMove;
        for (int i = 0; i < N; ++i)
            canMove[i] = m_squares[i] && m_squares[i]->CanMove;
        m_board.canMove = canMove;
        return;
    }
    std::array<bool, N> square, canMove;
    std::array<const SquareManager*, N> squares;
    for (int x = 0; x < cells::kSize; ++x) {
        const auto& floors = gp.FloorPool[x];
        for (int y = 0; y < cells::kSize; ++y) {
            const SquareManager* sq = floors[y].get();
            squares[idx(x, y)] = sq;
            square[idx(x, y)] = sq != nullptr;
            canMove[idx(x, y)] = sq != nullptr && sq->CanMove;
        }
    }
    m_board.square = square;
    m_board.canMove = canMove;
    m_squares = squares;
    m_squareRefs = gp.FloorPool;
    m_squaresDestroyed = destroyed;
}

// ---- small helpers --------------------------------------------------------------------------

void MarchManager::addRecord() {
    m_records.emplace_back();
    m_recordRoom = static_cast<int>(m_records.size());
}

MarchManager::CellList MarchManager::RunRecord(int id) const {
    CellList out;
    if (id < 0 || id >= m_recordCount) return out;
    for (std::uint8_t c : m_records[id])
        out.push_back({static_cast<float>(c / 9), static_cast<float>(c % 9)});
    return out;
}

// Whether an item of this kind and colour can be a later cell of a run.
inline bool MarchManager::takesPartInRuns(std::int32_t type, std::int32_t colour) {
    const bool blocks = type == kStone || type == kJelly || type == kIceBlock;
    const bool runColour = colour <= 7 || (colour >= 41 && colour <= 43);
    return !blocks && runColour;
}

bool MarchManager::canHoldSpecial(int i) const {
    return m_canHold[i];
}

void MarchManager::addWhole(int i) {
    if (!cellbits::has(m_wholeBits, i)) {
        m_wholeBits |= cellbits::cell(i);
        m_whole.push_back(static_cast<std::uint8_t>(i));
    }
}

bool MarchManager::checkSame(engine::Vector2 a, engine::Vector2 b) const {
    if (!m_gamePlay) return false;
    const ItemManager* ia = m_gamePlay->ItemAt(roundEven(a.x), roundEven(a.y));
    const ItemManager* ib = m_gamePlay->ItemAt(roundEven(b.x), roundEven(b.y));
    return ia && ib && ia->m_Color == ib->m_Color;
}

void MarchManager::tryAddToArray(CellList& m_array, engine::Vector2 m_pos, CellList* m_repeatArry) {
    for (const auto& c : m_array) {
        if (c.x == m_pos.x && c.y == m_pos.y) {
            if (m_repeatArry) m_repeatArry->push_back(m_pos);
            return;
        }
    }
    m_array.push_back(m_pos);
}

void MarchManager::tryGatherMarch(CellList& m_wholeList, const CellList& m_childList,
                                  CellList* m_repeatArry) {
    for (const auto& c : m_childList)
        tryAddToArray(m_wholeList, c, m_repeatArry);
}

void MarchManager::tryRemoveCreatePoint(CellList& m_wholeList, const CellList& m_MultyCreateList) {
    if (m_MultyCreateList.empty()) return;
    std::erase_if(m_wholeList, [&](const engine::Vector2& c) {
        return std::any_of(m_MultyCreateList.begin(), m_MultyCreateList.end(),
                           [&](const engine::Vector2& p) { return p.x == c.x && p.y == c.y; });
    });
}

// ---- runs -----------------------------------------------------------------------------------

namespace {
using cellbits::Bits;
using cellbits::has;
using cellbits::lowestCell;

// The cells of runs, last cell first, for 16-byte copies: the 16 bytes from kDown + 80 - c are
// c, c - 1, c - 2, ... (down a column from c); then come bytes that no run reads.
constexpr auto kDown = [] {
    std::array<std::uint8_t, 96> t{};
    for (int j = 0; j < 81; ++j)
        t[j] = static_cast<std::uint8_t>(80 - j);
    return t;
}();
// The rows' nine bits side by side, ten bits apart (see findRuns): rows 0 to 5 in one word and
// rows 6 to 8 in another, bit 10 * (y % 6) + x for the cell (x, y).
constexpr int kRowStride = 10, kRowsInLowWord = 6;
// For each such bit of either word, the cells of its row from its cell leftwards (entry
// kRowStride * y + x for the cell (x, y)), and then bytes that no run reads.
constexpr auto kLeftFrom = [] {
    std::array<std::array<std::uint8_t, 16>, kRowStride * 9> t{};
    for (int y = 0; y < cells::kSize; ++y)
        for (int x = 0; x < cells::kSize; ++x)
            for (int k = 0; k <= x; ++k)
                t[kRowStride * y + x][k] = static_cast<std::uint8_t>((x - k) * 9 + y);
    return t;
}();
// For nine bits (bit k for the cell k of a row or column), the set bits from the highest down:
// bytes 0 to 8 hold their numbers k, byte 15 how many there are.
constexpr auto kBitsFromTop = [] {
    std::array<std::array<std::uint8_t, 16>, 512> t{};
    for (int b = 0; b < 512; ++b) {
        int n = 0;
        for (int k = 8; k >= 0; --k)
            if ((b >> k) & 1) t[b][n++] = static_cast<std::uint8_t>(k);
        t[b][15] = static_cast<std::uint8_t>(n);
    }
    return t;
}();
// Writes the cells k * step + base of the bits set in the nine bits given, from the highest
// down, to `to` (16 bytes of room); returns how many. For nine cells up a column from the
// cell c, step 1 and base c; along a row from the cell c, step 9 and base c.
inline int cellsFromTop(std::uint32_t bits, std::uint64_t step, int base, std::uint8_t* to) {
    const auto& e = kBitsFromTop[bits];
    // Eight bytes at once: no byte carries into the next (every cell and k * 9 are below 256).
    const std::uint64_t add = 0x0101010101010101ull * static_cast<std::uint64_t>(base);
    std::uint64_t lo, hi;
    std::memcpy(&lo, e.data(), 8);
    std::memcpy(&hi, e.data() + 8, 8);
    lo = lo * step + add;
    hi = hi * step + add;
    std::memcpy(to, &lo, 8);
    std::memcpy(to + 8, &hi, 8);
    return e[15];
}

// The nine rows of a mask as nine bits each (bit x of row y for the cell (x, y)), all taken out
// at once: each with shifts by constants.
template <std::size_t... K>
[[gnu::always_inline]] inline std::array<std::uint32_t, 9> rowsOf(Bits m,
                                                                  std::index_sequence<K...>) {
    return {cellbits::rowBits(m >> K, 0)...};
}
[[gnu::always_inline]] inline std::array<std::uint32_t, 9> rowsOf(Bits m) {
    return rowsOf(m, std::make_index_sequence<9>());
}
} // namespace

// Rows, then columns: every run of three or more cells, in the order of a scan of the rows
// from the bottom, each from the left, then of the columns from the left, each from the
// bottom.
//
// A run goes on from any item into a cell that takes part in runs, of the same colour: the type
// and colour tests apply to the later cell only, so a run may start on any item. The two sides
// are two colour arrays (made by readItems) with marks that never meet. The scan works on
// masks (see Bits): the cells from which a run goes on into the right neighbour, and those from
// which it goes on into the upper one; most boards have no run, and then the check ends there.
void MarchManager::findRuns() {
    using namespace cellbits;
    // (The cells from 72 up have no right neighbour, nor cell 80 an upper one: they are not
    // compared.)
    const Bits R = equalMask<72>(m_board.color.data(), m_runInto.data() + 9);
    const Bits U = equalMask<80>(m_board.color.data(), m_runInto.data() + 1) & kHasUp;
    // The cells that begin two steps on in a row: the first two cells of every three in a run.
    const Bits rowThrees = R & R >> 9, colThrees = U & U >> 1;
    if (!(rowThrees | colThrees)) return;
    m_rowRunBits = rowThrees | rowThrees << 9 | rowThrees << 18;
    m_colRunBits = colThrees | colThrees << 1 | colThrees << 2;
    // A run begins on its cell that no step comes into and ends on its cell that no step leaves;
    // the k-th beginning in a row or column pairs with the k-th end. Each row and column is
    // taken as nine bits (bit x of a row, bit y of a column).
    const Bits rowFirst = m_rowRunBits & ~(R << 9), rowLast = m_rowRunBits & ~R;
    const Bits colFirst = m_colRunBits & ~(U << 1), colLast = m_colRunBits & ~U;
    // The cells where a row run crosses a column run are where crosses may stand; they are
    // tried in the order of the row runs' records.
    const Bits crossings = m_rowRunBits & m_colRunBits;

    // The lists are written through local pointers and counts, not the members, so the byte
    // stores need not reload them. A run has three cells at least, so there are 27 at most in
    // the rows and as many in the columns: room for them all is made first.
    while (m_recordRoom < m_recordCount + 54)
        addRecord();
    Record* records = m_records.data();
    const int firstRun = m_recordCount;
    int runs = firstRun;
    Record* record = records + firstRun;
    // The runs of each length go into local lists first, which take them with a store, and
    // then into the finder's lists at once (in the same order). Lists are written up to
    // pointers that move on.
    std::array<int, 54> threes, fours, fives;
    int *threesEnd = threes.data(), *foursEnd = fours.data(), *fivesEnd = fives.data();
    auto emit = [&](std::uint32_t n, const std::uint8_t* cells) {
        record->assign16(cells, static_cast<int>(n));
        ++record;
        if (n == 3)
            *threesEnd++ = runs;
        else if (n == 4)
            *foursEnd++ = runs;
        else
            *fivesEnd++ = runs;
        ++runs;
    };
    // The whole list takes the row runs' cells first, then those of the column runs that are in
    // no row run, each run's in its record's order.
    // (A list that holds cells already takes them at the end; see there. The row runs' cells
    // are written here all the same, for the row-run list.)
    const bool wholeWasEmpty = m_whole.empty();
    std::array<std::uint8_t, N + 16> unused;
    std::uint8_t* const whole = wholeWasEmpty ? m_whole.data() : unused.data();
    std::uint8_t* wholeEnd = whole;

    if (rowThrees) {
        // A run's beginning and end are two cells (three at least), and runs never meet: in the
        // nine bits of a row, or a column, with both, beginnings and ends alternate from a
        // beginning on, so one mask taken apart gives them both.
        // So they still do with the rows side by side in two words (see kLeftFrom), which are
        // taken apart with a loop over each word instead of one over each row; a bit's place
        // gives its run's cells from a table.
        const auto rowEnds = rowsOf(rowFirst | rowLast);
        std::uint64_t low = 0, high = 0;
        for (int y = 0; y < cells::kSize; ++y)
            (y < kRowsInLowWord ? low : high) |= std::uint64_t{rowEnds[y]}
                                                 << (kRowStride * (y % kRowsInLowWord));
        auto rowRuns = [&](std::uint64_t ends, const std::array<std::uint8_t, 16>* left) {
            // A bit above the rows tells the compiler that the end is there to be found.
            while (ends) {
                const auto first = static_cast<std::uint32_t>(std::countr_zero(ends));
                ends &= ends - 1;
                const auto last = static_cast<std::uint32_t>(std::countr_zero(ends | 1ull << 63));
                ends &= ends - 1;
                // Loaded once: the compiler cannot tell that the stores below leave the table
                // as it is.
                std::uint8_t cells[16];
                std::memcpy(cells, left[last].data(), 16);
                const std::uint32_t n = last - first + 1;
                emit(n, cells);
                // Row runs never meet one another.
                std::memcpy(wholeEnd, cells, 16);
                wholeEnd += n;
            }
        };
        rowRuns(low, kLeftFrom.data());
        rowRuns(high, kLeftFrom.data() + kRowStride * kRowsInLowWord);
    }
    const auto rowRunCellCount = static_cast<int>(wholeEnd - whole);
    if (colThrees) {
        // The whole list takes the cells of a column run that are in no row run, from the top
        // (the record's order): all of them, some or none, with one table look-up.
        // The columns lie side by side in the masks already (cell x * 9 + y), so the column
        // runs' beginnings and ends alternate over the whole mask. It is taken apart in two
        // words, split between two columns: columns 0 to 6 (cells 0 to 62) and 7 to 8.
        // (Always inlined: under the game's profile GCC would call it, for both words.)
        auto columnRuns = [&](std::uint64_t ends, std::uint64_t inColRunOnly, std::uint32_t base)
            __attribute__((always_inline)) {
            // The cells down a column from the word's bit k, from down - k.
            const std::uint8_t* const down = kDown.data() + 80 - base;
            // A bit above the columns tells the compiler that the end is there to be found.
            while (ends) {
                // Unsigned, like the cell numbers: an offset of an address takes them as they
                // are, with no sign to extend.
                const auto first = static_cast<std::uint32_t>(std::countr_zero(ends));
                ends &= ends - 1;
                const auto last = static_cast<std::uint32_t>(std::countr_zero(ends | 1ull << 63));
                // The cells up to the run's end (the lowest bit left), of which those of the
                // runs before are taken already: the run's own cells in no row run, nine bits at
                // the most from its beginning on.
                const std::uint64_t rest = inColRunOnly & (ends ^ (ends - 1));
                inColRunOnly ^= rest;
                ends &= ends - 1;
                std::uint8_t cells[16];
                std::memcpy(cells, down - last, 16);
                const std::uint32_t n = last - first + 1;
                emit(n, cells);
                wholeEnd += cellsFromTop(static_cast<std::uint32_t>(rest >> first), 1,
                                         static_cast<int>(base + first), wholeEnd);
            }
        };
        constexpr std::uint64_t kLowColumns = (std::uint64_t{1} << 63) - 1;
        const Bits colEnds = colFirst | colLast, inColRunsOnly = m_colRunBits & ~m_rowRunBits;
        columnRuns(static_cast<std::uint64_t>(colEnds) & kLowColumns,
                   static_cast<std::uint64_t>(inColRunsOnly) & kLowColumns, 0);
        columnRuns(static_cast<std::uint64_t>(colEnds >> 63),
                   static_cast<std::uint64_t>(inColRunsOnly >> 63), 63);
    }
    m_recordCount = runs;
    m_ThreeMarch.assign(threes.data(), threesEnd);
    m_FourMarch.assign(fours.data(), foursEnd);
    m_FiveMarch.assign(fives.data(), fivesEnd);
    // The row-run list is the whole list's first cells, copied at once.
    for (int k = 0; k < rowRunCellCount; k += 16)
        std::memcpy(m_rowRunCells.data() + k, whole + k, 16);
    m_rowRunCells.resize(rowRunCellCount);
    m_hasCrossings = crossings != 0;
    if (m_hasCrossings) {
        // Eight cells' bits at a time into their bytes.
        for (int k = 0; k < static_cast<int>(m_isCrossing.size()); k += 8) {
            const std::uint64_t eight =
                cellbits::kSpread[static_cast<std::uint8_t>(crossings >> k)];
            std::memcpy(m_isCrossing.data() + k, &eight, 8);
        }
    }
    if (wholeWasEmpty) {
        m_whole.resize(static_cast<int>(wholeEnd - whole));
        m_wholeBits = m_rowRunBits | m_colRunBits;
    } else {
        // A list that held cells already (the bonus phase's specials) takes the runs' cells
        // one by one, rows first, as the records have them.
        for (int r = firstRun; r < runs; ++r)
            for (std::uint8_t c : records[r])
                addWhole(c);
    }
}

// ---- specials -------------------------------------------------------------------------------

// The Count unclaimed cells of five run `record` that end just before index j.
void MarchManager::checkItemPointOfFiveMarch(int Count, int j, int record) {
    const int c = Count, start = j - Count;
    if (c == 3 || c == 4) {
        const int nr = newRecord();
        // From the stretch's lowest-coordinate cell up.
        for (int q = j - 1; q >= start; --q)
            m_records[nr].push_back(m_records[record][q]);
        (c == 3 ? m_ThreeMarch : m_FourMarch).push_back(nr);
        return;
    }
    if (c < 5) return;
    int choice = kNone;
    const int def = m_records[record][j - 1 - c / 2];
    if (canHoldSpecial(def)) choice = def;
    for (int q = j - 1; q >= start; --q) {
        const int cell = m_records[record][q];
        if (!(m_claim[cell] & kClaimed)) {
            m_claim[cell] = kClaimed;
            m_used.push_back(static_cast<std::uint8_t>(cell));
        }
        if (canHoldSpecial(cell) && (choice == kNone || m_isSwapped[cell])) choice = cell;
    }
    // A stretch none of whose cells can hold a special makes no special.
    if (choice != kNone) {
        m_pointFive.push_back(static_cast<std::uint8_t>(choice));
        m_OrigMultyExplosionPairs.push_back(record);
    }
}

// Cuts each five run into stretches of unclaimed cells (a claimed cell ends a stretch).
void MarchManager::processFives() {
    // m_FiveMarch does not grow here (cut pieces go to the four and three lists).
    for (size_t f = 0; f < m_FiveMarch.size(); ++f) {
        const int rid = m_FiveMarch[f];
        const int len = static_cast<int>(m_records[rid].size());
        int k = 0;
        while (k < len) {
            while (k < len && (m_claim[m_records[rid][k]] & kClaimed))
                ++k;
            const int start = k;
            while (k < len && !(m_claim[m_records[rid][k]] & kClaimed))
                ++k;
            if (k > start) checkItemPointOfFiveMarch(k - start, k, rid);
        }
    }
}

namespace {
// Up, down, left, right (the order of a cross's arms in its record): the step to the
// neighbour, and the direction's bit in m_sameMatched.
constexpr int kArmStep[4] = {1, -1, -9, 9};
constexpr std::uint8_t kArmBit[4] = {4, 8, 2, 1};
constexpr int kUpArm = 0, kDownArm = 1, kLeftArm = 2, kRightArm = 3;
} // namespace

// Whether an arm from c in direction d goes on by a cell (armLength's step). Always inlined,
// like armLength: under the game's profile GCC left both as calls, which cost more than the
// tests themselves (a fifth of a check on a board with crossings).
[[gnu::always_inline]] inline bool MarchManager::armStep(std::size_t c, int d) const {
    return (m_sameMatched[c] & kArmBit[d]) &&
           !(m_claim[c + static_cast<std::size_t>(kArmStep[d])] & kClaimed);
}

// A cross's arm from the centre in direction d: it goes on over matched, unclaimed cells with an
// item of the centre's colour (none without an item in the centre). Cells are unsigned and as
// wide as a pointer, so that a step is an offset of the address (a step left or down wraps
// round to the cell).
[[gnu::always_inline]] inline int MarchManager::armLength(std::size_t centre, int d) const {
    const std::size_t step = static_cast<std::size_t>(kArmStep[d]);
    int n = 0;
    for (std::size_t c = centre; armStep(c, d); c += step)
        ++n;
    return n;
}

// The cross at an unclaimed centre whose row arms (left, right) make three cells or more, if its
// column arms do too, written through `out`. Made inside the loop over the crossings (always
// inlined), so the loop's state stays in locals.
[[gnu::always_inline]] inline void MarchManager::gatherCrossMarchPair(int centre, int left,
                                                                      int right, CrossOut& out) {
    const auto at = static_cast<std::size_t>(centre);
    const int up = armLength(at, kUpArm), down = armLength(at, kDownArm);
    if (up + down + 1 < 3) return;
    // The record: the centre, then the arms up, down, left and right, each from the centre out
    // (17 cells at the most: eight in the row's arms, as many in the column's).
    const int n = 1 + up + down + left + right;
    Record& record = *out.record++;
    record.resize(n);
    std::uint8_t* cells = record.data();
    int written = 0;
    cells[written++] = static_cast<std::uint8_t>(centre);
    const int arms[4] = {up, down, left, right};
    for (int d = 0; d < 4; ++d)
        for (int j = 1; j <= arms[d]; ++j)
            cells[written++] = static_cast<std::uint8_t>(centre + j * kArmStep[d]);
    // Every cell of the cross was unclaimed (the centre is, and the arms go over such cells), so
    // the used list has room for them all.
    std::memcpy(out.used, cells, static_cast<std::size_t>(n));
    out.used += n;
    // The first cell that can hold a special, most often the centre. Like a five, a cross none
    // of whose cells can hold a special makes none.
    if (m_canHold[at]) {
        *out.special++ = static_cast<std::uint8_t>(centre);
    } else {
        for (int k = 1; k < n; ++k) {
            if (m_canHold[cells[k]]) {
                *out.special++ = cells[k];
                break;
            }
        }
    }
    for (int k = 0; k < n; ++k)
        m_claim[cells[k]] = kClaimed;
}

// The crosses at the crossings of row and column runs, in the order of the row runs' records.
void MarchManager::findCrosses() {
    // The crosses' records, used cells and special cells are written up to local pointers
    // (not the members, which the byte stores would make reload) and handed to the finder's
    // lists after the loop, in the same order: nothing else adds to those lists meanwhile. A
    // cross takes five cells at the least, so there are 16 at the most: room for their records
    // is made first. The crosses are the records from the first one on, in their order.
    constexpr int kMostCrosses = N / 5;
    while (m_recordRoom < m_recordCount + kMostCrosses)
        addRecord();
    Record* const first = m_records.data() + m_recordCount;
    CrossOut out{first, m_used.data() + m_used.size(), m_pointCross.data() + m_pointCross.size()};
    // The scan ends on a mark written past the row runs' cells: a place past the board whose
    // claim byte reads as an open crossing, so that a cell where no cross can stand is passed
    // over with one test.
    constexpr std::uint8_t kEnd = sizeof(m_claim) - 1;
    static_assert(kEnd >= N);
    m_claim[kEnd] = kOpenCrossing;
    const std::uint8_t* at = m_rowRunCells.data();
    m_rowRunCells.data()[m_rowRunCells.size()] = kEnd;
    for (;;) {
        // Two cells a turn: most are passed over, and a turn then costs one step and one jump
        // for both. The mark is open, so the scan stops on it in either place.
        std::size_t c = *at++;
        if (m_claim[c] != kOpenCrossing) {
            c = *at++;
            if (m_claim[c] != kOpenCrossing) continue;
        }
        if (c == kEnd) break;
        // The row's arms first, and whether they take two cells is seen from two cells at the
        // most before they are measured: most crossings of a row and a column run make no
        // cross, and most of those stop here.
        const bool left = armStep(c, kLeftArm), right = armStep(c, kRightArm);
        if (!(left && right) &&
            !(left ? armStep(c - 9, kLeftArm) : right && armStep(c + 9, kRightArm)))
            continue;
        gatherCrossMarchPair(static_cast<int>(c), left ? 1 + armLength(c - 9, kLeftArm) : 0,
                             right ? 1 + armLength(c + 9, kRightArm) : 0, out);
    }
    if (out.record == first) return;
    const int firstId = m_recordCount, endId = firstId + static_cast<int>(out.record - first);
    m_recordCount = endId;
    m_used.resize(static_cast<int>(out.used - m_used.data()));
    m_pointCross.resize(static_cast<int>(out.special - m_pointCross.data()));
    for (int r = firstId; r < endId; ++r) {
        m_CrossMarch.push_back(r);
        m_OrigMultyExplosionPairs.push_back(r);
    }
}

void MarchManager::processFours() {
    for (int rid : m_FourMarch) {
        const Record& rec = m_records[rid];
        int choice = kNone;
        if (rec.size() > 1 && canHoldSpecial(rec[1])) choice = rec[1];
        bool claimed = false;
        for (std::uint8_t cell : rec) {
            if (canHoldSpecial(cell) && (choice == kNone || m_isSwapped[cell])) choice = cell;
            if (m_claim[cell] & kClaimed) claimed = true;
        }
        if (claimed) continue;
        const bool horizontal = rec.size() > 1 && rec[0] / 9 != rec[1] / 9;
        (horizontal ? m_pointFourRow : m_pointFourCol)
            .push_back(static_cast<std::uint8_t>(choice)); // kNone stands for (10000, 10000)
        for (std::uint8_t cell : rec) {
            m_claim[cell] = kClaimed;
            m_used.push_back(cell);
        }
        m_OrigMultyExplosionPairs.push_back(rid);
    }
}

// ---- the check ------------------------------------------------------------------------------

bool MarchManager::checkMatch(bool isCallBack) {
    m_gamePlay = M_GamePlay::Instance;
    if (!m_gamePlay) {
        engine::Debug::LogError("MarchManager.checkMatch: no level controller");
        // The matched cells are gone; the other results stay those of the last check.
        m_whole.clear();
        m_exported.made &= static_cast<std::uint16_t>(~kExWhole);
        return false;
    }
    M_GamePlay& gp = *m_gamePlay;
    readItems(gp);

    // 1. Take the swap and empty every list.
    m_typeCur = gp.m_typeCur;
    m_typeTar = gp.m_typeTar;
    currentPositionByIndex = gp.currentPositionByIndex;
    targetPositionByIndex = gp.targetPositionByIndex;
    m_swapCur = {currentPositionByIndex.x + 4, currentPositionByIndex.y + 4};
    m_swapTar = {targetPositionByIndex.x + 4, targetPositionByIndex.y + 4};
    cellbits::fillBytes(m_isSwapped, 0);
    for (const auto& c : gp.m_SortExchange) {
        const int x = roundEven(c.x), y = roundEven(c.y);
        if (cells::InBounds(x, y)) m_isSwapped[idx(x, y)] = true;
    }
    m_recordCount = kGroupRecords;
    m_whole.clear();
    m_rowRunBits = m_colRunBits = 0;
    m_rowRunCells.clear();
    m_hasCrossings = false;
    m_used.clear();
    m_pointFive.clear();
    m_pointCross.clear();
    m_pointFourRow.clear();
    m_pointFourCol.clear();
    m_pointDragon.clear();
    m_pointAll.clear();
    m_wholeBits = 0;
    cellbits::fillBytes(m_groupOf, kNoGroup);
    m_FiveMarch.clear();
    m_FourMarch.clear();
    m_ThreeMarch.clear();
    m_CrossMarch.clear();
    m_SquareMarch.clear();
    m_OrigMultyExplosionPairs.clear();
    m_AllExplosionPairList.clear();
    m_extraPairs.clear();
    m_bonusBegin = m_bonusEnd = m_toolBegin = m_toolEnd = m_bombBegin = m_bombEnd = -1;
    gp.isMultyExchange = false;
    // A real check decides the road of the clears that follow it: a combination flag left by
    // an earlier trial check must not send ordinary matches down the combination road.
    if (isCallBack) gp.isExchangeMarch = false;
    m_levelHasDragons = levelHasDragons();

    const int cur = static_cast<int>(m_typeCur);
    const int tar = static_cast<int>(m_typeTar);
    const M_GameState state = gp.m_gameState();
    auto singlePair = [&](int cell) {
        const int r = newRecord();
        m_records[r].push_back(static_cast<std::uint8_t>(cell));
        m_extraPairs.push_back(r);
    };

    if (!gp.isHarvest && cur <= 5 && tar <= 5 && (cur == 1 || tar == 1 || (cur >= 1 && tar >= 1))) {
        // 2. Two specials swapped (or a five-match special with anything): the two cells only.
        gp.isExchangeMarch = true;
        gp.isMultyExchange = true;
        const int tx = roundEven(m_swapTar.x), ty = roundEven(m_swapTar.y);
        const int ux = roundEven(m_swapCur.x), uy = roundEven(m_swapCur.y);
        if (cells::InBounds(tx, ty)) addWhole(idx(tx, ty));
        if (cells::InBounds(ux, uy)) addWhole(idx(ux, uy));
    } else if (state == M_GameState::waitToolLaunch) {
        // 3. The booster's cells, each a pair of its own.
        m_toolBegin = static_cast<int>(m_extraPairs.size());
        for (const auto& c : gp.m_toolDestryItem) {
            const int x = roundEven(c.x), y = roundEven(c.y);
            if (!cells::InBounds(x, y)) {
                engine::Debug::LogError("MarchManager.checkMatch: booster cell off the board");
                continue;
            }
            addWhole(idx(x, y));
            singlePair(idx(x, y));
        }
        m_toolEnd = static_cast<int>(m_extraPairs.size());
    } else if (state == M_GameState::waitToColorBomb) {
        // 4. The colour-wheel bomb takes every candy and special.
        engine::Debug::Log("爆炸！");
        m_bombBegin = static_cast<int>(m_extraPairs.size());
        for (int x = 0; x < cells::kSize; ++x) {
            for (int y = 0; y < cells::kSize; ++y) {
                const int i = idx(x, y);
                if (m_board.item[i] && m_board.type[i] <= 5) {
                    addWhole(i);
                    singlePair(i);
                }
            }
        }
        m_bombEnd = static_cast<int>(m_extraPairs.size());
    } else {
        if (gp.isHarvest) {
            // 5. Bonus phase: every special on the board, top row first. A special that has
            // blasted and was kept (a lock held it) blasts no more: it is nothing to clear,
            // or the phase would check it again for ever.
            gp.HarvestOrigCount = 0;
            m_bonusBegin = static_cast<int>(m_extraPairs.size());
            for (int y = 8; y >= 0; --y) {
                for (int x = 0; x < cells::kSize; ++x) {
                    const int i = idx(x, y);
                    if (m_board.item[i] && m_board.type[i] >= 1 && m_board.type[i] <= 5 &&
                        !gp.HasExploded(gp.ItemPool[x][y].get())) {
                        ++gp.HarvestOrigCount;
                        addWhole(i);
                        singlePair(i);
                    }
                }
            }
            m_bonusEnd = static_cast<int>(m_extraPairs.size());
        }
        // 6. Rows and 7. columns.
        findRuns();
    }

    // 8. The whole list: the run cells were added as the scan found them (findRuns).

    // 9. Special cells, strongest first, and the groups of each kind; 10. every special cell,
    // without repeats; 11. the groups in order. A check that matched nothing has none.
    if (!m_whole.empty()) {
        findSpecialsAndGroups();
    } else {
        m_orderGroups.clear();
        m_orderPairs.clear();
    }
    // 12. The appended groups.
    if (gp.isHarvest && m_bonusBegin >= 0)
        m_orderGroups.push_back({m_bonusBegin, m_bonusEnd, m_bonusEnd > m_bonusBegin, true});
    if (m_toolBegin >= 0 && m_toolEnd > m_toolBegin) {
        m_orderGroups.push_back({m_toolBegin, m_toolEnd, true, true});
        if (static_cast<int>(gp.m_tool_Type) == 2) // MagicCap
            gp.isToolFiveMarch = true;
    }
    if (m_bombBegin >= 0)
        m_orderGroups.push_back({m_bombBegin, m_bombEnd, m_bombEnd > m_bombBegin, true});

    // The matcher's own cell lists are made when first read (exported).
    m_exported.made = 0;

    // 13. Hand the results over (real check only).
    m_MultyExplosionList.clear();
    if (isCallBack) {
        gp.m_MultyExplosionList.clear();
        gp.m_SortExchange.clear();
        writeCells(m_whole, gp.m_wholeMarch);
        writeCells(m_pointAll, gp.m_ItemPoint_All);
        writeGroups(gp.m_AllOrderExplosionPairs);
        writeCells(m_pointFive, gp.m_ItemPoint_FiveMarch);
        writeCells(m_pointCross, gp.m_ItemPoint_CrossMarch);
        writeCells(m_pointFourRow, gp.m_ItemPoint_FourMarchRow);
        writeCells(m_pointFourCol, gp.m_ItemPoint_FourMarchColumn);
        gp.m_ItemPoint_SquareMarch.clear();
    }
    return !m_whole.empty();
}

// Steps 9 to 11 of the check, on the matched cells.
void MarchManager::findSpecialsAndGroups() {
    // 9. Special cells, strongest first, and the groups of each kind.
    // No cell is claimed yet; the crossings are marked for the crosses.
    m_claim = m_hasCrossings ? m_isCrossing : decltype(m_claim){};
    ++m_groupsPass;
    m_staleForGroups = m_changedSinceGroups | (m_wholeBits & ~m_matchedAtGroups);
    m_changedSinceGroups = 0;
    m_matchedAtGroups = m_wholeBits;
    findSameMatchedNeighbours();
    // (Most checks find no five and no four: the calls are made only for a list with runs.)
    if (!m_FiveMarch.empty()) processFives();
    TryCombineGroup(m_FiveMarch);
    if (m_hasCrossings) findCrosses();
    TryCombineGroup(m_CrossMarch);
    if (!m_FourMarch.empty()) processFours();
    TryCombineGroup(m_FourMarch);
    TryCombineGroup(m_SquareMarch);
    TryCombineGroup(m_ThreeMarch, m_levelHasDragons);

    // 10. Every special cell, without repeats: those of fives, crosses, horizontal and
    // vertical fours, then the dragons' merge cells in a level with dragons; the missing cell
    // once at the most.
    m_inPointAll.fill(false);
    bool missingListed = false;
    auto gather = [&](const CellBuffer& list) {
        for (std::uint8_t c : list) {
            bool& listed = c == kNone ? missingListed : m_inPointAll[c];
            if (!listed) m_pointAll.push_back(c);
            listed = true;
        }
    };
    gather(m_pointFive);
    gather(m_pointCross);
    gather(m_pointFourRow);
    gather(m_pointFourCol);
    if (m_levelHasDragons) gather(m_pointDragon);

    // 11. Order the groups.
    makeOrderPairsInGroup();
}

namespace {
// Each cell's (x, y) as the game's cell lists hold it.
constexpr auto kCellPositions = [] {
    std::array<engine::Vector2, 81> t{};
    for (int c = 0; c < 81; ++c)
        t[c] = {static_cast<float>(c / 9), static_cast<float>(c % 9)};
    return t;
}();

// kCellPositions for every byte, the missing cell beyond the board's cells (kNone among them).
// (Made at start-up from the constant, which is initialised before.)
const auto kCellOrMissing = [] {
    std::array<engine::Vector2, 256> t;
    t.fill(M_Functions::Pos_NoCell);
    std::copy(kCellPositions.begin(), kCellPositions.end(), t.begin());
    return t;
}();
} // namespace

// A flat list as the cells the rest of the game reads (kNone as M_Functions::Pos_NoCell).
template <class List> void MarchManager::writeCells(const List& from, CellList& to) {
    // A list takes room for every cell the first time, not a little more at each bigger check;
    // most checks find it of the size it had.
    if (to.size() != from.size()) {
        if (to.capacity() < N + 1) to.reserve(N + 1);
        to.resize(from.size());
    }
    engine::Vector2* out = to.data();
    for (std::uint8_t c : from)
        *out++ = kCellOrMissing[c];
}
// The header's exported() writes a buffer from every file that reads a list.
template void MarchManager::writeCells(const CellBuffer& from, CellList& to);

const MarchManager::OrderedGroups& MarchManager::allOrderExplosionPairs() const {
    if (!(m_exported.made & kExGroups)) {
        writeGroups(m_exported.groups);
        m_exported.made |= kExGroups;
    }
    return m_exported.groups;
}

// The ordered groups in the controller's shape, from their records. Lists that shrink park
// their inner lists in a spare stash and take them back when they grow, so warm checks reuse
// storage instead of freeing and allocating it.
void MarchManager::writeGroups(OrderedGroups& to) const {
    if (to.capacity() < kMostGroups) to.reserve(kMostGroups);
    resizeKeep(to, m_orderGroups.size(), m_spareGroups);
    for (std::size_t g = 0; g < m_orderGroups.size(); ++g) {
        const OrderedGroup& og = m_orderGroups[g];
        const int count = og.hasPairList ? og.pairEnd - og.pairBegin : 0;
        std::vector<CellList>& pairs = to[g];
        if (pairs.capacity() < kMostPairs) pairs.reserve(kMostPairs);
        resizeKeep(pairs, static_cast<std::size_t>(count), m_sparePairs);
        const std::vector<int>& ids = og.extra ? m_extraPairs : m_orderPairs;
        for (int p = 0; p < count; ++p)
            writeCells(m_records[ids[og.pairBegin + p]], pairs[p]);
    }
}

// ---- puddings -------------------------------------------------------------------------------

bool MarchManager::checkMatchForPudding() {
    m_gamePlay = M_GamePlay::Instance;
    m_PuddingMatchList.clear();
    if (!m_gamePlay) return false;
    const M_GamePlay& gp = *m_gamePlay;
    // Each cell read once: the run scan below asks about most cells four times.
    Mask pudding{};
    for (int x = 0; x < cells::kSize; ++x)
        for (int y = 0; y < cells::kSize; ++y) {
            const ItemManager* it = gp.ItemAt(x, y);
            pudding[idx(x, y)] = it && static_cast<std::int32_t>(it->ItemType) == kPudding;
        }
    auto isPudding = [&](int x, int y) { return pudding[idx(x, y)]; };
    // Runs as [begin, end) spans of a flat list, rows first then columns.
    std::array<std::uint8_t, 2 * N> cells{};
    std::array<std::pair<int, int>, 2 * N> runs{};
    int cellCount = 0, runCount = 0;
    auto emit = [&](int n, int lastX, int lastY, bool isRow) {
        const int b = cellCount;
        for (int k = 0; k < n; ++k)
            cells[cellCount++] =
                static_cast<std::uint8_t>(isRow ? idx(lastX - k, lastY) : idx(lastX, lastY - k));
        runs[runCount++] = {b, cellCount};
    };
    for (int pass = 0; pass < 2; ++pass) {
        const bool isRow = pass == 0;
        for (int a = 0; a < cells::kSize; ++a) {
            int n = 1;
            for (int b = 1; b < cells::kSize; ++b) {
                const int x = isRow ? b : a, y = isRow ? a : b;
                const int px = isRow ? b - 1 : a, py = isRow ? a : b - 1;
                if (isPudding(px, py) && isPudding(x, y)) {
                    ++n;
                    if (b == 8 && n >= 3) emit(n, x, y, isRow);
                } else {
                    if (n >= 3) emit(n, px, py, isRow);
                    n = 1;
                }
            }
        }
    }
    Mask listed{};
    for (int r = 0; r < runCount; ++r) {
        bool allLocked = true;
        for (int k = runs[r].first; k < runs[r].second; ++k) {
            const SquareManager* sq = gp.SquareAt(cells[k] / 9, cells[k] % 9);
            if (!sq || !sq->IsInLock()) {
                allLocked = false;
                break;
            }
        }
        if (allLocked) continue;
        for (int k = runs[r].first; k < runs[r].second; ++k) {
            if (!listed[cells[k]]) {
                listed[cells[k]] = true;
                m_PuddingMatchList.push_back(
                    {static_cast<float>(cells[k] / 9), static_cast<float>(cells[k] % 9)});
            }
        }
    }
    if (m_PuddingMatchList.empty()) return false;
    // Copy: collecting may run code that checks again.
    std::array<engine::Vector2, N> found;
    const std::size_t count = m_PuddingMatchList.size();
    std::copy(m_PuddingMatchList.begin(), m_PuddingMatchList.end(), found.begin());
    for (std::size_t i = 0; i < count; ++i) {
        if (!tryCleanLockAt(found[i])) collectPuddingAt(found[i]);
    }
    return true;
}
