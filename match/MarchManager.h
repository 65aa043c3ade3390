#pragma once
// The level scene's match finder: the match check (real and trial), its run lists, the
// special-cell lists and the ordered explosion groups; the pudding check; the move searches
// for hints, the shuffle trigger and automatic play; the target finders of skills and
// boosters.
//
// Sections:
//   1. public result lists (cells are cell-index vectors, as on the controller)
//   2. the check and its helpers          (match/MarchManager_Match.cpp)
//   3. groups and their order             (match/MarchManager_Groups.cpp)
//   4. move search                        (match/MarchManager_Moves.cpp)
//   5. target finders                     (match/MarchManager_Targets.cpp)
//
// A check reads the board once into flat 81-cell arrays and runs on those; all working lists
// are members that are emptied, never freed, so a check allocates nothing once warm.
//
// Real and trial checks: a real check writes its results into the controller's lists, which
// the clearing code then owns and walks; a trial check (after a swap, a special's arrival or
// a square special's landing) only keeps them in the matcher, so it can never disturb a clear
// that is still running.

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "board/Cells.h"
#include "match/BlastLists.h"
#include "match/CellBits.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "foundation/enums/M_ItemColor.h"
#include "foundation/enums/M_ItemType.h"

class M_GamePlay;
class LevelRules;
class ItemManager;
class SquareManager;

class MarchManager : public engine::Component {
public:
    using CellList = std::vector<engine::Vector2>;
    // group -> pairs -> cells, the controller's shape of the ordered explosion groups.
    using OrderedGroups = std::vector<std::vector<std::vector<engine::Vector2>>>;

    // A missing cell in the special-cell lists is M_Functions::Pos_NoCell (10000, 10000).

    static inline engine::Ref<MarchManager> Instance;

    engine::Ref<M_GamePlay> m_gamePlay;
    engine::Ref<LevelRules> levelManager;

    // Copied from the controller at every check.
    M_ItemType m_typeCur = M_ItemType::Normal;
    M_ItemType m_typeTar = M_ItemType::Normal;
    engine::Vector2 currentPositionByIndex{};
    engine::Vector2 targetPositionByIndex{};

    // ---- 1. results of the last check (real or trial) -------------------------------------
    // The check keeps its results as flat cell lists; each of these cell lists is made from
    // its flat list when it is first read after a check (the game reads only the controller's
    // copies, which a real check writes, so most checks make none).
    const CellList& wholeMarch() const { return exported(kExWhole, m_whole, m_exported.whole); }
    const CellList& usedPoint() const { return exported(kExUsed, m_used, m_exported.used); }
    const CellList& itemPointFiveMarch() const {
        return exported(kExFive, m_pointFive, m_exported.five);
    }
    const CellList& itemPointCrossMarch() const {
        return exported(kExCross, m_pointCross, m_exported.cross);
    }
    // Horizontal fours: a FourMarch_Column special.
    const CellList& itemPointFourMarchRow() const {
        return exported(kExFourRow, m_pointFourRow, m_exported.fourRow);
    }
    // Vertical fours: a FourMarch_Row special.
    const CellList& itemPointFourMarchColumn() const {
        return exported(kExFourColumn, m_pointFourCol, m_exported.fourColumn);
    }
    // Always empty: no square shape is scanned.
    const CellList& itemPointSquareMarch() const { return m_exported.square; }
    const CellList& itemPointDragon() const {
        return exported(kExDragon, m_pointDragon, m_exported.dragon);
    }
    const CellList& itemPointAll() const { return exported(kExAll, m_pointAll, m_exported.all); }
    const OrderedGroups& allOrderExplosionPairs() const;
    std::vector<std::vector<engine::Vector2>> m_MultyExplosionList;
    // Run records of the last check, as ids into the record pool (RunRecord(id)).
    std::vector<int> m_FiveMarch, m_FourMarch, m_ThreeMarch, m_CrossMarch, m_SquareMarch;
    std::vector<int> m_OrigMultyExplosionPairs;
    // Groups before ordering (record ids; each record lists the group's cells in flood order).
    std::vector<int> m_AllExplosionPairList;

