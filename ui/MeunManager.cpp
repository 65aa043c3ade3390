#include "ui/MeunManager.h"

#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "engine/Debug.h"
#include "engine/Ease.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "level/LevelManager.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/StandIn.h"
#include "foundation/saved/M_GameData.h"
#include "match/MarchManager.h"
#include "ui/ExitLevelManager.h"
#include "ui/PopupManager_Fail.h"
#include "ui/PopupManager_Victory.h"

void MeunManager::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
    // A finished level's own pop-up says where to go next.
    if (PopupManager_Victory::_inst || engine::GameObject::FindObjectOfType<PopupManager_Fail>())
        return;
    if (ExitLevelManager* open = ExitLevelManager::inst.get())
        open->ui_btnClose();
    else
        ExitLevelManager::Open();
}

void MeunManager::OfferActiveGifts() {
    STAND_IN("MeunManager.OfferActiveGifts");
    ++offerActiveGiftsCalls;
    M_GamePlay* gp = M_GamePlay::Instance.get();
    if (!gp) return;
    const std::vector<ActivityReward> rewards = M_GameData::GetMapsActivtyEnergyReward();
    if (rewards.empty()) { // nothing to send: the board goes on
        gp->OfferGiftEnd();
        return;
    }
    MarchManager* mm = MarchManager::Instance.get();
    if (mm) mm->refreshNormalItemList(M_ItemColor::Color_Null);
    for (const ActivityReward& reward : rewards) {
        const engine::Vector2 cell = mm ? mm->FindANormalItem() : M_Functions::Pos_Unavailable;
        const ItemManager* candy =
            cell == M_Functions::Pos_Unavailable
                ? nullptr
                : gp->ItemAt(static_cast<int>(cell.x), static_cast<int>(cell.y));
        if (!candy) {
            engine::Debug::Log("没有合适位置发放奖励元件！");
            gp->OfferGiftEnd();
            continue;
        }
        const int isRow =
            reward.type == ActivityRewardType::PreItemCol ? engine::Random::Range(0, 2) : 0;
        gp->SetActivityPreItem(reward.type, cell, static_cast<int>(candy->m_Color) - 1, isRow);
    }
}

void MeunManager::SetGuideToolsInfo(int button) {
    LevelManager* lm = LevelManager::Instance.get();
    engine::GameObject* bar = engine::GameObject::Find("ToolBar");
    engine::Transform* tool = nullptr;
    if (bar && button >= 1 && button <= 3)
        tool = bar->transform().Find("Tools/Tool" + std::to_string(button));
    if (!tool) {
        if (lm) lm->m_toolGuidePos = {};
        return;
    }
    GuideToolName = tool->gameObject().name;
    const engine::Vector3 p = tool->position();
    if (lm) lm->m_toolGuidePos = engine::Vector2{p.x, p.y + 760};
    // It waits below with the bottom bar; the tutorial brings it in on its own.
    engine::Tweens::LocalMoveY(*tool, tool->localPosition.y + 600, 0.6f)
        .SetEase(engine::Ease::InOutBack);
}
