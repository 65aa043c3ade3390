// Fall paths: where an item falls and through which cells it passes. These only compute;
// they change no grid and move nothing.
#include <array>

#include "board/Cells.h"
#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/SquareManager.h"
#include "rules/LevelRules.h"
#include "mechanics/CrossWallBlockManager.h"

using engine::Vector3;

namespace {

int ColumnTop(int x) {
    if (x < 0 || x > 8) return 8;
    if (auto* lm = LevelRules::Instance.get()) return lm->ColumnTopLine[static_cast<size_t>(x)];
    return 8;
}

bool CanGoDown(int x, int y) {
    return CrossWallBlockManager::Instance().CheckCanGoDown(x, y);
}

const PassDoorPair* Pair(int id) {
    auto* lm = LevelRules::Instance.get();
    if (!lm) return nullptr;
    auto it = lm->Dic_PassDoorPair.find(id);
    return it == lm->Dic_PassDoorPair.end() || !it->second ? nullptr : it->second.get();
}

using cells::Round;

// A square an item can move into, with no item in it. (The item is looked at first: under a
// candy there is mostly another.)
bool FreeCell(const M_GamePlay& gp, int x, int y) {
    if (!cells::InBounds(x, y) || gp.ItemPool[x][y]) return false;
    const SquareManager* sq = gp.SquareAt(x, y);
    return sq && sq->CanMove;
}

} // namespace

M_GamePlay::Segment M_GamePlay::GetMovePath(int x, int y, bool isSolo) const {
    if (y <= 0 || x < 0 || x > 8) return {};
    // The walk is built in storage kept from walk to walk (the refill asks for a path of every
    // item, most of them empty), and the path handed back is made once at its final size.
    static thread_local std::vector<Vector3> list;
    list.clear();
    // A walk turns at most twice a row: room for any walk, made at the first.
    if (list.capacity() < 4 * cells::kSize) list.reserve(4 * cells::kSize);
    auto freeCell = [this](int cx, int cy) { return FreeCell(*this, cx, cy); };
    const SquareManager* under = SquareAt(x, y - 1);
    if (under && under->isDoorOut) list.push_back(Vector3(x, y - 1, 0));
    enum class Move { None, Straight, Left, Right };
    int c = x, n = 0, r = y - 1;
    Move last = Move::None;
    bool stopped = false;
    const auto& walls = CrossWallBlockManager::Instance();
    for (; r >= 0; --r) {
        if (freeCell(c, r) && CanGoDown(c, r + 1)) {
            if (last == Move::Left || last == Move::Right) {
                list.push_back(Vector3(c, r + 1, 0));
                n = 1;
            } else {
                ++n;
            }
            if (r == 0) list.push_back(Vector3(c, 0, 0));
            last = Move::Straight;
            continue;
        }
        if (isSolo) {
            stopped = true;
            break;
        }
        if (c > 0 && freeCell(c - 1, r) && checkCanSlip(c - 1, r) &&
            walls.CanTwoDiagonalItemReach(c - 1, r, c, r + 1)) {
            if (n > 0 && last != Move::Left) {
                list.push_back(Vector3(c, r + 1, 0));
                n = 1;
            } else {
                ++n;
            }
            if (r == 0) list.push_back(Vector3(c - 1, 0, 0));
            last = Move::Left;
            --c;
            continue;
        }
        if (c <= 7 && freeCell(c + 1, r) && checkCanSlip(c + 1, r) &&
            walls.CanTwoDiagonalItemReach(c + 1, r, c, r + 1)) {
            if (n > 0 && last != Move::Right) {
                list.push_back(Vector3(c, r + 1, 0));
                n = 1;
            } else {
                ++n;
            }
            if (r == 0) list.push_back(Vector3(c + 1, 0, 0));
            last = Move::Right;
            ++c;
            continue;
        }
        stopped = true;
        break;
    }
    if (stopped && n > 0) list.push_back(Vector3(c, r + 1, 0));
    const SquareManager* below = SquareAt(c, y - 1);
    if (list.size() == 1 && below && below->isDoorOut) list.clear();
    return Segment(list.begin(), list.end());
}

bool M_GamePlay::MayFall(int x, int y) const {
    // The walk's first step (GetMovePath) goes into one of the three cells under (x, y) or
    // nowhere; an item in a door-in cell passes through its door whatever is under it.
    const SquareManager* sq = SquareAt(x, y);
    if (sq && sq->isDoorIn) return true;
    if (y <= 0) return false;
    return FreeCell(*this, x, y - 1) || (x > 0 && FreeCell(*this, x - 1, y - 1)) ||
           (x < 8 && FreeCell(*this, x + 1, y - 1));
}

