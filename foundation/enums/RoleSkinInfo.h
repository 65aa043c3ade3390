#pragma once
// One character skin of the skin catalogue (map/Skin_Config.h): the skin screen and the map
// show it, the skin sale's pop-up sells it.

#include <string>

#include "engine/Render.h"
#include "foundation/enums/RoleType.h"

enum class SkinBuyType : int { GoldBuy = 0, IPABuy = 1 };

struct RoleSkinInfo {
    RoleType m_RoleType = RoleType::Null;
    std::string m_SkinName;
    int m_SkinBornTime = 0;
    SkinBuyType m_kSkinBuyType = SkinBuyType::GoldBuy;
    std::string m_IPAProductID;
    int m_SalePrice = 0;
    engine::SpriteRef m_NormalImg, m_GreylImg, m_LockImg;
};
