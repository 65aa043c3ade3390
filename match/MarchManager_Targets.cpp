// Target finders of skills, boosters, gifts and hens: candidate lists handed out at random
// (each entry once) and scans from a random start cell. No fitting cell gives
// M_Functions::Pos_Unavailable.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/SquareManager.h"
#include "engine/Debug.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/enums/M_SquareState.h"
#include "match/MarchManager.h"

namespace {
// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int roundEven(float v) {
    return static_cast<int>(std::nearbyint(v));
}

bool sameCell(const engine::Vector2& a, const engine::Vector2& b) {
    return a.x == b.x && a.y == b.y;
}

bool contains(const MarchManager::CellList& l, const engine::Vector2& c) {
    return std::any_of(l.begin(), l.end(),
                       [&](const engine::Vector2& e) { return sameCell(e, c); });
}

engine::Vector2 cellOf(int x, int y) {
    return {static_cast<float>(x), static_cast<float>(y)};
}

// Accepts null, so the callers can pass the answer of ItemAt on directly.
bool isPlainCandy(const ItemManager* it) {
    return it && it->ItemType == M_ItemType::Normal;
}

// Matches on the numeric values, so a change to the enum's numbering must be carried over here.
// Types not listed count as no block.
bool isSkillBlockType(M_ItemType t) {
    switch (static_cast<int>(t)) {
    case 7:  // Stone
    case 9:  // Book
    case 37: // PearlShell
    case 61:
    case 62:
    case 63:
    case 64:
    case 65:
    case 66:  // Stone_G .. Stone_O
    case 68:  // BirdEgg
    case 69:  // Doughnut
    case 70:  // Jelly
    case 72:  // IceBlock
    case 76:  // GemBoxClose
    case 77:  // GemBoxOpen
    case 80:  // Pudding
    case 99:  // CocoField
    case 211: // GopherBaseCandy
        return true;
    default:
        return false;
    }
}

// Removes and answers the entry at a random index.
template <class List> engine::Vector2 takeRandom(List& list) {
    const int k = M_Functions::RandomInt(static_cast<int>(list.size()));
    // Holds the index inside the list whatever the draw. The list must not be empty, since the
    // upper bound would then be -1, below the lower one; both callers test the size first.
    const int i = std::clamp(k, 0, static_cast<int>(list.size()) - 1);
    const engine::Vector2 pick = list[i];
    list.erase(list.begin() + i);
    return pick;
}
} // namespace

// Starts from the corner (0, 0). That matters only on levels with a santa gift, where cells up to
// two steps from the start are refused, such as (1, 1).
engine::Vector2 MarchManager::FindColorTarget(M_ItemColor m_color, const CellList& m_Poss,
                                              bool isPC) {
    return FindColorTarget(m_color, m_Poss, {0, 0}, isPC);
}

// m_color is the colour to avoid, not the one to find: the answer is a plain candy of neither that
// colour nor a goal colour, outside m_Poss. The cell is not recorded, so a caller that wants
// different cells must add it to m_Poss before the next call.
engine::Vector2 MarchManager::FindColorTarget(M_ItemColor m_color, const CellList& m_Poss,
                                              engine::Vector2 StartPos, bool isPC) {
    m_gamePlay = M_GamePlay::Instance;
    if (!m_gamePlay) return M_Functions::Pos_Unavailable;
    const M_GamePlay& gp = *m_gamePlay;
    const bool santa = levelHasSantaGift();
    const int rx = M_Functions::RandomInt(9);
    const int ry = M_Functions::RandomInt(9);
    for (int i = 0; i < cells::kSize; ++i) {
        const int x = (i + rx) % 9;
        for (int k = 0; k < cells::kSize; ++k) {
            const int y = (k + ry) % 9;
            const ItemManager* it = gp.ItemAt(x, y);
            if (!isPlainCandy(it) || it->m_Color == m_color ||
                isGoalColour(static_cast<int>(it->m_Color)))
                continue;
            const SquareManager* sq = gp.SquareAt(x, y);
            const bool canMove = sq && sq->CanMove;
            if (santa) {
                // Steps along both axes are added up: from (4, 4) the cell (5, 5) is 2 away and
                // refused, (6, 5) is 3 away and allowed.
                const int d =
                    std::abs(x - roundEven(StartPos.x)) + std::abs(y - roundEven(StartPos.y));
                if (d <= 2 || !canMove || it->m_Color == M_ItemColor::Color_Bless) continue;
            }
            // Reached on any level, but it only matters without a santa gift, as the branch above
            // has already refused cells that cannot move.
            if (isPC && !canMove) continue;
            if (contains(m_Poss, cellOf(x, y))) continue;
            return cellOf(x, y);
        }
    }
    return M_Functions::Pos_Unavailable;
}

