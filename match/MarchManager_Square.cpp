// Where a square special flies: first what the level's goals need (the boss, bomb boxes,
// frozen key squares, a missing goal colour, ropes and blockers), else a random candy. Cells
// chosen in one turn are never chosen twice.
#include <algorithm>

#include "board/Cells.h"
#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/SquareManager.h"
#include "foundation/tuning/M_Functions.h"
#include "rules/LevelRules.h"
#include "match/MarchManager.h"

using engine::Vector2;

namespace {

using cells::Contains;

// An exact comparison is enough because the searches pass the marker on unchanged.
bool IsNone(Vector2 c) {
    return c.x == M_Functions::Pos_Unavailable.x && c.y == M_Functions::Pos_Unavailable.y;
}

} // namespace

// Only a first try (n is 0) that is not a bless looks at the goals; the others go straight to the
// random search. Pos_Unavailable serves between the helpers as "try the next way", while a final
// failure is answered with Pos_NoCell. A goal cell is recorded here, a random one inside its own
// search.
Vector2 MarchManager::FindSquareMarchTarget(int n, bool isBless) {
    M_GamePlay* gp = M_GamePlay::Instance.get();
    if (!gp) return M_Functions::Pos_NoCell;
    if (n == 0 && !isBless) {
        const Vector2 t = squareGoalSearch(*gp);
        if (!IsNone(t)) {
            UseredTarget.push_back(t);
            return t;
        }
    }
    return squareRandomSearch(*gp, n, isBless);
}

// The goal rules in order; Pos_Unavailable when none yields a cell.
Vector2 MarchManager::squareGoalSearch(M_GamePlay& gp) {
    LevelRules* lm = LevelRules::Instance.get();
    if (!lm) return M_Functions::Pos_Unavailable;
    const int x0 = M_Functions::RandomInt(9);
    const int y0 = M_Functions::RandomInt(9);
    auto free = [&](int x, int y) { return !Contains(UseredTarget, cells::ToCell(x, y)); };
    // The first free cell in scan order holding an item that passes `test`.
    auto scan = [&](auto test) {
        // Both axes wrap round from the random start, which all scans of one call share, so the
        // choice varies between calls although the sweep itself is in order.
        for (int b = 0; b < cells::kSize; ++b) {
            const int x = (x0 + b) % 9;
            for (int k = 0; k < cells::kSize; ++k) {
                const int y = (y0 + k) % 9;
                ItemManager* im = gp.ItemAt(x, y);
                SquareManager* sq = gp.SquareAt(x, y);
                if (im && sq && free(x, y) && test(*im, *sq)) return cells::ToCell(x, y);
            }
        }
        return M_Functions::Pos_Unavailable;
    };

    // The boss is chosen at most once while its centre stays in UseredTarget, which the caller
    // fills; later calls go on to the rules below.
    if (lm->isModBoss && !Contains(UseredTarget, gp.m_BossCenter)) {
        lm->isBatTryHurtBoss = true;
        return gp.m_BossCenter;
    }
    if (lm->isMod_BombBox) {
        const Vector2 t = scan([](const ItemManager& im, const SquareManager&) {
            return im.ItemType == M_ItemType::BombBox;
        });
        if (!IsNone(t)) return t;
    }
    if (lm->isModKey) {
        // The whole board is searched for Frozen2 before Frozen1 is considered. This rule is
        // final: when neither is found, the ropes and blockers below are not tried and the random
        // search takes over.
        for (M_SquareState s : {M_SquareState::Frozen2, M_SquareState::Frozen1}) {
            const Vector2 t = scan([s](const ItemManager&, const SquareManager& sq) {
                return sq.SquareState_Down == s;
            });
            if (!IsNone(t)) return t;
        }
        return M_Functions::Pos_Unavailable;
    }
    if (lm->isMod_Collect) {
        int s = 0;
        if (lm->FindLeakGoal(true) >= 1) s = lm->FindLeakGoal(false) - 1;
        // Keeps the index within the three goals read here: an answer of 0 gives -1 and becomes 0,
        // an answer of 5 gives 4 and becomes 2.
        s = std::clamp(s, 0, 2);
        const int colour = static_cast<int>(lm->m_Collections[static_cast<std::size_t>(s)]);
        return scan([colour](const ItemManager& im, const SquareManager&) {
            return static_cast<int>(im.m_Color) == colour;
        });
    }
    using S = M_SquareState;
    const auto top = [](S s) {
        // The state is captured by value because the returned test outlives this call's parameter.
        return [s](const ItemManager&, const SquareManager& sq) { return sq.SquareState_Top == s; };
    };
    const auto main = [](S s) {
        return [s](const ItemManager&, const SquareManager& sq) { return sq.SquareState == s; };
    };
    // The braces run all five scans before the loop starts, so the order of the list sets only the
    // priority: a Lock1 cell wins over a Block1 cell wherever they lie.
    for (Vector2 t : {scan(top(S::Lock1)), scan(main(S::Block1)), scan(main(S::Block2)),
                      scan(main(S::Block3)), scan(main(S::SantaGift))}) {
        if (!IsNone(t)) return t;
    }
    // The three book states rank equally, so the first in scan order is taken.
    return scan([](const ItemManager&, const SquareManager& sq) {
        return sq.SquareState == S::Book1 || sq.SquareState == S::Book2 ||
               sq.SquareState == S::Book3;
    });
}

