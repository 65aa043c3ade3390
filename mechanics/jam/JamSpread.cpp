// Jam's spreading rules.
//
//   1. queries (is jam, colour match, can a cell take jam)
//   2. selection (walks, flood fill) and covering
//   3. the board's hooks and the clears' calls
#include "mechanics/jam/JamSpread.h"

#include <algorithm>
#include <exception>
#include <string>

#include "activities/ZQ_TaskManager.h"
#include "board/Cells.h"
#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/SquareManager.h"
#include "engine/Debug.h"
#include "mechanics/jam/JamManager.h"
#include "rules/Collections.h"
#include "rules/LevelRules.h"

using engine::GameObject;
using engine::Vector2;

namespace {

using cells::Round;
using cells::RoundHalfAway;

// Spreads jam over the cells a clear covers. A call from the board finds the jam code on the floor
// under the clear, ChangeJamSquare turns the clear's type into a selection of cells, and
// ChangeJamSquareImp makes the overlays, after which FlashNewJams settles the edges and starts the
// growth. With just_mark the selection is only written to the squares' markForJam, and
// Jam_OnRemoveItem covers a marked cell later, when its item goes. Tiles made together share one
// m_jam_create_version, which is how the newest batch is told from older jam.
bool IsJamCode(int c) {
    return c >= 350 && c <= 356;
}

// Has compares floats exactly, so cells are built from whole numbers here; an unrounded position
// would not be found in a list.
Vector2 CellOf(int x, int y) {
    return {static_cast<float>(x), static_cast<float>(y)};
}

bool Has(std::span<const Vector2> v, Vector2 c) {
    return std::find(v.begin(), v.end(), c) != v.end();
}

// A hook's failure is logged; the clear that called it goes on.
template <class F> void Guarded(const char* name, F&& f) {
    // Only exceptions derived from std::exception are caught; whatever f had already changed on
    // the board stays changed.
    try {
        f();
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string(name) + ": " + e.what());
    }
}

} // namespace

// ---- 1. queries --------------------------------------------------------------------------------

bool JamSpread::IsJam(const M_GamePlay& gp, int x, int y) {
    // Tests for the overlay object, while IsJamFloor tests the floor code in SquareState_Down; the
    // two questions are separate.
    const SquareManager* sq = gp.SquareAt(x, y);
    return sq && sq->m_jam;
}

JamManager* JamSpread::GetJam(const M_GamePlay& gp, int x, int y) {
    const SquareManager* sq = gp.SquareAt(x, y);
    return sq ? sq->m_jam.get() : nullptr;
}

// True for tiles stamped with the current batch number. Once a later batch raises the counter,
// older tiles stop being new without being touched.
bool JamSpread::IsNewJam(const M_GamePlay& gp, int x, int y) const {
    const JamManager* jam = GetJam(gp, x, y);
    return jam && jam->m_create_version == m_jam_create_version;
}

// Code 350 matches any candy and a Color_Multy first colour matches any jam; otherwise one of the
// two colours plus 350 must equal the code. Code 353 thus matches when either colour is 3.
bool JamSpread::IsSameColor_Jam(M_SquareState SquareColor, M_ItemColor ItemColor,
                                M_ItemColor itemColor2) {
    const int s = static_cast<int>(SquareColor);
    if (!IsJamCode(s)) return false;
    if (s == 350 || ItemColor == M_ItemColor::Color_Multy) return true;
    return s == static_cast<int>(ItemColor) + 350 || s == static_cast<int>(itemColor2) + 350;
}

// A cell qualifies when it is empty or holds an item of type 0 to 5, its square is plain, active
// and no pass line, and its floor is bare or already has this same jam. Accepting the same jam
// lets a flood fill pass through covered cells; ChangeJamSquareImp then skips those that have an
// overlay.
bool JamSpread::IsChangeJamSquare(const M_GamePlay& gp, Vector2 m_pos, M_SquareState color) {
    // The bounds are tested before rounding, so 8.3 is refused although it would round to 8.
    if (m_pos.x < 0 || m_pos.x > 8 || m_pos.y < 0 || m_pos.y > 8) return false;
    const int x = RoundHalfAway(m_pos.x), y = RoundHalfAway(m_pos.y);
    const SquareManager* sq = gp.SquareAt(x, y);
    if (!sq) return false;
    if (const GameObject* go = gp.ItemPool[x][y].get()) {
        const ItemManager* im = go->GetComponent<ItemManager>();
        if (!im || static_cast<int>(im->ItemType) < 0 || static_cast<int>(im->ItemType) > 5)
            return false;
    }
    if (sq->SquareState != M_SquareState::Normal || sq->isPassLine) return false;
    if (!sq->enabled() || !sq->gameObject().activeInHierarchy()) return false;
    return sq->SquareState_Down == M_SquareState::Normal || sq->SquareState_Down == color;
}

