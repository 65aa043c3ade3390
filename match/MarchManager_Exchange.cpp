// Two specials swapped together (or a five-match with any candy): the swap code of the pair
// and what it prepares, a blast entry for the blast runner, the target cells of the five-match
// sequence, or the flight of a square special carrying the other special's blast.
#include <algorithm>
#include <cmath>
#include <string>

#include "board/Cells.h"
#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/MoveEffectManager.h"
#include "board/SquareManager.h"
#include "engine/Debug.h"
#include "engine/Skeleton.h"
#include "engine/Time.h"
#include "foundation/enums/EnumInfo.h"
#include "foundation/tuning/M_Functions.h"
#include "match/MarchManager.h"

using engine::Vector2;

namespace {

using cells::Contains;
using cells::ItemOf;
using cells::Round;

// Resolves a swap of two items into one numeric code and prepares what that code calls for. Base
// and Offset number the kinds, ExchangeCode joins them, and checkExchangeExplosion switches on the
// result. Area combinations claim cells into one entry, five-match combinations list their target
// cells by colour, and a square paired with a cross or a line goes to SquareFlightOfSwap. The
// kinds and positions are read from the controller, so it must hold the swap's values before the
// call; the kinds are reset to Normal at the end.
int Base(M_ItemType t) {
    switch (t) {
    case M_ItemType::FiveMarch:
        return 1000;
    case M_ItemType::CrossMarch:
        return 1010;
    case M_ItemType::FourMarch_Row:
    case M_ItemType::FourMarch_Column:
        return 1020;
    case M_ItemType::SquareMarch:
        return 1030;
    default:
        return -1;
    }
}

// The kind's place in the table, from 0 for a five to 3 for a square: (1030 - 1000) / 10 = 3. A
// kind without a base gives -1.
int Offset(M_ItemType t) {
    const int b = Base(t);
    return b < 0 ? -1 : (b - 1000) / 10;
}

std::string ItemText(engine::GameObject* go) {
    return go && go->alive() ? std::string(go->name) : std::string("null");
}

} // namespace

// The moved item gives the tens and the other one the units, so the order matters: a cross moved
// onto a line is 1010 + 2 = 1012, a line moved onto a cross 1020 + 1 = 1021. If either kind has no
// base, the code is 1050.
int MarchManager::ExchangeCode(M_ItemType moved, M_ItemType other) {
    const int b = Base(moved), o = Offset(other);
    return b < 0 || o < 0 ? 1050 : b + o;
}

