// Jam: a floor that spreads over the cells a clear covers when the clear starts on a candy
// standing on matching jam. Nothing removes jam; every jam cell counts once toward the jam
// goal.
//
//   1. queries (is jam, colour match, can a cell take jam)
//   2. selection (walks, flood fill) and covering
//   3. hooks called by set-up, clearing, boosters, colour-wheel bombs and pending cells
#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "activities/ZQ_TaskManager.h"
#include "board/Cells.h"
#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/SquareManager.h"
#include "rules/Collections.h"
#include "engine/Debug.h"
#include "rules/LevelRules.h"
#include "mechanics/JamManager.h"

using engine::GameObject;
using engine::Vector2;

namespace {

using cells::RoundHalfAway;

// The jam range includes both ends. Code 350 matches any item colour in the tests below; the
// others are 350 plus the item colour, so 353 goes with colour 3.
bool IsJamCode(int c) {
    return c >= 350 && c <= 356;
}

Vector2 CellOf(int x, int y) {
    return {static_cast<float>(x), static_cast<float>(y)};
}

// Cells are compared as vectors, which is why the hooks round their positions before they build a
// list.
bool Has(const std::vector<Vector2>& v, Vector2 c) {
    return std::find(v.begin(), v.end(), c) != v.end();
}

// A hook's failure is logged; the clear that called it goes on.
template <class F> void Guarded(const char* name, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string(name) + ": " + e.what());
    }
}

} // namespace

// ---- 1. queries --------------------------------------------------------------------------------

bool M_GamePlay::IsJam(int pos_x, int pos_y) const {
    const SquareManager* sq = SquareAt(pos_x, pos_y);
    return sq && sq->m_jam;
}

JamManager* M_GamePlay::GetJam(int x, int y) const {
    const SquareManager* sq = SquareAt(x, y);
    return sq ? sq->m_jam.get() : nullptr;
}

// A jam is new while its stamp equals the board's counter, which holds for the latest batch until
// the counter next goes up.
bool M_GamePlay::IsNewJam(int x, int y) const {
    const JamManager* jam = GetJam(x, y);
    return jam && jam->m_create_version == m_jam_create_version;
}

bool M_GamePlay::IsSameColor_Jam(M_SquareState SquareColor, M_ItemColor ItemColor,
                                 M_ItemColor itemColor2) {
    const int s = static_cast<int>(SquareColor);
    if (!IsJamCode(s)) return false;
    // The any-colour jam and the multicolour item each match without a look at the second colour.
    if (s == 350 || ItemColor == M_ItemColor::Color_Multy) return true;
    return s == static_cast<int>(ItemColor) + 350 || s == static_cast<int>(itemColor2) + 350;
}

bool M_GamePlay::IsChangeJamSquare(Vector2 m_pos, M_SquareState color) const {
    // Tests the raw position before rounding, so 8.3 is refused although it would round to column
    // 8.
    if (m_pos.x < 0 || m_pos.x > 8 || m_pos.y < 0 || m_pos.y > 8) return false;
    const int x = RoundHalfAway(m_pos.x), y = RoundHalfAway(m_pos.y);
    const SquareManager* sq = SquareAt(x, y);
    if (!sq) return false;
    // An empty cell can take jam; an occupied one only if its item is of type 0 to 5.
    if (const GameObject* go = ItemPool[x][y].get()) {
        const ItemManager* im = go->GetComponent<ItemManager>();
        if (!im || static_cast<int>(im->ItemType) < 0 || static_cast<int>(im->ItemType) > 5)
            return false;
    }
    if (sq->SquareState != M_SquareState::Normal || sq->isPassLine) return false;
    if (!sq->enabled() || !sq->gameObject().activeInHierarchy()) return false;
    // Jam of the same colour passes too, which lets a flood cross existing jam to reach bare floor
    // behind it. ChangeJamSquareImp later leaves out squares that already have a jam.
    return sq->SquareState_Down == M_SquareState::Normal || sq->SquareState_Down == color;
}

bool M_GamePlay::IsJamFloor(int x, int y, M_ItemColor m_color) const {
    const SquareManager* sq = SquareAt(x, y);
    if (!sq) return false;
    const int f = static_cast<int>(sq->SquareState_Down);
    if (!IsJamCode(f)) return false;
    return m_color == M_ItemColor::Color_Multy || f == 350 || f == static_cast<int>(m_color) + 350;
}