// The floor must carry a jam code that suits the candy: 350 suits any colour, Color_Multy suits
// any jam, and otherwise colour 2 needs code 352.
bool JamSpread::IsJamFloor(const M_GamePlay& gp, int x, int y, M_ItemColor m_color) {
    const SquareManager* sq = gp.SquareAt(x, y);
    if (!sq) return false;
    const int f = static_cast<int>(sq->SquareState_Down);
    if (!IsJamCode(f)) return false;
    return m_color == M_ItemColor::Color_Multy || f == 350 || f == static_cast<int>(m_color) + 350;
}

// Falls back to clr when the square is absent or its floor has no jam code.
M_SquareState JamSpread::GetJamFloorColor(const M_GamePlay& gp, int x, int y, M_SquareState clr) {
    const SquareManager* sq = gp.SquareAt(x, y);
    if (sq && IsJamCode(static_cast<int>(sq->SquareState_Down))) return sq->SquareState_Down;
    return clr;
}

// ---- 2. selection and covering -----------------------------------------------------------------

void JamSpread::SearchJam(const M_GamePlay& gp, CellList& seed_and_result,
                          std::span<const Vector2> area, M_SquareState Color) {
    static constexpr int kDx[4] = {-1, 1, 0, 0}; // left, right, down, up
    static constexpr int kDy[4] = {0, 0, -1, 1};
    // The list is both the queue and the result: cells appended in the loop are visited later by
    // the same index, until no new neighbour qualifies. The seeds themselves are not checked.
    for (std::size_t i = 0; i < seed_and_result.size(); ++i) {
        // Copied by value because the push_back below can move the list's storage and leave a
        // reference dangling.
        const Vector2 c = seed_and_result[i];
        for (int k = 0; k < 4; ++k) {
            const Vector2 n{c.x + kDx[k], c.y + kDy[k]};
            // The Has test on the result keeps a cell from being added twice, which is also what
            // ends the loop.
            if (IsChangeJamSquare(gp, n, Color) && !Has(seed_and_result, n) && Has(area, n))
                seed_and_result.push_back(n);
        }
    }
}

void JamSpread::ChangeJamSquare(M_GamePlay& gp, std::span<const Vector2> given, Vector2 start,
                                M_SquareState Color, int type, bool just_mark) {
    if (!m_hasJam) return;
    // A working copy, since type 1 adds cells to the area and the caller's span is read-only.
    CellList area(given.begin(), given.end());
    const int sx = RoundHalfAway(start.x), sy = RoundHalfAway(start.y);
    CellList selection;
    // Steps outward from the start and stops at the first cell that cannot take this jam, so a
    // blocker shields what lies behind it. The start cell itself is not added.
    auto walk = [&](int dx, int dy) {
        for (int x = sx + dx, y = sy + dy; cells::InBounds(x, y); x += dx, y += dy) {
            const Vector2 c = CellOf(x, y);
            if (!IsChangeJamSquare(gp, c, Color)) break;
            if (!Has(selection, c)) selection.push_back(c);
        }
    };
    switch (type) {
    case 1:
        // The surrounding 3x3 only widens the area; the flood fill still decides. From (4,4), cell
        // (5,5) is reached only through a side neighbour such as (4,5) or (5,4), not diagonally.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const Vector2 c = CellOf(sx + dx, sy + dy);
                if (cells::InBounds(sx + dx, sy + dy) && IsChangeJamSquare(gp, c, Color) &&
                    !Has(area, c))
                    area.push_back(c);
            }
        selection.push_back(CellOf(sx, sy));
        SearchJam(gp, selection, area, Color);
        break;
    case 2:
        walk(0, -1);
        walk(0, 1);
        break;
    case 3:
        walk(-1, 0);
        walk(1, 0);
        break;
    case 1022:
        walk(0, -1);
        walk(0, 1);
        walk(-1, 0);
        walk(1, 0);
        break;
    case -1:
        // Takes the area as it is, with no need for the cells to touch; unsuitable ones are
        // dropped later by the IsChangeJamSquare tests.
        selection = area;
        break;
    default:
        // The flood needs a seed, so the start goes in first. With an empty area it remains the
        // only cell selected.
        selection.push_back(CellOf(sx, sy));
        SearchJam(gp, selection, area, Color);
        break;
    }
    if (just_mark) {
        // Marking creates no overlay and leaves the batch number alone; the colour waits on the
        // square for Jam_OnRemoveItem.
        for (const Vector2& c : selection)
            if (IsChangeJamSquare(gp, c, Color))
                if (SquareManager* sq = gp.SquareAt(RoundHalfAway(c.x), RoundHalfAway(c.y)))
                    sq->markForJam = Color;
        return;
    }
    ChangeJamSquareImp(gp, Color, selection);
}

