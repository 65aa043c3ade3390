// Stand-ins for the element and goal-flight operations that the blasts and the layer damage
// call and that other work defines. Each logs "[stand-in] " and its name and changes nothing;
// each goes away when its real one lands in its own file.
#include <string>

#include "board/M_GamePlay.h"
#include "board/MoveEffectManager.h"
#include "engine/Debug.h"
#include "level/LevelManager.h"

namespace {
void Note(const char* name) {
    engine::Debug::Log(std::string("[stand-in] ") + name);
}
} // namespace

// ---- elements ----------------------------------------------------------------------------------

void M_GamePlay::CheckMacaroonClean(const std::vector<MoveEffectManager::CheckEntry>&,
                                    engine::Vector2, bool) {}

bool M_GamePlay::IsPosGenerateByStoneMaker(engine::Vector2) {
    return false;
}

// No push rockets yet: none covers any cell, so no action runs.
std::shared_ptr<PushRocketInfo> M_GamePlay::PushRocketAction(int, int,
                                                             const std::function<void()>&) {
    return nullptr;
}

void M_GamePlay::CheckIceBearClean(int, int) {
    Note("CheckIceBearClean");
}
void M_GamePlay::CheckCocoFieldClean(int, int) {
    Note("CheckCocoFieldClean");
}
void M_GamePlay::GopherCheck(engine::Vector2) {
    Note("GopherCheck");
}
void M_GamePlay::SetCocoFieldItem(engine::GameObject* item, engine::Vector2, float, int, int) {
    // The flower joins the list, so a later hit of the same clear leaves it alone.
    if (item) yellowFlowerList.push_back(engine::Ref<engine::GameObject>(item));
    Note("SetCocoFieldItem");
}

// ---- goal pieces -------------------------------------------------------------------------------

void MoveEffectManager::DonutCollect(engine::Vector2, M_ItemColor) {
    Note("DonutCollect");
}
void MoveEffectManager::BottleItemCollect(engine::Vector3) {
    Note("BottleItemCollect");
}
void MoveEffectManager::CookieCollect(engine::Vector2) {
    Note("CookieCollect");
}
void MoveEffectManager::CollectDoughnutItem(engine::GameObject* item, engine::Vector2, int) {
    Note("CollectDoughnutItem");
    if (item && item->alive()) engine::Destroy(*item);
}

// ---- board edges -------------------------------------------------------------------------------

void LevelManager::tryCollectGoldKeys() {
    Note("tryCollectGoldKeys");
}
