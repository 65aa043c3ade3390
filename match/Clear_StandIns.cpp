// Stand-ins for the operations that the clearing calls and that other work defines: the
// five-match sequence, the jam and colour-wheel hooks, the convergence, the goal
// flights and the level rules. Each definition here goes away when its real
// one lands in its own file; those that change the board log "[stand-in] " and their name.
#include <algorithm>
#include <cmath>
#include <string>

#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/MoveEffectManager.h"
#include "engine/Debug.h"
#include "engine/Tween.h"
#include "match/MarchManager.h"

using engine::Vector2;

namespace {
void Note(const char* name) {
    engine::Debug::Log(std::string("[stand-in] ") + name);
}
} // namespace

// ---- board controller ----------------------------------------------------------------------

// No five-match sequence yet: its targets are dropped, its unit goes back and the board
// refills.
void M_GamePlay::doFiveMarchExpolosin() {
    Note("doFiveMarchExpolosin");
    m_FiveMarchMultyExploList.clear();
    ExplosionHold::Adopt(*this).Release();
    m_gameState(M_GameState::waitToCreateNew);
    waitTime = 0.3f;
}

void M_GamePlay::Jam_OnOrderExplosion(const std::vector<Vector2>&) {}
void M_GamePlay::Jam_OnRemoveItem(engine::GameObject*, Vector2) {}

// ---- match finder --------------------------------------------------------------------------

// No swap combinations yet: the swapped specials stay and nothing goes off.
void MarchManager::checkExchangeExplosion(engine::GameObject*, engine::GameObject*) {
    Note("checkExchangeExplosion");
}

// ---- motion, layer damage and goal flights ------------------------------------------------

namespace {

// The flight of a converging candy. A candy flying into the point goes on arrival; the new
// item at the point is replaced 0.18 s later by a five-match special (five point, not a
// dragon) or by a cross special (an item of kind cross), and gives back its unit.
engine::Routine ConvergeSteps(engine::Ref<engine::GameObject> item, Vector2 point, bool isNew,
                              bool isFive, ExplosionHold hold) {
    if (engine::GameObject* go = item.get()) {
        const float u = 160;
        engine::Tweens::LocalMove(
            go->transform(),
            {(point.x - 4) * u, (point.y - 4) * u, go->transform().localPosition.z}, 0.18f);
    }
    const ItemManager* im0 = item ? item->GetComponent<ItemManager>() : nullptr;
    const M_ItemColor colour = im0 ? im0->m_Color : M_ItemColor::Color_Null;
    co_await engine::WaitForSeconds{0.18f};
    engine::GameObject* go = item.get();
    if (!go) co_return;
    if (!isNew) {
        engine::Destroy(*go);
        co_return;
    }
    M_GamePlay* gp = M_GamePlay::Instance.get();
    const ItemManager* im = go->GetComponent<ItemManager>();
    const int c = static_cast<int>(colour);
    if (!gp || !im) co_return;
    if (isFive && !(c >= 41 && c <= 43)) {
        if (gp->CreateFiveItem(point)) engine::Destroy(*go);
    } else if (im->ItemType == M_ItemType::CrossMarch) {
        if (gp->CreateCrossItem(point, colour)) engine::Destroy(*go);
    }
}

} // namespace

void MoveEffectManager::convergeTo(engine::GameObject* item, Vector2 m_pos, Vector2 m_checkPos,
                                   bool IsNewItem, bool isFiveItem) {
    checkSquare(m_checkPos);
    M_GamePlay* gp = M_GamePlay::Instance.get();
    ExplosionHold hold;
    if (gp && (IsNewItem || !item)) hold = ExplosionHold::Adopt(*gp);
    if (!item || !item->alive()) return; // the unit goes back here
    StartCoroutine(ConvergeSteps(engine::Ref<engine::GameObject>(item), m_pos, IsNewItem,
                                 isFiveItem, std::move(hold)));
}

// No square-special flight yet: without a target the special goes.
void MoveEffectManager::StartASquareMarch(engine::GameObject* item, Vector2) {
    Note("StartASquareMarch");
    if (item && item->alive()) engine::Destroy(*item);
}

// No dragon goal flight yet: the grown dragon goes when its flight would start.
void MoveEffectManager::DragonCollect(engine::GameObject* item, float delay) {
    Note("DragonCollect");
    if (item && item->alive()) engine::Destroy(*item, delay);
}