void JamSpread::ChangeJamSquareImp(M_GamePlay& gp, M_SquareState Color,
                                   std::span<const Vector2> seed_and_result) {
    if (seed_and_result.empty()) return;
    engine::PooledVector<JamManager*> batch;
    for (const Vector2& c : seed_and_result) {
        SquareManager* sq = gp.SquareAt(RoundHalfAway(c.x), RoundHalfAway(c.y));
        if (!sq) continue;
        // The state is checked again because the selection may hold seeds or raw area cells that
        // were not tested, and cells that already have an overlay.
        if (!sq->m_jam && IsChangeJamSquare(gp, c, Color)) {
            sq->CreateJam(Color);
            if (JamManager* jam = sq->m_jam.get()) {
                // Stamped one ahead, as the counter rises only after the loop and only if a tile
                // was made. With the counter at 1, new tiles get 2 and the counter then becomes 2,
                // so IsNewJam holds for exactly this batch.
                jam->m_create_version = m_jam_create_version + 1;
                batch.push_back(jam);
            }
        }
        // The mark is used up even when the cell could not be covered, so it cannot trigger a
        // later spread.
        sq->markForJam = M_SquareState::Empty;
    }
    if (batch.empty()) return;
    ++m_jam_create_version;
    FlashNewJams(gp, batch);
}

void JamSpread::FlashNewJams(M_GamePlay& gp, std::span<JamManager* const> new_jams) {
    engine::PooledVector<engine::Ref<JamManager>> jams;
    for (JamManager* j : new_jams)
        if (j) jams.emplace_back(j);
    // Edges around all new tiles are refreshed before any growth starts, because the growth
    // depends on which neighbours a tile joins. One merged loop would animate early tiles before
    // the later ones had been refreshed.
    for (const auto& j : jams)
        if (SquareManager* sq = j ? j->Square.get() : nullptr)
            RefreshJamStatusAround(gp, sq->PosX, sq->PosY);
    for (const auto& j : jams)
        if (JamManager* jam = j.get()) jam->ChangeJamAnimation();
}

// Covers the tile and its eight neighbours, diagonals included, since the inner corner pieces
// depend on them too.
void JamSpread::RefreshJamStatusAround(M_GamePlay& gp, int x, int y) {
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j)
            if (JamManager* jam = GetJam(gp, x + i, y + j)) jam->ChangeJamStatus();
}

// ---- 3. hooks and calls ------------------------------------------------------------------------

void JamSpread::CellsCleared(BoardContext& ctx, std::span<const Vector2> cells) {
    Jam_OnOrderExplosion(ctx.board, cells);
}

void JamSpread::Blast(BoardContext& ctx, std::span<const Vector2> entry) {
    Jam_OnMultyExplosion(ctx.board, entry);
}

void JamSpread::BoosterLaunched(BoardContext& ctx) {
    Jam_OnLaunchTool(ctx.board);
}

namespace {

int JamGoalSlot(const LevelRules& lm) {
    // Slots are numbered from 1 for CountGoal, so 0 can mean that no slot collects jam; the first
    // matching slot wins.
    for (int s = 0; s < 3; ++s)
        if (static_cast<int>(lm.m_Collections[static_cast<std::size_t>(s)]) == 101) return s + 1;
    return 0;
}

} // namespace

// The goal is raised only if the rules exist and have a jam slot, but the task counter rises for
// any jam floor.
void JamSpread::Jam_InitFloor(BoardContext& ctx, M_SquareState mapIndex_Down) {
    if (!IsJamCode(static_cast<int>(mapIndex_Down))) return;
    if (LevelRules* lm = ctx.rules)
        if (const int slot = JamGoalSlot(*lm); slot > 0) M_GamePlay::CountGoal(lm, slot, 1);
    ZQ_TaskManager::GetInstance().AddData(ZQ_TaskDataType::Collect_Jam, 1);
}