void MarchManager::checkExchangeExplosion(engine::GameObject* targetItem,
                                          engine::GameObject* currentItem) {
    if (engine::Debug::enabled())
        engine::Debug::Log("交换消除：" + ItemText(targetItem) + "/" + ItemText(currentItem));
    M_GamePlay* gp = M_GamePlay::Instance.get();
    if (!gp) return;
    m_typeCur = gp->m_typeCur;
    m_typeTar = gp->m_typeTar;
    currentPositionByIndex = gp->currentPositionByIndex;
    targetPositionByIndex = gp->targetPositionByIndex;
    // Claims are checked against this list alone, so it has to start empty for each swap.
    gp->m_MultyExplosionMarch.clear();
    // Working lists of a swap, from the block pools.
    engine::PooledVector<Vector2> fiveTargets;

    // The moved item now stands on the target cell, the other one on the current cell.
    const Vector2 tarCell = targetPositionByIndex + Vector2{4, 4};
    // The controller's positions are centred on the board; adding 4 turns -4..4 into the cell
    // indexes 0..8.
    const Vector2 curCell = currentPositionByIndex + Vector2{4, 4};
    ItemManager* moved = ItemOf(currentItem);
    ItemManager* other = ItemOf(targetItem);
    engine::PooledVector<engine::GameObject*> squares;
    // The pairs that use this list hold exactly one square, so its front is that square whichever
    // side it came from.
    if (m_typeCur == M_ItemType::SquareMarch && currentItem) squares.push_back(currentItem);
    if (m_typeTar == M_ItemType::SquareMarch && targetItem) squares.push_back(targetItem);

    const int code = ExchangeCode(m_typeCur, m_typeTar);
    // Rows and columns share the base 1020, so the code cannot tell them apart; this flag keeps
    // the difference for the square's flight.
    const bool columnFlag =
        m_typeCur == M_ItemType::FourMarch_Column || m_typeTar == M_ItemType::FourMarch_Column;
    if (engine::Debug::enabled()) engine::Debug::Log("交换消除的 index = " + std::to_string(code));

    const bool movedIsSpecial = Base(m_typeCur) >= 0;
    // The entry starts at the moved item if that is a special, else at the other one. When a plain
    // candy is dragged onto a five, the five now stands on the current cell, and the entry starts
    // there.
    const Vector2 entryCell = movedIsSpecial ? tarCell : curCell;
    blast::Entry entry{entryCell};
    const int ex = Round(entryCell.x), ey = Round(entryCell.y);

    // A cell of a combination's area; cells of earlier matches are taken too.
    auto claimItemless = [&](int x, int y) {
        if (!cells::InBounds(x, y)) return;
        const Vector2 c{static_cast<float>(x), static_cast<float>(y)};
        if (Contains(gp->m_MultyExplosionMarch, c)) return;
        SquareManager* sq = gp->SquareAt(x, y);
        if (!sq || !IsItemlessTarget(static_cast<int>(sq->SquareState), code)) return;
        entry.push_back(c);
        gp->m_MultyExplosionMarch.push_back(c);
    };
    auto claimItem = [&](int x, int y) {
        if (!cells::InBounds(x, y)) return;
        const Vector2 c{static_cast<float>(x), static_cast<float>(y)};
        if (Contains(gp->m_MultyExplosionMarch, c)) return;
        ItemManager* im = gp->ItemAt(x, y);
        if (!im) return;
        if (im->ItemType == M_ItemType::Dragon) {
            SquareManager* sq = gp->SquareAt(x, y);
            const M_SquareState top = sq ? sq->SquareState_Top : M_SquareState::Normal;
            if (top != M_SquareState::Lock1 && top != M_SquareState::Lock2) return;
        }
        entry.push_back(c);
        gp->m_MultyExplosionMarch.push_back(c);
    };
    // A cell taken by the first call is already in m_MultyExplosionMarch when the second looks, so
    // it enters the entry once even if it has both a claimable square and an item.
    auto claim = [&](int x, int y) {
        claimItemless(x, y);
        claimItem(x, y);
    };
    // Cells holding an item of colour k (any item for a negative k), by rows.
    auto listColour = [&](int k, bool topDown) {
        // The order of the targets is part of the result: rows run from y = 8 down to 0 when
        // topDown is set, else from 0 up, with x rising inside each row.
        for (int r = 0; r < cells::kSize; ++r) {
            const int y = topDown ? 8 - r : r;
            for (int x = 0; x < cells::kSize; ++x) {
                ItemManager* im = gp->ItemAt(x, y);
                if (im && (k < 0 || static_cast<int>(im->m_Color) == k))
                    fiveTargets.push_back({static_cast<float>(x), static_cast<float>(y)});
            }
        }
    };
    // The colour of a five-match with a special: the other item's, or the moved item's when
    // the other one is the five-match.
    auto specialColour = [&]() {
        ItemManager* im = m_typeTar == M_ItemType::FiveMarch ? moved : other;
        return im ? static_cast<int>(im->m_Color) : 0;
    };
    // Once its kind is Normal, checkMultyExplosion returns an empty pair for the item, so it
    // cannot set off a blast of its own on top of the combination's.
    auto toNormal = [&](ItemManager* im, bool dropLook) {
        if (!im) return;
        im->ItemType = M_ItemType::Normal;
        if (!dropLook) return;
        if (auto* sk = im->GetComponentInChildren<engine::SkeletonAnimation>(true))
            if (&sk->gameObject() != &im->gameObject()) engine::Destroy(sk->gameObject());
    };

    switch (code) {
    case 1000:
        entry.push_back({1000, 0});
        listColour(-1, false);
        gp->m_MultyExplosionList.push_back(entry);
        break;
    case 1001:
    case 1010:
    case 1002:
    case 1020:
    case 1003:
    case 1030: {
        const int k = specialColour();
        // Both swap orders end in the same code for the entry: a cross moved onto a five arrives
        // as 1010 and is stored as 1001, as if the five had been moved.
        const int c = code == 1010 ? 1001 : code == 1020 ? 1002 : code == 1030 ? 1003 : code;
        entry.push_back({static_cast<float>(c), 0});
        if (c == 1002 && engine::Debug::enabled())
            engine::Debug::Log("五消交换消除颜色 = " + std::to_string(k));
        listColour(k, true);
        gp->m_MultyExplosionList.push_back(entry);
        break;
    }
    case 1011:
        toNormal(other, false);
        entry.push_back({1011, 0});
        // A square of five by five cells: 25 in the middle of the board, 9 when centred on a
        // corner.
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy)
                claim(ex + dx, ey + dy);
        gp->m_MultyExplosionList.push_back(entry);
        break;
    case 1012:
    case 1021:
        entry.push_back({1012, 0});
        // Three columns and three rows through the entry's cell. In mid-board that is 27 + 27 - 9
        // = 45 cells, the shared ones claimed once; at a corner one column and one row fall
        // outside, leaving 18 + 18 - 4 = 32.
        for (int d = -1; d <= 1; ++d) {
            if (cells::InBounds(ex + d, 0))
                for (int y = 0; y < cells::kSize; ++y)
                    claim(ex + d, y);
            if (cells::InBounds(0, ey + d))
                for (int x = 0; x < cells::kSize; ++x)
                    claim(x, ey + d);
        }
        gp->m_MultyExplosionList.push_back(entry);
        break;
    case 1022:
        entry.push_back({1022, 0});
        toNormal(other, true);
        // One full row and one full column, 17 cells at most, whichever way the two lines pointed.
        // Cells are added in step with i, alternating between the row and the column.
        for (int i = 0; i < cells::kSize; ++i) {
            claimItemless(i, ey);
            claimItemless(ex, i);
            claimItem(i, ey);
            claimItem(ex, i);
        }
        gp->m_MultyExplosionList.push_back(entry);
        break;
    case 1013:
    case 1031:
    case 1023:
    case 1032:
        // The last argument names the partner's blast: 1 for a cross, 2 for a column, 3 for a row.
        // No entry is made here.
        SquareFlightOfSwap(*gp, squares.empty() ? nullptr : squares.front(),
                           squares.empty() || squares.front() == currentItem ? targetItem
                                                                             : currentItem,
                           code == 1013 || code == 1031 ? 1
                           : columnFlag                 ? 2
                                                        : 3);
        break;
    case 1033:
        // Two square specials: nothing goes off; both stay where the swap put them.
        break;
    default: { // 1050: a five-match and a plain candy
        ItemManager* atCur = gp->ItemAt(Round(curCell.x), Round(curCell.y));
        // The plain candy may be on either cell. The current cell is tried first, and if its item
        // is not Normal the target cell's is taken; without an item the colour falls back to 0.
        ItemManager* plain = atCur && atCur->ItemType == M_ItemType::Normal
                                 ? atCur
                                 : gp->ItemAt(Round(tarCell.x), Round(tarCell.y));
        const int k = plain ? static_cast<int>(plain->m_Color) : 0;
        entry.push_back({1050, 0});
        if (engine::Debug::enabled()) engine::Debug::Log("五消消除颜色：" + std::to_string(k));
        listColour(k, false);
        gp->m_MultyExplosionList.push_back(entry);
        break;
    }
    }

    m_typeCur = m_typeTar = M_ItemType::Normal;
    gp->m_typeCur = gp->m_typeTar = M_ItemType::Normal;
    if (engine::Debug::enabled())
        engine::Debug::Log("多消数据更新:" + std::to_string(fiveTargets.size()) + " @" +
                           std::to_string(engine::Time::time()));
    // Assigned after every code, so a swap without a five leaves the list empty instead of keeping
    // the targets of an earlier one.
    gp->m_FiveMarchMultyExploList.assign(fiveTargets.begin(), fiveTargets.end());
}

