#pragma once
// The summer skin sale's pop-up: one skin sold for real money, one store product per character
// colour. The arrows page through the colours (wrapping round, the page dot following); the
// shown colour is bought, or shows its owned mark. A purchase grants three boosters and the
// skin at the store's answer, for the colour that was bought even if the player paged on
// meanwhile. It counts down the sale's week and closes when it ends.
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "foundation/enums/RoleType.h"
#include "foundation/enums/RoleSkinInfo.h"

namespace engine {
class SkeletonGraphic;
class Text;
} // namespace engine

class Popup_SkinSale : public engine::Component {
public:
    static constexpr const char* kTemplate = "LevelRes/UI/Popup_SkinSale";
    static constexpr const char* kOldPriceProduct = "com.fizzlepop.free.itempack3";
    static void RegisterTemplate();
    static Popup_SkinSale* Open();

    // Template.
    std::string m_kSkinName = "summer";
    engine::Ref<engine::Text> time, priceOld, priceNew, btnPrice;
    engine::Ref<engine::GameObject> m_transform, m_AlreadyBuyFlagObj, BuyButtonObj, m_SelectDots;
    engine::Ref<engine::SkeletonGraphic> m_RoleSkeletonAni;
    std::vector<engine::Ref<engine::GameObject>> m_Dots;

    // Run time.
    RoleType curRoleType = RoleType::RoleRed;
    std::vector<RoleSkinInfo> m_kCurRoleSkinInfoList;
    int m_kCurSkinIndex = 0;
    bool purchasePending = false;

    // The skeleton of a character colour (its data path's name); RoleRed for an unknown one.
    static std::string SkeletonOf(RoleType role);

    void Start() override;
    void ClickLeftArrowBtn();
    void ClickRightArrowBtn();
    void ClickBuyBtn();
    void ClickCloseBtn();
    engine::Routine TimerCount();

    static void GrantPurchase(engine::Ref<Popup_SkinSale> popup, const RoleSkinInfo& bought);

private:
    void ShowRole();
    void RefreshBuyState();
    void Page(int step);
    static void SpawnSwitchEffect();
};
