#pragma once
// A hero in the skin screen's carousel: its skeleton in the skin it shows, or its locked
// picture while the player's last level is below the hero's open level.
#include <optional>

#include "foundation/enums/RoleType.h"
#include "map/EnhanceScrollView.h"
#include "map/Skin_Config.h"

class SkinManager;
namespace engine {
class Button;
class Image;
class SkeletonAnimation;
} // namespace engine

class RoleSkinIconItem : public EnhanceItem {
public:
    engine::Ref<engine::SkeletonAnimation> m_NormalAni;
    engine::Ref<engine::Image> lockImg;
    engine::Ref<engine::GameObject> m_NormalPartObj, m_LockPartObj;
    bool isLock = false;
    RoleType curRoleType = RoleType::RoleRed;
    std::optional<RoleSkinInfo> curSkinInfo;
    engine::Ref<SkinManager> m_SkinManager;
    bool m_bCenter = false;
    bool bRefreshUIInfo = true;
    engine::Ref<engine::Button> uButton;

    void Init(RoleType role, std::optional<RoleSkinInfo> skinInfo, SkinManager* skinManager);
    void _initCurUIInfo();
    // Clears the hero's animation and dresses it in a skin (a name the data lacks is logged).
    void RebuildAni(const std::string& skinName);

    void OnStart() override;
    void SetItemDepth(float depthCurveValue, int depthFactor, float itemCount) override;
    void SetSelectState(bool isCenter) override { m_bCenter = isCenter; }
    void UpdateCenterUI() override;
    void CenterAnimOff() override;
    // The try-on operations of a skin carousel (see SkinManager::UpdateBottomInfo).
    void ChangeUiAni();
    void OnTryClick();
    void SetRoleSkinInfo(std::optional<RoleSkinInfo> skinInfo) {
        curSkinInfo = std::move(skinInfo);
    }
};
