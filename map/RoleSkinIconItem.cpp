/*
 * Draws one hero of the carousel and passes its selection on to the SkinManager. Init stores the
 * hero, its skin and the manager, and _initCurUIInfo turns them into the locked or the normal
 * picture, ending in RebuildAni, which resets the skeleton and dresses it. UpdateCenterUI makes
 * the item's skin the current one and has it worn; CenterAnimOff takes the highlighting back. The
 * manager calls _initCurUIInfo again whenever a skin is put on, so drawing here has to be
 * repeatable.
 */
#include "map/RoleSkinIconItem.h"

#include <stdexcept>
#include <string>

#include "engine/Debug.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/enums/EnumInfo.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/pools/PoolMaster.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/Vals.h"
#include "map/SkinManager.h"

void RoleSkinIconItem::Init(RoleType role, std::optional<RoleSkinInfo> skinInfo,
                            SkinManager* skinManager) {
    curRoleType = role;
    curSkinInfo = std::move(skinInfo);
    m_SkinManager = skinManager;
    _initCurUIInfo();
}

void RoleSkinIconItem::_initCurUIInfo() {
    // While OnTryClick holds this flag down the item keeps its look, and isLock keeps its last
    // value too.
    if (!bRefreshUIInfo) return;
    const bool locked = M_GameData::getLastLevel() < SkinManager::RoleOpenLevel(curRoleType);
    isLock = locked;
    if (m_LockPartObj) m_LockPartObj->SetActive(locked);
    if (m_NormalPartObj) m_NormalPartObj->SetActive(!locked);
    const int r = static_cast<int>(curRoleType);
    // An unknown role is logged and gets no skeleton or locked picture; the tint below is skipped
    // as well, because RoleColor returns null for it.
    if (r < 0 || r > 5) {
        engine::Debug::LogError("不存在的RoleType " + std::to_string(r));
    } else {
        if (m_NormalAni) {
            const std::string& data = Vals::Inst()._skillManData.Of(curRoleType);
            if (!data.empty())
                m_NormalAni->skeletonData =
                    engine::SkeletonData::Load("LevelRes/Skeletons/" + data);
        }
        if (lockImg && m_SkinManager)
            lockImg->sprite = m_SkinManager->unlockSprites[static_cast<std::size_t>(r)];
    }
    if (m_NormalPartObj) {
        if (auto* img = m_NormalPartObj->GetComponent<engine::Image>()) {
            if (const char* hex = SkinManager::RoleColor(curRoleType)) {
                // Reads the i-th pair of hex digits after the #: for #f84f5b, part(0) takes f8,
                // which is 248 / 255 or about 0.97.
                const auto part = [hex](int i) {
                    return static_cast<float>(
                               std::stoi(std::string(hex + 1 + 2 * i, 2), nullptr, 16)) /
                           255.0f;
                };
                img->color = {part(0), part(1), part(2), 1};
            }
        }
    }
    RebuildAni(curSkinInfo ? curSkinInfo->m_SkinName : std::string());
}

void RoleSkinIconItem::RebuildAni(const std::string& skinName) {
    if (m_NormalPartObj)
        if (engine::Transform* name = m_NormalPartObj->transform().Find("Name"))
            if (auto* text = name->gameObject().GetComponent<engine::Text>()) text->text = skinName;
    engine::SkeletonAnimation* ani = m_NormalAni.get();
    if (!ani) return;
    // The running animation is dropped and the skeleton set up anew, so a caller that wants an
    // animation must start it after this call.
    ani->ClearState();
    ani->Initialize(true);
    if (!ani->valid() || skinName.empty()) return;
    try {
        ani->skeleton().SetSkin(skinName);
    } catch (const std::invalid_argument& e) {
        engine::Debug::LogError("RoleSkinIconItem " + EnumName(curRoleType) + ": " + e.what());
    }
}

void RoleSkinIconItem::OnStart() {
    if (!uButton) uButton = gameObject().GetComponent<engine::Button>();
    if (!uButton) return;
    engine::Ref<RoleSkinIconItem> self(this);
    uButton->onClick.AddListener([self] {
        RoleSkinIconItem* item = self.get();
        if (item && !item->m_bCenter) item->OnClickEnhanceItem();
    });
}

void RoleSkinIconItem::SetItemDepth(float depthCurveValue, int /*depthFactor*/, float itemCount) {
    // The curve value is scaled to a sibling index and cut to a whole number: 0.5 with 6 items
    // gives 3.
    transform().SetSiblingIndex(static_cast<int>(depthCurveValue * itemCount));
}

void RoleSkinIconItem::UpdateCenterUI() {
    SkinManager* m = m_SkinManager.get();
    if (!m) return;
    // The manager has to know this skin first, since wearing it and the skill icons both read the
    // manager's current hero. isLock is refreshed next, before it decides on voice, effect and
    // stage.
    m->SetCurSkinInfo(curSkinInfo);
    _initCurUIInfo();
    m->OnWearCurRoleSkin(false);
    m->UpdateSkillInfo();
    if (!isLock) {
        m->PlayVoice(curRoleType);
        m->PlayEffect();
    }
    if (m_bCenter && m->m_stage) m->m_stage->SetActive(!isLock);
}

void RoleSkinIconItem::CenterAnimOff() {
    SkinManager* m = m_SkinManager.get();
    if (m && m->m_stage) m->m_stage->SetActive(false);
    if (isLock) return;
    RebuildAni(curSkinInfo ? curSkinInfo->m_SkinName : std::string());
    // The same 0.52 that ChangeSkinAni gives to heroes that are not selected, so both ways of
    // leaving the centre end at one size.
    if (m_NormalAni) engine::Tweens::Scale(m_NormalAni->transform(), 0.52f, 0.2f);
}

void RoleSkinIconItem::ChangeUiAni() {
    engine::Ref<RoleSkinIconItem> self(this);
    Common_Expand::delayCall(
        this,
        [self] {
            RoleSkinIconItem* item = self.get();
            if (!item) return;
            const engine::Vector3 at = item->transform().position() + engine::Vector3{0, 250, 0};
            engine::Transform* fx =
                PoolMaster::GetInstance().SpawnItem(PoolType::fx_pifu_caidai01, at, {});
            if (!fx) return;
            auto* ani = fx->gameObject().GetComponent<engine::SkeletonAnimation>();
            if (!ani) ani = fx->gameObject().GetComponentInChildren<engine::SkeletonAnimation>();
            if (!ani || !ani->valid()) return;
            const engine::SkeletonData& data = *ani->skeletonData;
            if (data.FindAnimation("UI2_UI")) {
                ani->state().SetAnimation(0, "UI2_UI", false);
                // Queued on the same track behind the one-shot, so the loop takes over when that
                // ends.
                if (data.FindAnimation("UI")) ani->state().AddAnimation(0, "UI", true, 0);
            }
        },
        0.02f);
}

void RoleSkinIconItem::OnTryClick() {
    SkinManager* m = m_SkinManager.get();
    if (!m) return;
    m->SetCurSkinInfo(curSkinInfo);
    // The other items redraw; this one keeps the skin it is trying on.
    bRefreshUIInfo = false;
    // This call visits the present item too, so the flag must be down around it and up again
    // afterwards, or later redraws would skip this item.
    m->UpdateOtherItem();
    bRefreshUIInfo = true;
}
