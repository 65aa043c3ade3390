// The level's side of the key bears and the pending sun.
#include "board/M_GamePlay.h"
#include "engine/Object.h"
#include "level/LevelManager.h"
#include "mechanics/GoldKeyManager.h"
#include "mechanics/PendItemManager.h"

// The bears are asked in a key level; the sun in any level with a pending area (a pending
// level without key goals would otherwise never open it).
void LevelManager::tryCollectGoldKeys() {
    if (isModKey)
        for (engine::GameObject* go : engine::GameObject::FindGameObjectsWithTag("GoldKey"))
            if (GoldKeyManager* key = go->GetComponent<GoldKeyManager>()) key->CheckFree();
    if (!isModPending) return;
    if (engine::GameObject* sun = PendingItemInLevel.get())
        if (PendItemManager* pend = sun->GetComponent<PendItemManager>()) pend->CheckFree();
}

void LevelManager::StartPending() {
    for (const engine::Ref<engine::GameObject>& cloud : m_CloudObjs)
        if (engine::GameObject* go = cloud.get())
            if (PendItemManager* pend = go->GetComponent<PendItemManager>())
                pend->EndAnimaiton(false);
}

void LevelManager::PendDropItem() {
    if (isPendDropOver) return;
    M_GamePlay* gp = m_gamePlay.get();
    if (!gp || gp->m_gameState() != M_GameState::playing) return;
    gp->m_gameState(M_GameState::waitToCreateNew);
    gp->waitTime = 0.0f;
    isPendDropOver = true;
}
