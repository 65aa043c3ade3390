// The area of a special candy's blast: which cells it claims when it goes off.
#include <algorithm>
#include <cmath>

#include "board/Cells.h"
#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/SquareManager.h"
#include "match/MarchManager.h"

using engine::Vector2;

namespace {

using cells::Contains;

} // namespace

// Turns one item at one cell into a blast entry, picking the area by the item's kind and testing
// its cells one at a time. The shorter overloads forward to the longest one, which does the work.
// Claimed cells go into the controller's m_wholeMarch and m_MultyExplosionMarch, and an area blast
// consults both before it takes a cell, so successive blasts share out the board without overlap.
// IsItemlessTarget lets some squares count without an item, depending on the blast's code, so the
// code has to be set before scanning starts.
bool MarchManager::IsItemlessTarget(int s, int code) {
    switch (s) {
    case 12: // BossBlock
    case 38: // Macaroon
    case 73: // ice bears
    case 74:
    case 75:
        return true;
    case 79: // TataGum: lines and the swap combinations, not the cross
        return code != 1;
    case 99: // CocoField: all but two lines swapped
        return code != 1022;
    default:
        return false;
    }
}

MarchManager::BlastPair MarchManager::checkMultyExplosion(engine::GameObject* itemGo,
                                                          Vector2 m_pos) {
    // With an empty list of its own, only the controller's lists can exclude cells from the blast.
    CellList pair;
    return checkMultyExplosion(itemGo, m_pos, pair, false, false);
}

MarchManager::BlastPair MarchManager::checkMultyExplosion(engine::GameObject* itemGo, Vector2 m_pos,
                                                          bool) {
    CellList pair;
    return checkMultyExplosion(itemGo, m_pos, pair, false, false);
}

MarchManager::BlastPair MarchManager::checkMultyExplosion(engine::GameObject* itemGo, Vector2 m_pos,
                                                          CellList& m_pair, bool) {
    return checkMultyExplosion(itemGo, m_pos, m_pair, false, false);
}

MarchManager::BlastPair MarchManager::checkMultyExplosion(engine::GameObject* itemGo, Vector2 m_pos,
                                                          CellList& m_pair, bool,
                                                          bool isSquareAttack) {
    BlastPair result;
    ItemManager* im = itemGo && itemGo->alive() ? itemGo->GetComponent<ItemManager>() : nullptr;
    // The scan skips cells listed in m_pair, so the blast's own cell is taken out first and can be
    // claimed like its neighbours. A Stone keeps its place in the list. This runs even when the
    // cell turns out to have no item.
    if (Contains(m_pair, m_pos) && !(im && im->ItemType == M_ItemType::Stone))
        m_pair.erase(std::find_if(m_pair.begin(), m_pair.end(), [&](const Vector2& v) {
            return v.x == m_pos.x && v.y == m_pos.y;
        }));
    if (!im) return result;
    if (im->m_IsSymbol) im->ClearSymbol();
    if (im->ItemType == M_ItemType::Normal || im->ItemType == M_ItemType::Dragon) return result;
    M_GamePlay* gp = M_GamePlay::Instance.get();
    if (!gp) return result;
    const int x = static_cast<int>(std::nearbyint(m_pos.x));
    const int y = static_cast<int>(std::nearbyint(m_pos.y));
    // A special under Lock1 does not go off and yields the empty pair, unless a square attack set
    // it off.
    if (!isSquareAttack) {
        if (SquareManager* sq = gp->SquareAt(x, y);
            sq && sq->SquareState_Top == M_SquareState::Lock1)
            return result;
    }

    blast::Entry entry{Vector2{static_cast<float>(x), static_cast<float>(y)}};
    blast::Entry covered;
    bool made = true;
    int code = -1;
    auto scan = [&](int cx, int cy) {
        if (!cells::InBounds(cx, cy)) return;
        const Vector2 c{static_cast<float>(cx), static_cast<float>(cy)};
        ItemManager* ci = gp->ItemAt(cx, cy);
        SquareManager* sq = gp->SquareAt(cx, cy);
        const bool target = ci || (sq && IsItemlessTarget(static_cast<int>(sq->SquareState), code));
        if (!target) return;
        // A Dragon is claimed only while Lock1 or Lock2 lies on top of it; otherwise the blast
        // passes it by.
        if (ci && ci->ItemType == M_ItemType::Dragon) {
            const M_SquareState top = sq ? sq->SquareState_Top : M_SquareState::Normal;
            if (top != M_SquareState::Lock1 && top != M_SquareState::Lock2) return;
        }
        if (Contains(gp->m_wholeMarch, c) || Contains(gp->m_MultyExplosionMarch, c) ||
            Contains(m_pair, c))
            return;
        gp->m_wholeMarch.push_back(c);
        entry.push_back(c);
        gp->m_MultyExplosionMarch.push_back(c);
        covered.push_back(c);
    };
    switch (im->ItemType) {
    case M_ItemType::FiveMarch:
        code = 0;
        // The code always goes in second, ahead of any covered cell. For a five nothing follows
        // it: no cells are claimed here.
        entry.push_back({0, 0});
        break;
    case M_ItemType::CrossMarch:
        code = 1;
        entry.push_back({1, 0});
        // Up to nine cells around the centre. At (0, 0) the bounds test leaves four: (0, 0), (0,
        // 1), (1, 0) and (1, 1).
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                scan(x + dx, y + dy);
        break;
    case M_ItemType::FourMarch_Row:
        code = 3;
        entry.push_back({3, 0});
        for (int cx = 0; cx <= 8; ++cx)
            scan(cx, y);
        break;
    case M_ItemType::FourMarch_Column:
        code = 2;
        entry.push_back({2, 0});
        for (int cy = 0; cy <= 8; ++cy)
            scan(x, cy);
        break;
    case M_ItemType::SquareMarch: {
        code = 4;
        entry.push_back({4, 0});
        const Vector2 c{static_cast<float>(x), static_cast<float>(y)};
        // Only its own cell is claimed, directly and without the scan's tests.
        gp->m_wholeMarch.push_back(c);
        entry.push_back(c);
        gp->m_MultyExplosionMarch.push_back(c);
        covered.push_back(c);
        break;
    }
    case M_ItemType::Specail:
        im->AddMagic();
        // No entry is made, yet the result still gets its two parts, both empty, unlike the early
        // returns.
        made = false;
        break;
    default:
        made = false;
        break;
    }
    result.resize(2);
    if (made) {
        // The controller gets a copy before the entry is moved into the result; the other order
        // would store an emptied entry.
        gp->m_MultyExplosionList.push_back(entry);
        result[0].push_back(std::move(entry));
    }
    result[1].push_back(std::move(covered));
    return result;
}