M_GamePlay::Segment M_GamePlay::GetMovePath2(int x, int y, bool isSolo, bool) const {
    return GetMovePath(x, y, isSolo);
}

bool M_GamePlay::checkCanSlip(int x, int y) const {
    // Door-out cells send the walk on to their door-in cell; a chain of portals that comes
    // back to a cell already walked ends the walk as if nothing fed the column.
    std::array<bool, 81> seen{};
    for (int guard = 0; guard < 81; ++guard) {
        if (x < 0 || x > 8) return true;
        const int top = ColumnTop(x);
        bool jumped = false;
        for (int row = y; row <= top && row <= 8; ++row) {
            if (row < 0) continue;
            bool& s = seen[static_cast<size_t>(x * 9 + row)];
            if (s) return true;
            s = true;
            for (const auto& p : Level_ItemMachinePoses)
                if (Round(p.x) == x && Round(p.y) == row) return false;
            const SquareManager* sq = SquareAt(x, row);
            // A cell without a square lets nothing through, like a blocked one.
            if (!sq || sq->isBlocked) return true;
            if (sq && sq->isDoorOut) {
                const PassDoorPair* pair = Pair(sq->ID_DoorOut);
                if (!pair) return true;
                x = Round(pair->Pos_DoorIn.x);
                y = Round(pair->Pos_DoorIn.y);
                jumped = true;
                break;
            }
            if (ItemPool[x][row] && sq->CanMove) return !CanGoDown(x, row);
        }
        if (!jumped) return !CanGoDown(x, top + 1);
    }
    return true;
}

M_GamePlay::FallPath M_GamePlay::GetMovePathList(int x, int y, bool isSolo) const {
    FallPath path;
    GetMovePathList(x, y, isSolo, path);
    return path;
}

void M_GamePlay::GetMovePathList(int x, int y, bool isSolo, FallPath& path) const {
    path.clear();
    if (x < 0 || x > 8) return;
    LevelRules* lm = LevelRules::Instance.get();
    const SquareManager* sq = SquareAt(x, y);
    if (y <= ColumnTop(x) && sq && sq->isDoorIn) {
        const PassDoorPair* pair = Pair(sq->ID_DoorIn);
        if (!pair) return;
        const int ox = Round(pair->Pos_DoorOut.x), oy = Round(pair->Pos_DoorOut.y);
        const SquareManager* out = SquareAt(ox, oy);
        if (!cells::InBounds(ox, oy) || !out || !out->CanMove || ItemPool[ox][oy]) return;
        path.push_back(Segment{Vector3(x, y, 0)});
    } else {
        Segment first = GetMovePath2(x, y, isSolo, false);
        if (first.empty()) return;
        path.push_back(std::move(first));
    }
    if (!lm || !lm->isMod_PassDoor) return;
    // Each door-in is passed at most once: a chain of portals that leads back into one it
    // already passed ends the path there instead of looping.
    std::array<bool, 81> passed{};
    for (;;) {
        const Vector3 end = path.back().back();
        const int ex = Round(end.x), ey = Round(end.y);
        const SquareManager* in = SquareAt(ex, ey);
        if (!in || !in->isDoorIn || in->ID_DoorIn <= 0) break;
        bool& p = passed[static_cast<size_t>(ex * 9 + ey)];
        if (p) break;
        p = true;
        const PassDoorPair* pair = Pair(in->ID_DoorIn);
        if (!pair) break;
        Segment next =
            GetMovePath2(Round(pair->Pos_DoorOut.x), Round(pair->Pos_DoorOut.y) + 1, isSolo, false);
        if (next.empty()) break;
        path.push_back(std::move(next));
    }
}

M_GamePlay::Segment M_GamePlay::GetCookieDogDropPath(int x, int y) const {
    Segment seg;
    if (x < 0 || x > 7 || y <= 0 || y > 8) return seg;
    int left = 0, right = 0;
    for (int r = y - 1; r >= 0; --r) {
        const SquareManager* a = SquareAt(x, r);
        const SquareManager* b = SquareAt(x + 1, r);
        if (!a || !b || a->isBlocked || b->isBlocked) break;
        if (a && a->CanMove && !ItemPool[x][r]) ++left;
        if (b && b->CanMove && !ItemPool[x + 1][r]) ++right;
    }
    const int k = left < right ? left : right;
    for (int i = 1; i <= k; ++i)
        seg.push_back(Vector3(x, y - i, 0));
    return seg;
}
