#pragma once
// The skin screen: a carousel of the six heroes, each in the skin it wears, the middle hero's
// skill icons, and a grid of its skins. Owned or free skins are worn with a tap; others are
// tried on and bought with gold (or the coin shop opens when the gold is short).
#include <array>
#include <optional>
#include <vector>

#include "engine/Object.h"
#include "engine/Render.h"
#include "foundation/enums/RoleType.h"
#include "map/Skin_Config.h"

class EnhanceScrollView;
class RoleSkinIconItem;
namespace engine {
class Image;
class ParticleSystem;
class RectTransform;
class SkeletonAnimation;
class Template;
class Text;
} // namespace engine

class SkinManager : public engine::Component {
public:
    enum class TabType { Role = 0 };
    static constexpr const char* kTemplate = "LevelRes/UI/SkinSystem";
    static constexpr const char* kCarouselData = "LevelRes/SkinCarousel";
    static void RegisterTemplate();
    static SkinManager* Open();

    engine::Ref<engine::GameObject> topScaler, m_Scaler, m_BtnArrowLeft, m_BtnArrowRight, m_RoleUI;
    engine::Ref<engine::Text> m_TipText;
    const engine::Template* m_RoleIconItem = nullptr;
    const engine::Template* roleSkinObj = nullptr;
    const engine::Template* m_ShopGo = nullptr;
    engine::Ref<engine::GameObject> m_RoleContentTran;
    engine::Ref<engine::SkeletonAnimation> m_RoleSkeletonAni;
    engine::Ref<engine::GameObject> m_ButtomRole;
    engine::Ref<engine::Image> m_Arrow, m_OrignSpr, m_FinalSpr;
    engine::Ref<engine::GameObject> skinContent;
    std::array<engine::SpriteRef, 6> unlockSprites{};
    std::array<engine::SpriteRef, 2> itemBg{};
    std::array<engine::SpriteRef, 12> m_IconList{};
    engine::Ref<engine::GameObject> m_BuyButton;
    engine::Ref<engine::Text> m_BuyText, BuyText;
    engine::Ref<engine::GameObject> m_Frame;
    engine::Ref<EnhanceScrollView> m_ScrollView;
    engine::Ref<engine::GameObject> m_stage;
    engine::Ref<engine::Image> m_WenHao;
    engine::Ref<engine::ParticleSystem> pifuEffect;

    engine::Ref<engine::RectTransform> m_kScrollViewRectTrans;
    bool bFirstInUI = true;
    TabType curTabType = TabType::Role;
    SkinRarity curSelectSkinRarity = SkinRarity::All;
    std::vector<engine::Ref<RoleSkinIconItem>> alreadyGernerateRoleSkinItemList;
    std::vector<std::pair<RoleType, engine::Ref<RoleSkinIconItem>>> roleTypeDic;
    RoleType m_curRoleType = RoleType::Null;
    std::optional<RoleSkinInfo> m_CurRoleInfo;
    std::optional<RoleSkinInfo> tempClickInfo;
    int validItemCount = 0;

    void Awake() override;
    void Start() override;

    void OnArrowLeftClick();
    void OnArrowRightClick();
    void OnBuyButtonClick();
    void CloseButtonClick();

    void SetCurSkinInfo(const std::optional<RoleSkinInfo>& info);
    void SetRoleSkinIconItemInfo();
    void OnWearCurRoleSkin(bool isNewBuy);
    void SetRoleSkin();
    void UpdateSkillInfo();
    void UpdateOtherItem();
    void UpdateSkillTips();
    void ChangeSkinAni(const std::string& name);
    void PlayVoice(RoleType role);
    void PlayEffect();
    void ChangeBuyButtonState(bool bShow, const std::optional<RoleSkinInfo>& clickInfo);
    // Kept for a carousel of the selected hero's skins in place of the heroes; the screen
    // itself never switches to it.
    void UpdateBottomInfo();
    void TryAni(const std::string& trySkinName);

    RoleSkinIconItem* ItemOf(RoleType role) const;
    // The hero's open level, from the catalogue (0 when the catalogue lacks the hero).
    static int RoleOpenLevel(RoleType role);
    static const char* RoleColor(RoleType role);

private:
    void InitRoleUI();
    void DeleteRoleSkin();
    void InitRoleSkin();
    void ShowLockHint(bool show);
};