    static inline CellList m_PuddingMatchList;

    // Target finder lists (section 5).
    CellList m_SkillBlocksItemList;
    // Refilled on every ask in play: their room comes from the engine's block pools.
    engine::PooledVector<engine::Vector2> m_NormalItemList;
    engine::PooledVector<engine::Vector2> m_BlessTargetList;
    CellList UseredTarget;
    bool m_blockFallbackFilled = false; // the plain-candy fallback of FindABlockItem is listed

    // ---- lifecycle ----------------------------------------------------------------------
    MarchManager();
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // ---- 2. the check -------------------------------------------------------------------
    bool checkMatch() { return checkMatch(true); }
    bool checkMatch(bool isCallBack);
    void tryGatherMarch(CellList& m_wholeList, const CellList& m_childList,
                        CellList* m_repeatArry = nullptr);
    void tryAddToArray(CellList& m_array, engine::Vector2 m_pos, CellList* m_repeatArry = nullptr);
    bool checkSame(engine::Vector2 m_pos1, engine::Vector2 m_pos2) const;
    bool checkMatchForPudding();
    // Cells of one run record of the last check.
    CellList RunRecord(int id) const;

    // ---- 3. groups ----------------------------------------------------------------------
    void TryCombineGroup(const std::vector<int>& m_MarchList) {
        TryCombineGroup(m_MarchList, false);
    }
    // The groups that the records start, each record's first cell the seed of its group.
    void TryCombineGroup(const std::vector<int>& m_MarchList, bool isCheckDragon) {
        // Once every matched cell is grouped (most calls of a check), no record starts one;
        // nor does an empty list (most checks find no five).
        if (m_ungroupedCells != 0 && !m_MarchList.empty())
            combineGroups(m_MarchList, isCheckDragon);
    }
    void makeOrderPairsInGroup();

    // ---- 4. move search -----------------------------------------------------------------
    // Start grid check: ItemIndex [x][y] of colour indexes (0 = no candy). Removes partner-less
    // cells from the front of m_CurrentMultyItems, as the board set-up expects.
    bool IfHasMarch(const std::array<std::array<int, 9>, 9>& ItemIndex,
                    std::vector<engine::Vector2>& m_CurrentMultyItems,
                    const std::vector<engine::Vector2>& m_FiveMarchPoses);
    std::vector<engine::Ref<engine::GameObject>> findNextMove();
    // How many candies findNextMove would answer, without the list.
    int nextMoveCount();
    // The cells of the automatic step's next move; the list is the manager's own, good until
    // the next search.
    const CellList& findAINextMove(engine::Vector2& targetVe2);
    // As findAINextMove, but every answered swap is one the walls allow (the hint's search).
    const CellList& findSwappableAIMove(engine::Vector2& targetVe2);

    // ---- 5. target finders --------------------------------------------------------------
    engine::Vector2 FindColorTarget(M_ItemColor m_color, const CellList& m_Poss, bool isPC);
    engine::Vector2 FindColorTarget(M_ItemColor m_color, const CellList& m_Poss,
                                    engine::Vector2 StartPos, bool isPC);
    void RefreshSkillBlocksItemList();
    engine::Vector2 FindABlockItem();
    void refreshNormalItemList(M_ItemColor _ItemColor);
    engine::Vector2 FindANormalItem() { return FindANormalItem(false); }
    engine::Vector2 FindANormalItem(bool FindPreItemPos);
    bool isBossPos(engine::Vector2 pos) const;
    void RefreshBlessTargetList();
    engine::Vector2 FindABlessTargetPos();
    engine::Vector2 FindNormalTarget();

    // When the special-cell lists still hold cells, removes them from the matched cells.
    static void tryRemoveCreatePoint(CellList& m_wholeList, const CellList& m_MultyCreateList);