// The square special of a swap flies off with the other special's blast; the other item goes.
// After the swap both cells are empty.
void MarchManager::SquareFlightOfSwap(M_GamePlay& gp, engine::GameObject* square,
                                      engine::GameObject* partner, int n) {
    // Finds the object by identity across the whole pool, so no cell has to be passed in. The test
    // of go keeps a null from matching the empty cells.
    auto emptyCellOf = [&](engine::GameObject* go) {
        for (int x = 0; x < cells::kSize; ++x)
            for (int y = 0; y < cells::kSize; ++y)
                if (gp.ItemPool[x][y].get() == go && go) gp.ItemPool[x][y] = {};
    };
    if (square && square->alive()) {
        // The target is searched for while both items are still in the pool; only then is the
        // square's cell emptied.
        const Vector2 t = FindSquareMarchTarget(0, false);
        emptyCellOf(square);
        MoveEffectManager* me = MoveEffectManager::Instance.get();
        if (t.x == M_Functions::Pos_NoCell.x && t.y == M_Functions::Pos_NoCell.y) {
            engine::Destroy(*square);
        } else if (me) {
            // From here the square is no longer in the pool; the coroutine receives its own
            // reference to it, the target cell and the blast number.
            me->StartCoroutine(me->squareMarchEffect(engine::Ref<engine::GameObject>(square), t, n,
                                                     ExplosionHold(gp)));
        } else {
            // Its cell is already empty, so without an effect manager to fly it the square is
            // destroyed rather than left outside the board.
            engine::Destroy(*square);
        }
    }
    // The partner goes even when the square found no target, since its blast exists only as the
    // number handed to the flight.
    if (partner && partner->alive()) {
        emptyCellOf(partner);
        engine::Destroy(*partner);
    }
}