void JamSpread::Jam_OnAfterInitFloor(M_GamePlay& gp) {
    if (!m_hasJam) return;
    for (int x = 0; x < cells::kSize; ++x)
        for (int y = 0; y < cells::kSize; ++y)
            if (JamManager* jam = GetJam(gp, x, y)) {
                // The level's starting jam gets the current number, so it counts as the latest
                // batch until the counter next rises.
                jam->m_create_version = m_jam_create_version;
                jam->ChangeJamStatus();
            }
}

void JamSpread::Jam_OnOrderExplosion(M_GamePlay& gp, std::span<const Vector2> m_pair) {
    if (!m_hasJam) return;
    Guarded("Jam_OnOrderExplosion", [&] {
        M_SquareState code = M_SquareState::Empty;
        for (const Vector2& c : m_pair) {
            const int x = RoundHalfAway(c.x), y = RoundHalfAway(c.y);
            const ItemManager* im = gp.ItemAt(x, y);
            // There is no break, so if several cells match, the last one in the group sets the jam
            // that spreads.
            if (cells::InBounds(x, y) && im && IsJamFloor(gp, x, y, im->m_Color))
                code = gp.SquareAt(x, y)->SquareState_Down;
        }
        if (code == M_SquareState::Empty) return;
        CellList cells;
        for (const Vector2& c : m_pair)
            cells.emplace_back(RoundHalfAway(c.x), RoundHalfAway(c.y));
        // A code was found, so the group has at least one cell and front() is valid. Type -1
        // covers the group's own cells and ignores the start.
        ChangeJamSquare(gp, cells, cells.front(), code, -1, false);
    });
}

// Layout of entry: [0] is the blast's cell, [1].x its code, and [2] onwards the covered cells. The
// code later serves as the selection type, so 2 walks the column and 1022 the row and column.
void JamSpread::Jam_OnMultyExplosion(M_GamePlay& gp, std::span<const Vector2> entry) {
    if (!m_hasJam || entry.size() < 2) return;
    const int x = Round(entry[0].x), y = Round(entry[0].y);
    ItemManager* im = gp.ItemAt(x, y);
    SquareManager* sq = gp.SquareAt(x, y);
    if (!im || !sq) return;
    const int j = static_cast<int>(sq->SquareState_Down);
    if (j < 350 || j > 356) return;
    const int code = Round(entry[1].x);
    bool go = j == 350 || im->m_Color == M_ItemColor::Color_Multy ||
              j == 350 + static_cast<int>(im->m_Color);
    // For codes above 1000 the candy at currentPositionByIndex may match instead. On floor 353 a
    // blast candy of colour 2 fails, but the spread goes on if that other candy has colour 3.
    if (!go && code > 1000) {
        // Index positions are centred on the board's middle; adding 4 turns (-4,0) into cell
        // (0,4).
        const Vector2 first = gp.currentPositionByIndex + Vector2{4, 4};
        if (ItemManager* other = gp.ItemAt(Round(first.x), Round(first.y)))
            go = j == 350 + static_cast<int>(other->m_Color);
    }
    if (!go) return;
    // Jam spreads from the blast's cell over the cells it covers, selected by its code.
    CellList area;
    for (std::size_t i = 2; i < entry.size(); ++i)
        area.emplace_back(Round(entry[i].x), Round(entry[i].y));
    ChangeJamSquare(gp, area, Vector2(static_cast<float>(x), static_cast<float>(y)),
                    sq->SquareState_Down, code, false);
}

