#include "ui/BuyMovesManager.h"

#include "board/M_GamePlay.h"
#include "engine/Debug.h"
#include "engine/Resources.h"
#include "engine/StandIn.h"
#include "foundation/tuning/M_Functions.h"
#include "level/LevelManager.h"

void BuyMovesManager::RegisterTemplate() {
    engine::Resources::RegisterTemplate(
        kTemplate, [](engine::GameObject& root) { root.AddComponent<BuyMovesManager>(); });
}

void BuyMovesManager::Start() {
    STAND_IN("BuyMovesManager");
    isEnd = true;
    if (LevelManager* lm = LevelManager::Instance.get())
        lm->ReviveTime = M_Functions::MaxReviveTime;
    if (M_GamePlay* gp = M_GamePlay::Instance.get()) gp->m_gameState(M_GameState::playing);
    engine::Debug::Log("失败咯！");
    engine::Destroy(gameObject());
}