// Returns the jam code on the floor, or clr unchanged when the square is missing or has no jam.
M_SquareState M_GamePlay::GetJamFloorColor(int x, int y, M_SquareState clr) const {
    const SquareManager* sq = SquareAt(x, y);
    if (sq && IsJamCode(static_cast<int>(sq->SquareState_Down))) return sq->SquareState_Down;
    return clr;
}

// ---- 2. selection and covering -----------------------------------------------------------------

void M_GamePlay::SearchJam(std::vector<Vector2>& seed_and_result, const std::vector<Vector2>& area,
                           M_SquareState Color) const {
    static constexpr int kDx[4] = {-1, 1, 0, 0}; // left, right, down, up
    static constexpr int kDy[4] = {0, 0, -1, 1};
    // The list is both queue and result: the size is read again on each round, so cells added
    // below are expanded in turn, and the loop ends when no neighbour is new.
    for (std::size_t i = 0; i < seed_and_result.size(); ++i) {
        // Taken as a copy, because push_back may move the list's storage while c is still in use.
        const Vector2 c = seed_and_result[i];
        for (int k = 0; k < 4; ++k) {
            const Vector2 n{c.x + kDx[k], c.y + kDy[k]};
            // A neighbour must be able to take jam, not be listed yet and lie inside area. Seeds
            // aren't tested.
            if (IsChangeJamSquare(n, Color) && !Has(seed_and_result, n) && Has(area, n))
                seed_and_result.push_back(n);
        }
    }
}

// Chooses cells by type, then either marks them or covers them at once. The area is taken by value
// because type 1 adds to it. A flood grows from start within the area, a walk ignores the area,
// and type -1 takes it whole.
void M_GamePlay::ChangeJamSquare(std::vector<Vector2> area, Vector2 start, M_SquareState Color,
                                 int type, bool just_mark) {
    if (!m_hasJam) return;
    const int sx = RoundHalfAway(start.x), sy = RoundHalfAway(start.y);
    std::vector<Vector2> selection;
    // Steps outward from the cell next to start and ends at the first one that can't take jam.
    // From (4, 4) going up with (4, 7) blocked, it takes (4, 5) and (4, 6); start itself isn't
    // added.
    auto walk = [&](int dx, int dy) {
        for (int x = sx + dx, y = sy + dy; cells::InBounds(x, y); x += dx, y += dy) {
            const Vector2 c = CellOf(x, y);
            if (!IsChangeJamSquare(c, Color)) break;
            if (!Has(selection, c)) selection.push_back(c);
        }
    };
    switch (type) {
    case 1:
        // Widens the area by the 3x3 block around start, so the flood can reach those cells even
        // if the clear didn't list them.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const Vector2 c = CellOf(sx + dx, sy + dy);
                if (cells::InBounds(sx + dx, sy + dy) && IsChangeJamSquare(c, Color) &&
                    !Has(area, c))
                    area.push_back(c);
            }
        selection.push_back(CellOf(sx, sy));
        SearchJam(selection, area, Color);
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
        // No test here; unsuitable cells are dropped one by one when the selection is marked or
        // covered.
        selection = area;
        break;
    default:
        selection.push_back(CellOf(sx, sy));
        SearchJam(selection, area, Color);
        break;
    }
    // Marking only notes the colour on the square. Jam_OnRemoveItem reads it when the item there
    // goes, and covers the square then.
    if (just_mark) {
        for (const Vector2& c : selection)
            if (IsChangeJamSquare(c, Color))
                if (SquareManager* sq = SquareAt(RoundHalfAway(c.x), RoundHalfAway(c.y)))
                    sq->markForJam = Color;
        return;
    }
    ChangeJamSquareImp(Color, selection);
}

// Creates the jams and gives them one common version, so that IsNewJam sees them as a single
// batch.
void M_GamePlay::ChangeJamSquareImp(M_SquareState Color,
                                    const std::vector<Vector2>& seed_and_result) {
    if (seed_and_result.empty()) return;
    std::vector<JamManager*> batch;
    for (const Vector2& c : seed_and_result) {
        SquareManager* sq = SquareAt(RoundHalfAway(c.x), RoundHalfAway(c.y));
        if (!sq) continue;
        if (!sq->m_jam && IsChangeJamSquare(c, Color)) {
            sq->CreateJam(Color);
            if (JamManager* jam = sq->m_jam.get()) {
                // The stamp is one ahead because the counter goes up only after the loop: at
                // counter 7 the jams get 8, then the counter becomes 8.
                jam->m_create_version = m_jam_create_version + 1;
                batch.push_back(jam);
            }
        }
        // The mark is dropped even where no jam was made, so a later removal doesn't act on it
        // again.
        sq->markForJam = M_SquareState::Empty;
    }
    // With nothing created the counter stays, and the previous batch still counts as new.
    if (batch.empty()) return;
    ++m_jam_create_version;
    FlashNewJams(batch);
}

