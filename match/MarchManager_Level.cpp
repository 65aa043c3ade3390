// What the match finder reads of the level data and calls in other subsystems, in one place:
// mode flags, goal codes, the candy templates, the swap test, the lock hit and the pudding
// collection.

#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/MoveEffectManager.h"
#include "engine/Resources.h"
#include "rules/LevelRules.h"
#include "match/MarchManager.h"
#include "mechanics/MacaroonManager.h"
#include "mechanics/StoneManager.h"
#include "mechanics/gum/TataGum.h"

void MarchManager::takeLevelManager() {
    levelManager = LevelRules::Instance;
}

namespace {
LevelRules* level(const engine::Ref<LevelRules>& cached) {
    if (LevelRules* l = cached.get()) return l;
    return LevelRules::Instance.get();
}
} // namespace

bool MarchManager::levelHasDragons() const {
    const LevelRules* l = level(levelManager);
    return l && l->isMod_Dragon;
}

bool MarchManager::levelHasBoss() const {
    const LevelRules* l = level(levelManager);
    return l && l->isModBoss;
}

bool MarchManager::levelHasSantaGift() const {
    const LevelRules* l = level(levelManager);
    return l && l->isMod_SantaGift;
}

int MarchManager::goalCode(int slot) const {
    const LevelRules* l = level(levelManager);
    if (!l || slot < 0 || slot >= static_cast<int>(l->m_Collections.size())) return 0;
    return static_cast<int>(l->m_Collections[slot]);
}

bool MarchManager::isGoalColour(int colour) const {
    const LevelRules* l = level(levelManager);
    if (!l) return false;
    for (const auto& code : l->m_Collections)
        if (static_cast<int>(code) == colour) return true;
    return false;
}

// The colours of the level's candy templates, in template order.
void MarchManager::candidateColours(std::vector<int>& out) const {
    out.clear();
    const LevelRules* l = level(levelManager);
    if (!l) return;
    for (const engine::Template* t : l->m_Items) {
        const ItemManager* im = t ? t->GetComponent<ItemManager>() : nullptr;
        if (im) out.push_back(static_cast<int>(im->m_Color));
    }
}

bool MarchManager::canSwapCells(int a, int b) const {
    const M_GamePlay* gp = m_gamePlay.get();
    if (!gp) return false;
    return gp->CheckTwoItemsCanSwap(a / 9, a % 9, b / 9, b % 9);
}

// Unlit lamps at their item's cell, gum rolls (last chain first), and macaroon plates at the
// upper right cell of their block.
void MarchManager::appendElementBlocks(CellList& list) {
    const LevelRules* l = level(levelManager);
    if (!l) return;
    if (const M_GamePlay* gp = M_GamePlay::Instance.get())
        for (const auto& lamp : gp->LampList) {
            const StoneManager* s = lamp.get();
            if (!s || s->GetLampState()) continue;
            if (const ItemManager* im = s->gameObject().GetComponent<ItemManager>())
                list.push_back({static_cast<float>(im->X), static_cast<float>(im->Y)});
        }
    for (auto it = l->Level_TataGums.rbegin(); it != l->Level_TataGums.rend(); ++it) {
        if (const TataGum* gum = it->get())
            list.push_back({static_cast<float>(gum->m_pos.x), static_cast<float>(gum->m_pos.y)});
    }
    if (const M_GamePlay* gp = M_GamePlay::Instance.get())
        for (const auto& plate : gp->m_Macaroons)
            if (plate && plate->Macaroon_Go)
                list.push_back({static_cast<float>(plate->Macaroon_PosX + 1),
                                static_cast<float>(plate->Macaroon_PosY + 1)});
}

bool MarchManager::tryCleanLockAt(engine::Vector2 cell) {
    MoveEffectManager* m = MoveEffectManager::Instance.get();
    return m && m->tryCleanLock(cell);
}

void MarchManager::collectPuddingAt(engine::Vector2 cell) {
    if (MoveEffectManager* m = MoveEffectManager::Instance.get()) m->CollectPudding(cell);
}
