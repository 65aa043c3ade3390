#include "board/MoveEffectManager.h"

#include <cmath>

#include "board/M_GamePlay.h"
#include "board/SquareManager.h"
#include "foundation/Common_Expand.h"
#include "foundation/M_GameState.h"

engine::Ref<MoveEffectManager> MoveEffectManager::Instance;

void MoveEffectManager::CollectPudding(engine::Vector2 pos) {
    M_GamePlay* gp = M_GamePlay::Instance.get();
    const int x = static_cast<int>(std::nearbyint(pos.x)),
              y = static_cast<int>(std::nearbyint(pos.y));
    if (!gp || !M_GamePlay::IsOnBoard(x, y)) return;
    if (engine::GameObject* item = gp->ItemPool[x][y].get()) engine::Destroy(item);
    gp->ItemPool[x][y] = {};
}

// Stand-in: the item appears after its delay (the drop-in animation comes with the motion
// effects).
void MoveEffectManager::entrance(engine::GameObject* item, engine::Vector2, float time, bool) {
    if (!item) return;
    engine::Ref<engine::GameObject> ref(item);
    auto show = [ref] {
        if (engine::GameObject* go = ref.get()) go->SetActive(true);
    };
    if (time <= 0)
        show();
    else
        Common_Expand::delayCall(this, show, time);
}

// Stand-in: the failed swap holds the board 0.2 s (both ways of the return), then hands it to
// the end-of-turn chain.
void MoveEffectManager::swapFailed(engine::GameObject*, engine::GameObject*) {
    M_GamePlay* gp = M_GamePlay::Instance.get();
    if (!gp) return;
    gp->m_gameState(M_GameState::justWait);
    Common_Expand::delayCall(
        this,
        [] {
            if (M_GamePlay* g = M_GamePlay::Instance.get()) {
                g->waitTime = -1;
                g->m_gameState(M_GameState::waitToPlay);
            }
        },
        0.2f);
}

// Stand-in: the lamps' flight to the goal is left to the goal collection; the board goes on.
void MoveEffectManager::CollectLamp(int) {}