// Refreshes the status around every new jam first and plays the animations in a second pass, so
// each animation starts after the whole batch has been updated. The references are tested again
// before each use.
void M_GamePlay::FlashNewJams(const std::vector<JamManager*>& new_jams) {
    std::vector<engine::Ref<JamManager>> jams;
    for (JamManager* j : new_jams)
        if (j) jams.emplace_back(j);
    for (const auto& j : jams)
        if (SquareManager* sq = j ? j->Square.get() : nullptr)
            RefreshJamStatusAround(sq->PosX, sq->PosY);
    for (const auto& j : jams)
        if (JamManager* jam = j.get()) jam->ChangeJamAnimation();
}

// Covers the 3x3 block with the centre included; squares without a jam are skipped.
void M_GamePlay::RefreshJamStatusAround(int x, int y) {
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j)
            if (JamManager* jam = GetJam(x + i, y + j)) jam->ChangeJamStatus();
}

// ---- 3. hooks ----------------------------------------------------------------------------------

namespace {

// Slots are returned counting from 1, which leaves 0 free to mean that the level has no jam goal.
int JamGoalSlot(const LevelRules& lm) {
    for (int s = 0; s < 3; ++s)
        if (static_cast<int>(lm.m_Collections[static_cast<std::size_t>(s)]) == 101) return s + 1;
    return 0;
}

} // namespace

// Counts one jam floor cell per call. The goal is touched only if a slot asks for jam, while the
// task total goes up in either case.
void M_GamePlay::Jam_InitFloor(int, int, M_SquareState mapIndex_Down) {
    if (!IsJamCode(static_cast<int>(mapIndex_Down))) return;
    if (LevelRules* lm = LevelRules::Instance.get())
        if (const int slot = JamGoalSlot(*lm); slot > 0) CountGoal(lm, slot, 1);
    ZQ_TaskManager::GetInstance().AddData(ZQ_TaskDataType::Collect_Jam, 1);
}

// Has to run after the floor is filled. Jams already on the board take the current version, so
// IsNewJam holds for them until the counter moves.
void M_GamePlay::Jam_OnAfterInitFloor() {
    if (!m_hasJam) return;
    for (int x = 0; x < cells::kSize; ++x)
        for (int y = 0; y < cells::kSize; ++y)
            if (JamManager* jam = GetJam(x, y)) {
                jam->m_create_version = m_jam_create_version;
                jam->ChangeJamStatus();
            }
}

void M_GamePlay::Jam_OnOrderExplosion(const std::vector<Vector2>& m_pair) {
    if (!m_hasJam) return;
    Guarded("Jam_OnOrderExplosion", [&] {
        M_SquareState code = M_SquareState::Empty;
        for (const Vector2& c : m_pair) {
            const int x = RoundHalfAway(c.x), y = RoundHalfAway(c.y);
            const ItemManager* im = ItemAt(x, y);
            // No break: if several cells of the clear stand on matching jam, the last one in the
            // list sets the colour.
            if (cells::InBounds(x, y) && im && IsJamFloor(x, y, im->m_Color))
                code = SquareAt(x, y)->SquareState_Down;
        }
        if (code == M_SquareState::Empty) return;
        std::vector<Vector2> cells;
        for (const Vector2& c : m_pair)
            cells.emplace_back(RoundHalfAway(c.x), RoundHalfAway(c.y));
        // The code can be set only inside the loop above, so the list has at least one cell and
        // front() is valid. Type -1 offers the clear's cells as they are.
        ChangeJamSquare(cells, cells.front(), code, -1, false);
    });
}

