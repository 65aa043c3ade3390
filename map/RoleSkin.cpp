/*
 * Handles one skin cell: InitSkin settles whether the skin is owned, and a tap either wears it or
 * previews it with the buy button. The frame and the buy button belong to the manager and are
 * shared, so a tap moves them into the tapped cell.
 */
#include "map/RoleSkin.h"

#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"
#include "map/SkinManager.h"

void RoleSkin::InitSkin(SkinManager* manager, RoleType role, const RoleSkinInfo& info) {
    m_skinMgr = manager;
    m_curRoleType = role;
    m_CurRoleInfo = info;
    // A price of 0 counts as owned even without a saved record; the record is written when the
    // skin is first worn.
    hasSkin = M_GameData::GetPlayerOwnSkin(role, info.m_SkinName) || info.m_SalePrice == 0;
    // Entry 0 is the background for a locked skin and entry 1 for an owned one.
    if (skinBg && manager) skinBg->sprite = manager->itemBg[hasSkin ? 1 : 0];
    if (lockObj) lockObj->SetActive(!hasSkin);
    if (skinImg) skinImg->sprite = info.m_NormalImg;
}

void RoleSkin::OnWearSkinButtonClick() {
    if (LevelSounds* s = LevelSounds::Instance())
        s->PlayAudio(M_Functions::M_AudioName::UI_PushButton);
    SkinManager* m = m_skinMgr.get();
    if (!m) return;
    const std::string& name = m_CurRoleInfo.m_SkinName;
    auto putOnThis = [this](engine::GameObject* go) {
        if (!go) return;
        go->transform().SetParent(&transform(), false);
        go->transform().localPosition = {0, 0, 0};
    };
    if (hasSkin) {
        m->SetCurSkinInfo(m_CurRoleInfo);
        m->SetRoleSkinIconItemInfo();
        putOnThis(m->m_Frame.get());
        if (m->m_Frame) m->m_Frame->SetActive(true);
        if (m->m_BuyButton) m->m_BuyButton->SetActive(false);
        M_GameData::SetPlayerWearSkinName(m_curRoleType, name);
        M_GameData::SetPlayerOwnSkin(m_curRoleType, name);
        m->ChangeSkinAni(name);
    } else if (M_GameData::getLastLevel() >= SkinManager::RoleOpenLevel(m_curRoleType)) {
        // Previews the skin without saving anything. Below the role's opening level a tap only
        // makes its sound.
        m->SetCurSkinInfo(m_CurRoleInfo);
        putOnThis(m->m_Frame.get());
        if (m->m_Frame) m->m_Frame->SetActive(true);
        putOnThis(m->m_BuyButton.get());
        m->ChangeBuyButtonState(true, m_CurRoleInfo);
        if (m->m_BuyButton) m->m_BuyButton->SetActive(true);
        m->ChangeSkinAni(name);
    }
}