    // ---- 6. blasts (match/MarchManager_Blast.cpp) ---------------------------------------
    // A blast entry is [cell, (code, 0), covered cells...]. A blast pair is empty (nothing
    // goes off) or [entries made by this check, {the cells it claimed}].
    using BlastList = blast::List;
    using BlastPair = blast::Pair;
    BlastPair checkMultyExplosion(engine::GameObject* m_item, engine::Vector2 m_pos);
    BlastPair checkMultyExplosion(engine::GameObject* m_item, engine::Vector2 m_pos, bool isStone);
    BlastPair checkMultyExplosion(engine::GameObject* m_item, engine::Vector2 m_pos,
                                  CellList& m_pair, bool isStone);
    BlastPair checkMultyExplosion(engine::GameObject* m_item, engine::Vector2 m_pos,
                                  CellList& m_pair, bool isStone, bool isSquareAttack);
    // Main-layer states that a blast of the code claims although no item stands there.
    static bool IsItemlessTarget(int squareState, int code);
    void checkExchangeExplosion(engine::GameObject* targetItem, engine::GameObject* currentItem);
    // The swap code of a moved item of kind `moved` swapped with one of kind `other`.
    static int ExchangeCode(M_ItemType moved, M_ItemType other);

    // ---- 7. square special targets (match/MarchManager_Square.cpp) ----------------------
    // The cell a square special flies to, already marked as taken this turn, or
    // M_Functions::Pos_NoCell when no cell fits.
    engine::Vector2 FindSquareMarchTarget(int n) { return FindSquareMarchTarget(n, false); }
    engine::Vector2 FindSquareMarchTarget(int n, bool isBless);

private:
    void SquareFlightOfSwap(M_GamePlay& gp, engine::GameObject* square, engine::GameObject* partner,
                            int n);
    engine::Vector2 squareGoalSearch(M_GamePlay& gp);
    engine::Vector2 squareRandomSearch(M_GamePlay& gp, int n, bool isBless);

    // Flat board read once per check: index x * 9 + y.
    static constexpr int N = 81;
    static constexpr std::uint8_t kNone = 255;
    // The colour arrays' length: the board's cells and room for the whole-array compares
    // (equalMask) to read 84 entries at an offset of up to 9.
    static constexpr int kColourRoom = 96;
    static int idx(int x, int y) { return x * 9 + y; }
    // 81-cell masks, bit i for cell i (layout in match/CellBits.h).
    using Bits = cellbits::Bits;
    struct Board {
        // Kind and colour of the item in each cell; not to be read in a cell without an item.
        // Beyond the board: -1, as in an empty cell.
        std::array<std::int32_t, kColourRoom> type{};
        // Beyond the board: kNoRunFrom (see m_runInto).
        std::array<std::int32_t, kColourRoom> color{};
        std::array<bool, N> item{};
        std::array<bool, N> square{};
        std::array<bool, N> canMove{};
    };
    using Mask = std::array<bool, N>;
    // A list of cells (x * 9 + y) in place, with room for Cap. No list of a check holds a
    // cell twice (a special-cell list may repeat the missing cell kNone, but each of its
    // entries stands for cells of its own), so room for a whole board, and one more, is
    // enough for any of them: a check never allocates or grows a list. A cell beyond the room
    // would be dropped.
    template <int Cap> class Cells {
    public:
        void push_back(std::uint8_t c) {
            if (n_ < Cap) c_[n_++] = c;
        }
        // Room for n more cells at the end (n <= Cap), written through the pointer returned.
        std::uint8_t* grow(int n) {
            if (n_ + n > Cap) n_ = Cap - n; // never so: see above
            std::uint8_t* at = c_.data() + n_;
            n_ += n;
            return at;
        }
        // The list is the first n of the 16 cells given (n <= 16).
        void assign16(const std::uint8_t* from, int n) {
            std::memcpy(c_.data(), from, 16);
            n_ = n;
        }
        // For writing cells in place (room for Cap and 16 more bytes), then setting the size.
        std::uint8_t* data() { return c_.data(); }
        void resize(int n) { n_ = n; }
        void clear() { n_ = 0; }
        bool empty() const { return n_ == 0; }
        size_t size() const { return static_cast<size_t>(n_); }
        std::uint8_t operator[](size_t k) const { return c_[k]; }
        const std::uint8_t* begin() const { return c_.data(); }
        const std::uint8_t* end() const { return c_.data() + n_; }

    private:
        std::array<std::uint8_t, Cap + 16> c_; // 16 bytes of slack for 16-byte copies
        int n_ = 0;
    };
    using Record = Cells<N>;
    using CellBuffer = Cells<N + 1>;

