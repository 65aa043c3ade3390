#include "board/MoveEffectManager.h"

#include <cmath>

#include "board/M_GamePlay.h"
#include "board/SquareManager.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/enums/M_GameState.h"

engine::Ref<MoveEffectManager> MoveEffectManager::Instance;

void MoveEffectManager::CollectPudding(engine::Vector2 pos) {
    M_GamePlay* gp = M_GamePlay::Instance.get();
    const int x = static_cast<int>(std::nearbyint(pos.x)),
              y = static_cast<int>(std::nearbyint(pos.y));
    if (!gp || !M_GamePlay::IsOnBoard(x, y)) return;
    if (engine::GameObject* item = gp->ItemPool[x][y].get()) engine::Destroy(item);
    gp->ItemPool[x][y] = {};
}

// Stand-in: the lamps' flight to the goal is left to the goal collection; the board goes on.
void MoveEffectManager::CollectLamp(int) {}
