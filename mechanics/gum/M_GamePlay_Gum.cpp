// The board's gum operations, kept for their callers: each forwards to the gum mechanic
// (mechanics/gum/GumRolls.h) with this board.
#include "board/M_GamePlay.h"
#include "board/SquareManager.h"
#include "mechanics/gum/GumRolls.h"

void M_GamePlay::CleanTataGum(engine::Vector2 pos) {
    GumRolls::CleanTataGum(*this, pos);
}

void M_GamePlay::CleanTargetPosTata(int x, int y) {
    if (SquareManager* sq = SquareAt(x, y)) sq->CleanTataGum();
}