// Up to seven random cells (tries n..6); a cell that passes the first test on the last try
// leads to a sweep of the whole board from it.
Vector2 MarchManager::squareRandomSearch(M_GamePlay& gp, int n, bool isBless) {
    // The cheap test for a random draw: an item that is not Specail and not yet part of either
    // list of marched cells. Failing it late ends the search, whereas failing the second test only
    // costs a try.
    auto first = [&](int x, int y) {
        ItemManager* im = gp.ItemAt(x, y);
        const Vector2 c = cells::ToCell(x, y);
        return im && !Contains(gp.m_wholeMarch, c) && !Contains(gp.m_MultyExplosionMarch, c) &&
               im->ItemType != M_ItemType::Specail;
    };
    auto second = [&](int x, int y) {
        ItemManager* im = gp.ItemAt(x, y);
        SquareManager* sq = gp.SquareAt(x, y);
        const bool locked = sq && sq->SquareState_Top == M_SquareState::Lock1;
        if (!im) return false;
        // A bless target must be a normal item in a goal colour without a Lock1 on top.
        if (isBless && (im->ItemType != M_ItemType::Normal ||
                        !isGoalColour(static_cast<int>(im->m_Color)) || locked))
            return false;
        // A dragon is accepted only while its square is locked.
        if (im->ItemType == M_ItemType::Dragon && !locked) return false;
        return !Contains(UseredTarget, cells::ToCell(x, y));
    };
    auto take = [&](int x, int y) {
        const Vector2 c = cells::ToCell(x, y);
        // Both lists are needed: m_wholeMarch makes the first test refuse the cell, and
        // UseredTarget makes the second test and the goal scans refuse it.
        gp.m_wholeMarch.push_back(c);
        UseredTarget.push_back(c);
        return c;
    };
    auto giveUp = [&] {
        if (LevelRules* l = LevelRules::Instance.get()) l->NoMoreTarget = true;
        return M_Functions::Pos_NoCell;
    };
    for (;; ++n) {
        const int x = M_Functions::RandomInt(9);
        const int y = M_Functions::RandomInt(9);
        if (!first(x, y)) {
            // From n = 0, five failed draws are forgiven and a failure at n = 5 gives up without a
            // sweep. A caller that starts at 5 or more gets no second draw after such a failure.
            if (n >= 5) return giveUp();
            continue;
        }
        if (n >= 6) {
            for (int i = 0; i < cells::kSize; ++i)
                for (int j = 0; j < cells::kSize; ++j) {
                    // The sweep begins at the drawn cell itself and wraps round, so all 81 cells
                    // are tested once before giving up.
                    const int sy = (y + i) % 9, sx = (x + j) % 9;
                    if (first(sx, sy) && second(sx, sy)) return take(sx, sy);
                }
            return giveUp();
        }
        if (second(x, y)) return take(x, y);
    }
}