    Board m_board;
    // What the run scan compares (readItems): a run goes on from a cell's colour (its
    // m_board.color; kNoRunFrom in an empty cell) into a cell's m_runInto, the colour of a cell
    // that takes part in runs, kNoRunInto in the others. The two marks differ, and no item has
    // either colour. Beyond the board: kNoRunInto.
    std::array<std::int32_t, kColourRoom> m_runInto{};
    // The item object in each cell at the last read, and the item component found on it.
    std::array<std::array<engine::Ref<engine::GameObject>, 9>, 9> m_itemObjects{};
    std::array<engine::Ref<ItemManager>, N> m_itemRef{};
    // The item components of the last read, live then, and the engine's count of destroyed
    // objects at that read: while it stands still, they are what m_itemRef resolves to.
    std::array<const ItemManager*, N> m_item{};
    std::uint64_t m_itemsDestroyed = 0;
    // Working state of one check. The first N records are the groups', one for each seed
    // cell (a group is the record of the cell it starts from), which a later check takes as
    // they are while the group stands (takeKeptGroup); the others are made anew by each check.
    static constexpr int kGroupRecords = N;
    std::vector<Record> m_records;
    // The most records one check makes: the runs (27 in the rows, as many in the columns), the
    // pieces of fives, the crosses (16), one group per matched cell and one single-cell pair
    // per cell of the bonus phase, with room to spare.
    static constexpr int kMostRecords = kGroupRecords + 4 * N;
    // The most ordered groups one check hands over: a group holds a run's three cells at the
    // least, and the bonus phase, booster and colour bomb add one each. And the most pairs: one
    // per group of runs (and one per special of a split group, no more), and one per cell of
    // an appended group.
    static constexpr std::size_t kMostGroups = N / 3 + 3, kMostPairs = N + N / 3;
    void makeHandOverRoom(M_GamePlay& gp);
    int m_recordCount = 0;
    CellBuffer m_whole, m_used, m_pointFive, m_pointCross, m_pointFourRow, m_pointFourCol,
        m_pointDragon, m_pointAll;
    // The cells of row runs and of column runs (findRuns); the row runs' cells in their
    // records' order, and where there are any, the cells where a row run crosses a column run
    // (88 entries, 81 rounded up to eight, written eight a step).
    Bits m_rowRunBits = 0, m_colRunBits = 0;
    CellBuffer m_rowRunCells;
    bool m_hasCrossings = false;
    std::array<std::uint8_t, 88> m_isCrossing{};
    Bits m_wholeBits = 0; // the cells of m_whole
    // The cells whose item can become a special: a plain or special candy, or a dragon
    // (readItems).
    std::array<std::int32_t, 84> m_canHold{};
    // The group of each cell (its index in m_AllExplosionPairList), kNoGroup in none.
    static constexpr std::uint8_t kNoGroup = 255;
    std::array<std::uint8_t, N> m_groupOf{};
    Mask m_isSwapped{}, m_inPointAll{}, m_inGroup{}, m_pairUsed{};
    struct OrderedGroup {
        int pairBegin = 0;
        int pairEnd = 0;
        bool hasPairList = true;
        bool extra = false; // pairs index m_extraPairs (bonus, booster, colour bomb)
    };
    std::vector<OrderedGroup> m_orderGroups;
    std::vector<int> m_orderPairs; // record ids
    template <class Take> void flood(int start, Take take);
    std::vector<int> m_extraPairs; // single-cell pairs of the bonus/booster/colour-bomb group
    int m_bonusBegin = -1, m_bonusEnd = -1;
    int m_toolBegin = -1, m_toolEnd = -1;
    int m_bombBegin = -1, m_bombEnd = -1;
    bool m_levelHasDragons = false;
    engine::Vector2 m_swapCur{}, m_swapTar{};

