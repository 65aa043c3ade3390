// Jelly on the level controller's side: the count above and below the middle, the squares a
// jelly may spread onto, the spread to a neighbour and the new jelly it makes.
#include <algorithm>
#include <vector>

#include "board/BoardSignals.h"
#include "board/Cells.h"
#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/SquareManager.h"
#include "engine/Debug.h"
#include "engine/Random.h"
#include "mechanics/StoneManager.h"
#include "mechanics/jelly/JellySpread.h"
#include "rules/LevelRules.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Chooses where a jelly may spread and builds the new one. CompareJellyNumber tells whether the
// upper part of the board already holds at least as many jellies, and AddJelly uses that to put
// off targets there, storing them in the mechanic's waitToAddJelly. CreateNewJelly then updates
// the item grid, the square, the jelly list and the goal together, so that later turns see the new
// jelly.
const engine::Template* BlockTemplate(const M_GamePlay& gp, std::size_t i) {
    return i < gp.m_Blocks.size() ? gp.m_Blocks[i] : nullptr;
}

template <class T> void PruneDead(std::vector<engine::Ref<T>>& v) {
    v.erase(std::remove_if(v.begin(), v.end(), [](const engine::Ref<T>& r) { return !r; }),
            v.end());
}

// A missing square counts as not normal, so callers need no null test of their own.
bool MainAndLockNormal(const SquareManager* sq) {
    return sq && sq->SquareState == M_SquareState::Normal &&
           sq->SquareState_Top == M_SquareState::Normal;
}

} // namespace

bool M_GamePlay::CompareJellyNumber() {
    // The loop below dereferences the entries, so dead ones must go first.
    PruneDead(Level_Jelly);
    int upper = 0, lower = 0;
    for (const auto& j : Level_Jelly) {
        // Rows 5 and up are upper; the middle row 4 counts as lower. A tie gives true, and so does
        // an empty list.
        const int row = static_cast<int>(j->transform().localPosition.y / UnitScale + 4);
        (row >= 5 ? upper : lower) += 1;
    }
    return upper >= lower;
}

// Main and top state must both be Normal whatever the order; the order then decides between a
// plain candy outside the cream box state, an empty cell and a special candy.
bool M_GamePlay::bCanAddJelly(int x, int y, JellyOrder order) const {
    const SquareManager* sq = SquareAt(x, y);
    if (!MainAndLockNormal(sq)) return false;
    const ItemManager* im = ItemAt(x, y);
    switch (order) {
    case JellyOrder::Normal:
        return im && im->ItemType == M_ItemType::Normal && !im->m_IsCreamBoxState;
    case JellyOrder::Empty:
        return !ItemPool[x][y];
    case JellyOrder::MultipleElimination:
        return im &&
               (im->ItemType == M_ItemType::FourMarch_Row ||
                im->ItemType == M_ItemType::FourMarch_Column ||
                im->ItemType == M_ItemType::FiveMarch || im->ItemType == M_ItemType::CrossMarch);
    }
    return false;
}

bool M_GamePlay::AddJelly(int x, int y, JellyOrder order, bool isUpMore) {
    static constexpr int kDx[4] = {0, 0, -1, 1}; // up, down, left, right
    static constexpr int kDy[4] = {1, -1, 0, 0};
    // A random first direction, then the rest in turn: from 3 the order is right, up, down, left.
    const int d = engine::Random::Range(0, 4);
    for (int k = 0; k < 4; ++k) {
        const int dir = (d + k) % 4;
        const int tx = x + kDx[dir], ty = y + kDy[dir];
        if (!cells::InBounds(tx, ty) || !bCanAddJelly(tx, ty, order)) continue;
        // With the upper part at least as full, a target in row 5 or above is not used at once,
        // even if it lies sideways. Lower rows are taken directly.
        if (!isUpMore || ty < 5) {
            CreateNewJelly(dir, tx, ty);
            return true;
        }
        JellySpread* jellies = FindMechanic<JellySpread>();
        // Only the first such target is kept. The result is still false, so the caller goes on
        // looking for a direct spread. The lambda does not test the cell again, so it must run
        // before the board changes.
        if (jellies && !jellies->waitToAddJelly)
            jellies->waitToAddJelly = [this, dir, tx, ty] { CreateNewJelly(dir, tx, ty); };
    }
    return false;
}

void M_GamePlay::CreateNewJelly(int directionIndex, int x, int y) {
    LevelRules* lm = LevelRules::Instance.get();
    const engine::Template* t = BlockTemplate(*this, 17);
    // Checked before anything is made, so a failure leaves the grid and the jelly list as they
    // were.
    if (!t || !lm || !cells::InBounds(x, y)) {
        engine::Debug::LogError("no jelly template");
        return;
    }
    if (!m_transform) m_transform = &transform();
    // Read before the grid entry is overwritten below, since the animation needs the item being
    // replaced.
    GameObject* old = ItemPool[x][y].get();
    GameObject& go = engine::Instantiate(*t);
    go.transform().SetParent(m_transform, false);
    // The inverse of the cell calculation used for spreading: column 6 lies two units right of the
    // middle.
    go.transform().localPosition = Vector3{(x - 4) * UnitScale, (y - 4) * UnitScale, 0};
    if (ItemManager* im = go.GetComponent<ItemManager>()) {
        im->ItemType = M_ItemType::Jelly;
        im->X = x;
        im->Y = y;
    }
    if (SquareManager* sq = SquareAt(x, y)) sq->setState_Upper(M_SquareState::Jelly);
    StoneManager* s = go.GetComponent<StoneManager>();
    if (!s) s = &go.AddComponent<StoneManager>();
    s->m_gamePlay = this;
    s->SetJellyAnim(directionIndex, old);
    M_Functions::SetItemLayer(&go, y);
    // Grid and list are both filled: the grid makes the jelly this cell's item, the list makes it
    // count and spread in later turns.
    ItemPool[x][y] = &go;
    Level_Jelly.emplace_back(&go);
    lm->isMod_Jelly = true;
    BoardChanged();
    // The goal grows by one with the new jelly, but only if a slot collects jelly.
    const int slot = lm->checkCollectionColor(M_ItemColor::Color_Jelly);
    if (slot > 0) BoardSignals::goalNeedAdded().Invoke(*lm, slot, 1);
}
