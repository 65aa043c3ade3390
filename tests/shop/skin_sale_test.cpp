// The summer skin sale: paging through the colours, buying one colour's skin at the store's
// answer (the colour that was bought, whatever is shown then) and the week that closes it.
#include <string>

#include "support/PlatformSeen.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/text/LanguageManager.h"
#include "foundation/enums/M_Tool_Type.h"
#include "map/SkinCatalogue.h"
#include "map/Skin_Config.h"
#include "shop/Popup_SkinSale.h"
#include "support/OfferFixture.h"

namespace {

// Paging, purchase and closing of the sale, each driven through the pop-up's own click methods and
// read back from its public fields and the saved game data. Every test starts with a freshly reset
// configuration at level 70. The pointer `sale` stays null until OpenSale has run, so that call
// comes first in a test.
class SkinSale : public OfferTest {
protected:
    Popup_SkinSale* sale = nullptr;
    void SetUp() override {
        OfferTest::SetUp();
        SkinCatalogue::Register();
        Skin_Config::ResetForTests();
        M_GameData::setLastLevel(70);
    }
    void OpenSale() {
        sale = Popup_SkinSale::Open();
        Frames(2);
        ASSERT_NE(sale, nullptr);
        ASSERT_EQ(sale->m_kCurRoleSkinInfoList.size(), 6u) << "one record per colour";
    }
    // Call it after OpenSale, since it dereferences `sale`. The current colour is marked by
    // hanging the marker under that colour's dot, so the parent tells which dot is selected.
    engine::Transform* DotParent() const { return sale->m_SelectDots->transform().parent(); }
};

TEST_F(SkinSale, PagingWrapsAndTheDotFollows) {
    OpenSale();
    EXPECT_EQ(sale->curRoleType, RoleType::RoleRed);
    EXPECT_EQ(sale->m_RoleSkeletonAni->skeleton().skinName(), "summer");
    EXPECT_EQ(sale->m_RoleSkeletonAni->state().GetCurrent(0)->animationName(), "XH2");
    struct Step {
        bool right;
        int index;
        RoleType role;
    };
    // The rows build on each other from the opening index 0: left wraps to 5, right wraps back to
    // 0, and so on. Moving or removing a row changes what the later ones must expect.
    const Step steps[] = {{false, 5, RoleType::RoleViolet}, {true, 0, RoleType::RoleRed},
                          {true, 1, RoleType::RoleGreen},   {false, 0, RoleType::RoleRed},
                          {false, 5, RoleType::RoleViolet}, {true, 0, RoleType::RoleRed}};
    for (const Step& s : steps) {
        s.right ? sale->ClickRightArrowBtn() : sale->ClickLeftArrowBtn();
        EXPECT_EQ(sale->m_kCurSkinIndex, s.index);
        EXPECT_EQ(sale->curRoleType, s.role);
        EXPECT_EQ(DotParent(), &sale->m_Dots[static_cast<std::size_t>(s.index)]->transform());
        EXPECT_EQ(sale->m_RoleSkeletonAni->skeletonData->name, Popup_SkinSale::SkeletonOf(s.role));
        EXPECT_EQ(sale->m_RoleSkeletonAni->skeleton().skinName(), "summer");
    }
    EXPECT_EQ(Popup_SkinSale::SkeletonOf(RoleType::Null),
              Popup_SkinSale::SkeletonOf(RoleType::RoleRed));
}

TEST_F(SkinSale, BuyingOneColourLeavesTheOthersForSale) {
    OpenSale();
    sale->ClickRightArrowBtn();
    sale->ClickRightArrowBtn(); // yellow
    // Read before the purchase, so that the check below is on the gain of one and not on a fixed
    // starting stock.
    const int hammers = M_GameData::getToolCount(M_Tool_Type::Hammer);
    sale->ClickBuyBtn();
    EXPECT_TRUE(Called("iapBuy", {"com.fizzlepop.free.skinsummeryellow.hw", "MainScene"}));
    EXPECT_TRUE(Called("umengEvent_Count", {"TryBuySkinPack"}));
    EXPECT_TRUE(Called("GAEvent", {"TryBuySkinPack_RoleYellow_summer"}));
    sale->ClickLeftArrowBtn(); // paged on before the answer
    // The purchase was begun at index 2 and the pop-up now shows index 1. A grant that followed
    // the shown index would give green, and fail both the yellow check and the loop.
    ASSERT_TRUE(PlatformSeen::AnswerPurchase(true));
    EXPECT_TRUE(M_GameData::GetPlayerOwnSkin(RoleType::RoleYellow, "summer"));
    for (RoleType r : {RoleType::RoleRed, RoleType::RoleGreen, RoleType::RoleBlue,
                       RoleType::RoleOrange, RoleType::RoleViolet})
        EXPECT_FALSE(M_GameData::GetPlayerOwnSkin(r, "summer")) << static_cast<int>(r);
    EXPECT_EQ(M_GameData::getToolCount(M_Tool_Type::Hammer), hammers + 1);
    const auto lines = ClaimLines();
    // An ASSERT, because lines[3] is read next and must exist.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3].type, RewardClaimItemType::RoleSkin);
    EXPECT_EQ(lines[3].id, 7);
    EXPECT_EQ(lines[3].param, sale->m_kCurRoleSkinInfoList[2].m_NormalImg);
    // Green is shown: still for sale; yellow shows the owned mark.
    EXPECT_TRUE(sale->BuyButtonObj->activeSelf());
    EXPECT_FALSE(sale->m_AlreadyBuyFlagObj->activeSelf());
    // Back from index 1 to 2, the colour just bought, so the buttons must be worked out anew for
    // each page.
    sale->ClickRightArrowBtn();
    EXPECT_FALSE(sale->BuyButtonObj->activeSelf());
    EXPECT_TRUE(sale->m_AlreadyBuyFlagObj->activeSelf());
    Seconds(6);
    EXPECT_TRUE(Exists<Popup_SkinSale>()) << "the sale stays open after the claim";
}

TEST_F(SkinSale, TheSaleWeekClosesAnOpenPopUp) {
    EXPECT_TRUE(M_GameData::CanShowSkinSale_Summer());
    // 7 * 24 * 3600 = 604800, the whole week. It is checked ahead of OpenSale, whose frames move
    // the clock on.
    EXPECT_EQ(M_GameData::GetSkinSaleLeftTimeInSeconds_Summer(), 604800);
    OpenSale();
    EXPECT_EQ(sale->time->text, "7 " + LanguageManager::GetGameText(LanguageText::Time_Days));
    engine::Clock::Advance(604800 - 5); // the clock also runs with the frames
    Seconds(1.1f);
    // Five seconds less the two opening frames and 1.1 s leave about 3.87 s, which reads as 4 or 3
    // depending on rounding, so both are accepted.
    EXPECT_TRUE(sale->time->text == "00:04" || sale->time->text == "00:03") << sale->time->text;
    // About 1.87 s are left after this, so the pop-up must still be there.
    Seconds(2);
    EXPECT_TRUE(Exists<Popup_SkinSale>());
    Seconds(4); // the week ends, and the pop-up moves out
    EXPECT_FALSE(Exists<Popup_SkinSale>());
    EXPECT_FALSE(M_GameData::CanShowSkinSale_Summer());
}

} // namespace
