// Stand-ins for level-controller operations that the board set-up, the turn machine, the
// hints and the level mechanics define. Each definition here goes away when its real one
// lands in its own file.
#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/SquareManager.h"

engine::Routine M_GamePlay::initFloor() {
    co_return;
}

void M_GamePlay::TurnStep() {}

bool M_GamePlay::SwapItemByIndex(engine::Vector2, engine::Vector2) {
    return false;
}

void M_GamePlay::stopHintAnimation() {}

// The cream-box half of the swap test; the cross-wall half joins with the wall pieces.
bool M_GamePlay::CheckTwoItemsCanSwap(int x1, int y1, int x2, int y2) const {
    const ItemManager* a = ItemAt(x1, y1);
    const ItemManager* b = ItemAt(x2, y2);
    return !(a && a->m_IsCreamBoxState) && !(b && b->m_IsCreamBoxState);
}

bool M_GamePlay::CheckIsDoorIn(int x, int y) const {
    auto* sq = SquareAt(x, y);
    return sq && sq->isDoorIn;
}

void M_GamePlay::DoorInAnim(int, int) {}

void M_GamePlay::DoorOutAnim(int, int) {}

// The full bottle's clear counts as one running clear until the mechanics take it over.
void M_GamePlay::magicBottleClean() {
    explosionCount(explosionCount() + 1);
}

void M_GamePlay::CleanTataGum(engine::Vector2) {}