void M_GamePlay::Jam_OnFiveMarchShine(Vector2 fiveposf, M_ItemColor m_color,
                                      const std::vector<Vector2>& shone) {
    if (!m_hasJam) return;
    Guarded("Jam_OnFiveMarchShine", [&] {
        Vector2 start{static_cast<float>(RoundHalfAway(fiveposf.x)),
                      static_cast<float>(RoundHalfAway(fiveposf.y))};
        // The wheel's own cell is tried first. If it isn't on matching jam, the target position is
        // used, shifted by 4 from centre-based to cell coordinates: (-4, 0) becomes (0, 4). If
        // that fails too, nothing spreads.
        if (!IsJamFloor(RoundHalfAway(start.x), RoundHalfAway(start.y), m_color)) {
            const Vector2 t = targetPositionByIndex + Vector2{4, 4};
            start = {static_cast<float>(RoundHalfAway(t.x)),
                     static_cast<float>(RoundHalfAway(t.y))};
            if (!IsJamFloor(RoundHalfAway(start.x), RoundHalfAway(start.y), m_color)) return;
        }
        const M_SquareState code =
            SquareAt(RoundHalfAway(start.x), RoundHalfAway(start.y))->SquareState_Down;
        std::vector<Vector2> cells;
        for (const Vector2& c : shone)
            cells.emplace_back(RoundHalfAway(c.x), RoundHalfAway(c.y));
        ChangeJamSquare(cells, start, code, -1, false);
    });
}

void M_GamePlay::Jam_OnLaunchTool() {
    if (!m_hasJam) return;
    Guarded("Jam_OnLaunchTool", [&] {
        const ItemManager* target =
            m_toolTarget ? m_toolTarget->GetComponent<ItemManager>() : nullptr;
        const int x = RoundHalfAway(m_toolTargetPos.x), y = RoundHalfAway(m_toolTargetPos.y);
        // Needs both an item on the target and matching jam under it; this also ensures that
        // SquareAt gives a square on the next line.
        if (!target || !IsJamFloor(x, y, target->m_Color)) return;
        const M_SquareState code = SquareAt(x, y)->SquareState_Down;
        // MagicCap only marks its cells, so each is covered when its item is removed. FlyBroom
        // covers at once with type 1022, walking from the target in four directions whatever the
        // list holds.
        if (m_tool_Type == M_Tool_Type::MagicCap)
            ChangeJamSquare(m_toolDestryItem, CellOf(x, y), code, -1, true);
        else if (m_tool_Type == M_Tool_Type::FlyBroom)
            ChangeJamSquare(m_toolDestryItem, CellOf(x, y), code, 1022, false);
    });
}

void M_GamePlay::Jam_OnRemoveItem(GameObject*, Vector2 posf) {
    if (!m_hasJam) return;
    Guarded("Jam_OnRemoveItem", [&] {
        SquareManager* sq = SquareAt(RoundHalfAway(posf.x), RoundHalfAway(posf.y));
        // Acts only on a marked square whose floor is still bare. The single cell forms a batch of
        // its own, with its own version.
        if (!sq || sq->markForJam == M_SquareState::Empty ||
            sq->SquareState_Down != M_SquareState::Normal)
            return;
        ChangeJamSquareImp(sq->markForJam, {CellOf(sq->PosX, sq->PosY)});
    });
}

void M_GamePlay::Jam_OnColorBombStart(Vector2 posf) {
    if (!m_hasJam) return;
    Guarded("Jam_OnColorBombStart", [&] {
        const int x = RoundHalfAway(posf.x), y = RoundHalfAway(posf.y);
        M_SquareState code = M_SquareState::Empty;
        // Looks at the 2x2 block that has (x, y) as its lowest corner. The last jam found gives
        // the colour: for (4, 4), the square (5, 5) outranks the other three.
        for (auto [cx, cy] :
             {std::pair{x, y}, std::pair{x + 1, y}, std::pair{x, y + 1}, std::pair{x + 1, y + 1}})
            if (const SquareManager* sq = SquareAt(cx, cy);
                sq && IsJamCode(static_cast<int>(sq->SquareState_Down)))
                code = sq->SquareState_Down;
        if (code == M_SquareState::Empty) return;
        std::vector<Vector2> all;
        // Collects every cell on the board that can take this colour, so the spread needs no
        // connection to the bomb.
        for (int r = 0; r < cells::kSize; ++r)
            for (int c = 0; c < cells::kSize; ++c)
                if (IsChangeJamSquare(CellOf(c, r), code)) all.push_back(CellOf(c, r));
        if (!all.empty()) ChangeJamSquare(all, CellOf(x, y), code, -1, false);
    });
}

void M_GamePlay::Jam_OnRefreshPendingSpaceStateWithJam(int x, int y) {
    // Raising the counter without stamping a jam ends the new state of the last batch before the
    // surrounding jams are refreshed.
    ++m_jam_create_version;
    RefreshJamStatusAround(x, y);
}
