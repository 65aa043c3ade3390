// Stand-ins for level-controller operations that the board set-up, the turn machine, the
// hints and the level mechanics define. Each definition here goes away when its real one
// lands in its own file.
#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/SquareManager.h"

bool M_GamePlay::CheckIsDoorIn(int x, int y) const {
    auto* sq = SquareAt(x, y);
    return sq && sq->isDoorIn;
}

void M_GamePlay::DoorInAnim(int, int) {}

void M_GamePlay::DoorOutAnim(int, int) {}

void M_GamePlay::CleanTataGum(engine::Vector2) {}
