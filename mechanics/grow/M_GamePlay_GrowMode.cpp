// Grow mode on the level controller's side: a level played in grow mode starts with one cell
// of grow ground (clears spread it, the end of the turn turns some candies on it). No level
// opened from the map plays in this mode.
#include "board/M_GamePlay.h"
#include "board/SquareManager.h"
#include "engine/Routine.h"

namespace {

engine::Routine MarkGrowPosNextFrame(engine::Ref<M_GamePlay> gp) {
    co_await engine::NextFrame{};
    if (M_GamePlay* g = gp.get()) g->initGrowPos();
}

} // namespace

void M_GamePlay::InitGrowPos() {
    StartCoroutine(MarkGrowPosNextFrame(engine::Ref<M_GamePlay>(this)));
}

// The first grow cell: the first plain, open square in board order (column by column from the
// bottom left).
void M_GamePlay::initGrowPos() {
    for (int x = 0; x < cells::kSize; ++x)
        for (int y = 0; y < cells::kSize; ++y) {
            SquareManager* sq = SquareAt(x, y);
            if (sq && sq->SquareState == M_SquareState::Normal && sq->CanMove) {
                sq->setModGrow();
                return;
            }
        }
}