    // An empty record from the pool: the pool grows (out of line) only when a check needs
    // more records than any before it.
    int newRecord() {
        if (m_recordCount == m_recordRoom) addRecord();
        m_records[m_recordCount].clear();
        return m_recordCount++;
    }
    void addRecord();
    int m_recordRoom = 0; // m_records.size()
    static bool takesPartInRuns(std::int32_t type, std::int32_t colour);
    bool canHoldSpecial(int i) const;
    void addWhole(int i);
    void findRuns();
    void processFives();
    void checkItemPointOfFiveMarch(int Count, int j, int record);
    int armLength(std::size_t centre, int d) const;
    bool armStep(std::size_t c, int d) const;
    // Where findCrosses writes the crosses: the next record, the ends of the used and the
    // special cells.
    struct CrossOut {
        Record* record;
        std::uint8_t* used;
        std::uint8_t* special;
    };
    void gatherCrossMarchPair(int centre, int left, int right, CrossOut& out);
    // Per cell, in step 9: kClaimed once a five, a cross or a four has taken it, else
    // kOpenCrossing where a row run crosses a column run (a cross may stand there) and
    // kUnclaimed elsewhere, so that the loop over the row runs' cells tests one byte a cell.
    // 88 entries, as m_isCrossing, which it starts as.
    static constexpr std::uint8_t kUnclaimed = 0, kOpenCrossing = 1, kClaimed = 2;
    std::array<std::uint8_t, 88> m_claim{};
    void findCrosses();
    void processFours();
    // See findSameMatchedNeighbours; 88 entries, as m_claim.
    std::array<std::uint8_t, 88> m_sameMatched{};
    // Of those directions, the ones whose neighbour is in no group yet (see CombineGroup), at
    // kGroupPad + cell: a cell's four neighbours always lie inside the array.
    static constexpr int kGroupPad = 9;
    std::array<std::uint8_t, kGroupPad + N + kGroupPad> m_ungroupedNeighbours{};
    int m_ungroupedCells = 0; // matched cells that are in no group yet
    // The groups of the last check that made groups, each kept at its seed (see
    // takeKeptGroup): its cells, and the pass that made or took it (one check's making of
    // groups; 0 stands for none). The group's cells stay in its record, m_records[seed].
    struct KeptGroup {
        Bits cells = 0;
        std::uint32_t pass = 0;
    };
    std::array<KeptGroup, N> m_keptGroups{};
    std::uint32_t m_groupsPass = 0;
    // The cells whose item, kind or colour changed (setCell) since the last pass, the matched
    // cells at that pass, and in this pass the cells changed or newly matched since then.
    Bits m_changedSinceGroups = 0, m_matchedAtGroups = 0, m_staleForGroups = 0;
    bool takeKeptGroup(int seed, std::uint8_t g);
    void keepGroup(int seed, const Record& group);
    void groupCell(int c, std::uint8_t g);
    void findSameMatchedNeighbours();
    int CombineGroup(int seed, Record& group, std::uint8_t g);
    void combineGroups(const std::vector<int>& m_MarchList, bool isCheckDragon);
    template <bool isCheckDragon> void combineGroups(const std::vector<int>& m_MarchList);
    void chooseDragonCell(const Record& group);
    void findPointsInGroup(int start, int pairRecord);
    void resizeOrder(std::size_t groups);
    void orderSplitGroups();
    void findSpecialsAndGroups();
    // The results of the last check as cell lists (see section 1), each made when first asked
    // for: a bit of `made` for each.
    enum ExportedList : std::uint16_t {
        kExWhole = 1,
        kExUsed = 2,
        kExFive = 4,
        kExCross = 8,
        kExFourRow = 16,
        kExFourColumn = 32,
        kExDragon = 64,
        kExAll = 128,
        kExGroups = 256,
    };
    struct Exported {
        std::uint16_t made = 0;
        CellList whole, used, five, cross, fourRow, fourColumn, square, dragon, all;
        OrderedGroups groups;
    };
    mutable Exported m_exported;
    const CellList& exported(ExportedList list, const CellBuffer& from, CellList& to) const {
        if (!(m_exported.made & list)) {
            writeCells(from, to);
            m_exported.made |= list;
        }
        return to;
    }
    template <class List> static void writeCells(const List& from, CellList& to);
    void writeGroups(OrderedGroups& to) const;
    template <class V, class S> static void resizeKeep(V& v, size_t n, S& spare) {
        while (v.size() > n) {
            spare.push_back(std::move(v.back()));
            v.pop_back();
        }
        while (v.size() < n) {
            if (spare.empty()) {
                v.emplace_back();
            } else {
                v.push_back(std::move(spare.back())); // sized by the caller
                spare.pop_back();
            }
        }
    }
    mutable std::vector<std::vector<std::vector<engine::Vector2>>> m_spareGroups;
    mutable std::vector<std::vector<engine::Vector2>> m_sparePairs;
    void readBoard(const M_GamePlay& gp); // readItems and readSquares
    void readItems(const M_GamePlay& gp);
    void lookUpItem(int x, int y, const engine::Ref<engine::GameObject>& object);
    void setCell(int i, bool item, std::int32_t type, std::int32_t colour);
    // The squares of the last read, as readItems keeps the items.
    std::array<std::array<engine::Ref<SquareManager>, 9>, 9> m_squareRefs{};
    std::array<const SquareManager*, N> m_squares{};
    std::uint64_t m_squaresDestroyed = 0;
    void readSquares(const M_GamePlay& gp);