// Must run before a series of FindABlockItem calls. Besides rebuilding the list it clears the
// fallback flag, so plain candies are listed afresh the next time the blocks run out.
void MarchManager::RefreshSkillBlocksItemList() {
    m_SkillBlocksItemList.clear();
    m_blockFallbackFilled = false;
    m_gamePlay = M_GamePlay::Instance;
    if (!m_gamePlay) return;
    const M_GamePlay& gp = *m_gamePlay;
    for (int x = 0; x < cells::kSize; ++x) {
        for (int y = 0; y < cells::kSize; ++y) {
            const ItemManager* it = gp.ItemAt(x, y);
            if (!it) continue;
            const SquareManager* sq = gp.SquareAt(x, y);
            // An item under a Lock1 is listed whatever its type, so a tied plain candy counts as a
            // block too.
            if (isSkillBlockType(it->ItemType) ||
                (sq && sq->SquareState_Top == M_SquareState::Lock1))
                m_SkillBlocksItemList.push_back(cellOf(x, y));
        }
    }
    appendElementBlocks(m_SkillBlocksItemList);
}

// Hands out the blocks first and plain candies once they are used up. When those are gone as well,
// the answer is Pos_Unavailable until the next refresh.
engine::Vector2 MarchManager::FindABlockItem() {
    if (m_SkillBlocksItemList.empty()) {
        // The plain candies are listed once per refresh, so that each is handed out once.
        if (!m_blockFallbackFilled) {
            // Listing them on each call would bring back candies already handed out. The list is
            // the one FindANormalItem draws from, so another refresh of it in between replaces
            // what is left.
            refreshNormalItemList(M_ItemColor::Color_Null);
            m_blockFallbackFilled = true;
        }
        return FindANormalItem(false);
    }
    return takeRandom(m_SkillBlocksItemList);
}

// The argument is the colour to leave out. Only candies on a square that can move are listed, and
// scoreched ones are left out whatever the argument.
void MarchManager::refreshNormalItemList(M_ItemColor _ItemColor) {
    m_NormalItemList.clear();
    m_gamePlay = M_GamePlay::Instance;
    if (!m_gamePlay) return;
    const M_GamePlay& gp = *m_gamePlay;
    for (int x = 0; x < cells::kSize; ++x) {
        for (int y = 0; y < cells::kSize; ++y) {
            const ItemManager* it = gp.ItemAt(x, y);
            const SquareManager* sq = gp.SquareAt(x, y);
            if (isPlainCandy(it) && sq && sq->CanMove && it->m_Color != _ItemColor &&
                it->m_Color != M_ItemColor::Color_specail_Scoreched)
                m_NormalItemList.push_back(cellOf(x, y));
        }
    }
}

// Draws from the list as it was last refreshed and does not check the board again. With
// FindPreItemPos set, a cell near the boss is refused, so Pos_Unavailable then does not prove that
// the list is empty.
engine::Vector2 MarchManager::FindANormalItem(bool FindPreItemPos) {
    if (m_NormalItemList.empty()) return M_Functions::Pos_Unavailable;
    const int k = std::clamp(M_Functions::RandomInt(static_cast<int>(m_NormalItemList.size())), 0,
                             static_cast<int>(m_NormalItemList.size()) - 1);
    const engine::Vector2 pick = m_NormalItemList[k];
    const bool boss = isBossPos(pick);
    engine::Debug::Log(std::string(FindPreItemPos ? "True" : "False") + "   " +
                       (boss ? "True" : "False"));
    if (FindPreItemPos && boss)
        return M_Functions::Pos_Unavailable; // the entry stays for a later draw
    m_NormalItemList.erase(m_NormalItemList.begin() + k);
    return pick;
}

