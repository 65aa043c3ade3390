#pragma once
// One skin in the skin screen's grid: worn with a tap when owned or free, else tried on in the
// carousel and offered for gold.
#include <optional>

#include "engine/Object.h"
#include "foundation/enums/RoleType.h"
#include "map/Skin_Config.h"

class SkinManager;
namespace engine {
class Image;
} // namespace engine

class RoleSkin : public engine::Component {
public:
    engine::Ref<engine::Image> skinBg, skinImg;
    engine::Ref<engine::GameObject> lockObj;
    bool hasSkin = false;
    RoleType m_curRoleType = RoleType::Null;
    RoleSkinInfo m_CurRoleInfo;
    engine::Ref<SkinManager> m_skinMgr;

    void InitSkin(SkinManager* manager, RoleType role, const RoleSkinInfo& info);
    void OnWearSkinButtonClick();
};