    static constexpr int kPadSide = 13; // the 9 x 9 board with a border of two cells
    // Move test (section 4). Variant: 0 start grid, 1 hint search, 2 automatic play.
    struct Gathered {
        int count = 0;
        std::array<std::uint8_t, 8> cell{};
        std::array<std::int8_t, 8> dir{};  // 0 right, 1 left, 2 up, 3 down
        std::array<std::int8_t, 8> dist{}; // 1 or 2
    };
    bool movableNeighbourIs(int c, int g) const;
    static int padIdx(int x, int y) { return (x + 2) * kPadSide + y + 2; }
    std::array<int, kPadSide * kPadSide> m_padColour{};
    std::array<int, kPadSide * kPadSide> m_padMovable{};
    void fillPadColours(int variant);
    int m_colourIndex[N]{}; // start grid for IfHasMarch
    bool moveTest(int variant, int c, int g, Gathered& out, int& h, int& v, bool& scored) const;
    int liveMoveSearch(int variant, Gathered& G);
    const CellList& aiMoveCells(int variant, engine::Vector2& targetVe2);
    CellList aiCells_; // the last answer of aiMoveCells, kept for the next
    int colourAt(int variant, int i) const;
    bool canSwapCells(int a, int b) const;

    // Reads of level data and calls into other subsystems, kept in one place
    // (match/MarchManager_Level.cpp).
    void takeLevelManager();
    static bool tryCleanLockAt(engine::Vector2 cell);
    static void collectPuddingAt(engine::Vector2 cell);
    void appendElementBlocks(CellList& list);
    bool levelHasDragons() const;
    bool levelHasBoss() const;
    bool levelHasSantaGift() const;
    bool isGoalColour(int colour) const;
    int goalCode(int slot) const;
    void candidateColours(std::vector<int>& out) const;
    std::vector<int> m_candidateColours;
};