bool MarchManager::isBossPos(engine::Vector2 pos) const {
    if (!levelHasBoss()) return false;
    const auto gp = M_GamePlay::Instance;
    if (!gp) return false;
    const int dx = std::abs(roundEven(gp->m_BossCenter.x) - roundEven(pos.x));
    const int dy = std::abs(roundEven(gp->m_BossCenter.y) - roundEven(pos.y));
    // The larger of the two offsets must be below 2, which covers the 3 by 3 block round the
    // centre: for a centre at (4, 4), (5, 3) is inside and (6, 4) is not.
    return std::max(dx, dy) < 2;
}

// Collects plain candies in a goal colour without a Lock1 on top. Unlike the normal list it does
// not ask whether the square can move.
void MarchManager::RefreshBlessTargetList() {
    m_BlessTargetList.clear();
    m_gamePlay = M_GamePlay::Instance;
    if (!m_gamePlay) return;
    const M_GamePlay& gp = *m_gamePlay;
    for (int x = 0; x < cells::kSize; ++x) {
        for (int y = 0; y < cells::kSize; ++y) {
            const ItemManager* it = gp.ItemAt(x, y);
            const SquareManager* sq = gp.SquareAt(x, y);
            if (isPlainCandy(it) && sq && sq->SquareState_Top != M_SquareState::Lock1 &&
                isGoalColour(static_cast<int>(it->m_Color)))
                m_BlessTargetList.push_back(cellOf(x, y));
        }
    }
}

engine::Vector2 MarchManager::FindABlessTargetPos() {
    // Needs two entries, so the last one is never handed out: a list of three gives two cells and
    // then Pos_Unavailable.
    if (m_BlessTargetList.size() < 2) return M_Functions::Pos_Unavailable;
    return takeRandom(m_BlessTargetList);
}

// Looks for a plain candy on a Normal square that is not yet in UseredTarget, and prefers colours
// that are no goal so that goal candies are spared where possible.
engine::Vector2 MarchManager::FindNormalTarget() {
    m_gamePlay = M_GamePlay::Instance;
    if (!m_gamePlay) return M_Functions::Pos_Unavailable;
    const M_GamePlay& gp = *m_gamePlay;
    auto candidate = [&](int x, int y) {
        const ItemManager* it = gp.ItemAt(x, y);
        const SquareManager* sq = gp.SquareAt(x, y);
        return isPlainCandy(it) && sq && sq->SquareState == M_SquareState::Normal &&
               !contains(UseredTarget, cellOf(x, y));
    };
    const int x0 = M_Functions::RandomInt(9);
    const int y0 = M_Functions::RandomInt(9);
    // The random start cell is taken whatever its colour; the preference applies only to the sweep
    // that follows.
    if (candidate(x0, y0)) {
        UseredTarget.push_back(cellOf(x0, y0));
        return cellOf(x0, y0);
    }
    bool haveGoal = false;
    engine::Vector2 goalCell{};
    for (int e = 0; e < cells::kSize; ++e) {
        const int y = (e + y0) % 9;
        for (int i = 0; i < cells::kSize; ++i) {
            const int x = (i + x0) % 9;
            if (!candidate(x, y)) continue;
            // The item can be read without a null test because candidate has just passed for this
            // cell.
            if (!isGoalColour(static_cast<int>(gp.ItemAt(x, y)->m_Color))) {
                UseredTarget.push_back(cellOf(x, y));
                return cellOf(x, y);
            }
            // Keeps the first goal-coloured cell in scan order as a last resort; the sweep goes
            // on, since a later cell of another colour still wins.
            if (!haveGoal) {
                haveGoal = true;
                goalCell = cellOf(x, y);
            }
        }
    }
    return haveGoal ? goalCell : M_Functions::Pos_Unavailable;
}