void JamSpread::Jam_OnFiveMarchShine(M_GamePlay& gp, Vector2 fiveposf, M_ItemColor m_color,
                                     std::span<const Vector2> shone) {
    if (!m_hasJam) return;
    Guarded("Jam_OnFiveMarchShine", [&] {
        Vector2 start{static_cast<float>(RoundHalfAway(fiveposf.x)),
                      static_cast<float>(RoundHalfAway(fiveposf.y))};
        // If the given cell is not on suitable jam, the swap's target cell gets a second chance;
        // when both fail, nothing spreads.
        if (!IsJamFloor(gp, RoundHalfAway(start.x), RoundHalfAway(start.y), m_color)) {
            const Vector2 t = gp.targetPositionByIndex + Vector2{4, 4};
            start = {static_cast<float>(RoundHalfAway(t.x)),
                     static_cast<float>(RoundHalfAway(t.y))};
            if (!IsJamFloor(gp, RoundHalfAway(start.x), RoundHalfAway(start.y), m_color)) return;
        }
        const M_SquareState code =
            gp.SquareAt(RoundHalfAway(start.x), RoundHalfAway(start.y))->SquareState_Down;
        CellList cells;
        for (const Vector2& c : shone)
            cells.emplace_back(RoundHalfAway(c.x), RoundHalfAway(c.y));
        ChangeJamSquare(gp, cells, start, code, -1, false);
    });
}

void JamSpread::Jam_OnLaunchTool(M_GamePlay& gp) {
    if (!m_hasJam) return;
    Guarded("Jam_OnLaunchTool", [&] {
        const ItemManager* target =
            gp.m_toolTarget ? gp.m_toolTarget->GetComponent<ItemManager>() : nullptr;
        const int x = RoundHalfAway(gp.m_toolTargetPos.x), y = RoundHalfAway(gp.m_toolTargetPos.y);
        if (!target || !IsJamFloor(gp, x, y, target->m_Color)) return;
        const M_SquareState code = gp.SquareAt(x, y)->SquareState_Down;
        // MagicCap only marks its cells, which take jam as their items are removed, while FlyBroom
        // covers the row and column at once and its item list plays no part in the selection.
        if (gp.m_tool_Type == M_Tool_Type::MagicCap)
            ChangeJamSquare(gp, gp.m_toolDestryItem, CellOf(x, y), code, -1, true);
        else if (gp.m_tool_Type == M_Tool_Type::FlyBroom)
            ChangeJamSquare(gp, gp.m_toolDestryItem, CellOf(x, y), code, 1022, false);
    });
}

void JamSpread::Jam_OnRemoveItem(M_GamePlay& gp, Vector2 posf) {
    if (!m_hasJam) return;
    Guarded("Jam_OnRemoveItem", [&] {
        SquareManager* sq = gp.SquareAt(RoundHalfAway(posf.x), RoundHalfAway(posf.y));
        // Goes on only for a marked square whose floor is still bare. ChangeJamSquareImp then
        // checks the item and clears the mark.
        if (!sq || sq->markForJam == M_SquareState::Empty ||
            sq->SquareState_Down != M_SquareState::Normal)
            return;
        const Vector2 cell = CellOf(sq->PosX, sq->PosY);
        ChangeJamSquareImp(gp, sq->markForJam, std::span<const Vector2>(&cell, 1));
    });
}

void JamSpread::Jam_OnColorBombStart(M_GamePlay& gp, Vector2 posf) {
    if (!m_hasJam) return;
    Guarded("Jam_OnColorBombStart", [&] {
        const int x = RoundHalfAway(posf.x), y = RoundHalfAway(posf.y);
        M_SquareState code = M_SquareState::Empty;
        // Looks at the 2x2 block whose lowest cell is (x, y); the last jam floor found gives the
        // code.
        for (auto [cx, cy] :
             {std::pair{x, y}, std::pair{x + 1, y}, std::pair{x, y + 1}, std::pair{x + 1, y + 1}})
            if (const SquareManager* sq = gp.SquareAt(cx, cy);
                sq && IsJamCode(static_cast<int>(sq->SquareState_Down)))
                code = sq->SquareState_Down;
        if (code == M_SquareState::Empty) return;
        CellList all;
        // Gathers every cell of the board that can take this jam, connected or not, and type -1
        // covers them without a flood fill.
        for (int r = 0; r < cells::kSize; ++r)
            for (int c = 0; c < cells::kSize; ++c)
                if (IsChangeJamSquare(gp, CellOf(c, r), code)) all.push_back(CellOf(c, r));
        if (!all.empty()) ChangeJamSquare(gp, all, CellOf(x, y), code, -1, false);
    });
}

void JamSpread::Jam_OnRefreshPendingSpaceStateWithJam(M_GamePlay& gp, int x, int y) {
    // Edges are worked out once per batch, so a new number is needed for tiles already refreshed
    // to be worked out again. No tile is stamped with it, so existing ones no longer count as new.
    ++m_jam_create_version;
    RefreshJamStatusAround(gp, x, y);
}
