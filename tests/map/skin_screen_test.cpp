// The skin screen over a saved state: the carousel's opening and turns, the grid's skins, wearing,
// trying on and buying with gold, the lock hint, and an offer bought while the carousel turns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/Vals.h"
#include "map/EnhanceScrollView.h"
#include "map/RoleSkin.h"
#include "map/RoleSkinIconItem.h"
#include "map/SkinManager.h"
#include "map/Skin_Config.h"
#include "shop/ShopManager.h"
#include "support/Frames.h"

using testkit::Frames;

namespace {

// Part of the config's resource path, "LevelRes/skinscreentest_Skin_Config". The registered
// template and the InstFor call must use the same channel.
constexpr const char* kChannel = "skinscreentest";

// Builds one skin entry for the config. A price of 0 makes it a free skin.
RoleSkinInfo Skin(const std::string& name, int price) {
    RoleSkinInfo s;
    s.m_SkinName = name;
    s.m_SalePrice = price;
    s.m_NormalImg = engine::Sprite::Create("Skin " + name, {200, 200});
    return s;
}

// Runs the skin screen without a map scene. Each test adjusts the saved state, opens the screen,
// presses its buttons through their handlers, then compares the screen's fields with what
// M_GameData has saved.
class SkinScreen : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::Debug::SetEnabled(false);
        // Preferences kept in memory give each test an empty save and leave nothing on disk.
        engine::Prefs::OpenInMemory();
        M_GameData::ResetRuntimeValues();
        Vals::ClearCache();
        engine::Clock::Set(engine::Clock::FromDate(2026, 3, 10, 12, 0, 0));
        // Six heroes opening at levels 1, 10, ... 50; each has the free "pf" and a gold skin
        // "candy<r>" among its normal skins, a rare and a super skin.
        engine::Resources::RegisterTemplate(
            std::string("LevelRes/") + kChannel + "_Skin_Config", [](engine::GameObject& root) {
                auto& c = root.AddComponent<Skin_Config>();
                for (int r = 0; r < 6; ++r) {
                    RoleSkins g;
                    // Relies on RoleType running from 0 in the order red, green, yellow, blue, so
                    // r is both the hero's number and its place in the group list.
                    g.m_RoleType = static_cast<RoleType>(r);
                    // Hero 0 needs its own case because 10 * 0 would give level 0. With last level
                    // 25, heroes 0 to 2 (levels 1, 10, 20) are open and hero 3 (level 30) is the
                    // first locked one.
                    g.m_RoleOpenLevel = r == 0 ? 1 : 10 * r;
                    // The hero's number in the name shows whose skins a grid lists: "candy2" can
                    // only be yellow's, while "pf" is the same for all six.
                    g.m_NormalSkinList = {Skin("pf", 0), Skin("candy" + std::to_string(r), 500)};
                    g.m_RareSkinList = {Skin("rare" + std::to_string(r), 3000)};
                    g.m_SuperSkinList = {Skin("super" + std::to_string(r), 8000)};
                    c.m_RoleSkinsGroup.push_back(std::move(g));
                }
            });
        // The config instance is cached, so an earlier one is dropped before InstFor builds a new
        // one from the template registered above.
        Skin_Config::ResetForTests();
        ASSERT_NE(Skin_Config::InstFor(kChannel), nullptr);
        // The saved state: last level 25 (red, green and yellow open), 500 gold.
        engine::Prefs::SetInt("Dazev3_LastLevel", 25);
        // Exactly the price of one candy skin: a purchase leaves 0, and one coin less is too
        // little.
        M_GameData::SetPlayerGold(500);
    }
    void TearDown() override {
        // The cached config would outlive the engine objects it was built from, so it is dropped
        // before the engine resets.
        Skin_Config::ResetForTests();
        engine::Engine::Reset();
    }
    static SkinManager* Open() {
        SkinManager* m = SkinManager::Open();
        // At 60 frames a second this is 1.25 s, just over the 1.2 s that the arrows need.
        Frames(75); // the arrows show within 1.2 s
        return m;
    }
    // Collects the skins in child order, skipping children without a RoleSkin. SetRoleSkin changes
    // the grid, so fetch the list again after it instead of keeping the pointers.
    static std::vector<RoleSkin*> Grid(SkinManager* m) {
        std::vector<RoleSkin*> out;
        engine::Transform& c = m->skinContent->transform();
        for (int i = 0; i < c.childCount(); ++i)
            if (auto* s = c.GetChild(i)->gameObject().GetComponent<RoleSkin>()) out.push_back(s);
        return out;
    }
    static std::vector<std::string> GridNames(SkinManager* m) {
        std::vector<std::string> names;
        for (RoleSkin* s : Grid(m))
            names.push_back(s->m_CurRoleInfo.m_SkinName);
        return names;
    }
    // Gives null for a name the grid does not list. The callers use the result unchecked, so they
    // must ask for a listed skin.
    static RoleSkin* GridSkin(SkinManager* m, const std::string& name) {
        for (RoleSkin* s : Grid(m))
            if (s->m_CurRoleInfo.m_SkinName == name) return s;
        return nullptr;
    }
    // Waits for the turn to finish before returning. A test that has to act during a turn calls
    // the arrow handler itself.
    static void Turn(SkinManager* m, bool right) {
        right ? m->OnArrowRightClick() : m->OnArrowLeftClick();
        Frames(30);
    }
};

TEST_F(SkinScreen, OpensOnTheMiddleHeroInItsWornSkin) {
    SkinManager* m = Open();
    ASSERT_EQ(m->alreadyGernerateRoleSkinItemList.size(), 6u);
    // Six heroes have no exact middle; the screen settles on index 2, the third.
    EXPECT_EQ(m->m_ScrollView->curCenterItem.get(), m->ItemOf(RoleType::RoleYellow));
    EXPECT_EQ(m->m_curRoleType, RoleType::RoleYellow);
    ASSERT_TRUE(m->m_CurRoleInfo.has_value());
    // No worn skin was saved, so the hero falls back to the free "pf".
    EXPECT_EQ(m->m_CurRoleInfo->m_SkinName, "pf");
    EXPECT_TRUE(m->skinContent->activeSelf());
    EXPECT_TRUE(m->m_BtnArrowLeft->activeSelf());
    EXPECT_TRUE(m->m_BtnArrowRight->activeSelf());
    EXPECT_TRUE(m->m_stage->activeSelf());
    EXPECT_FLOAT_EQ(m->topScaler->transform().localScale.x, 1.0f);
    // Heroes opening above the last level are locked.
    EXPECT_FALSE(m->ItemOf(RoleType::RoleYellow)->isLock);
    // Blue opens at 30, above the last level 25, while yellow opens at 20 and is free to use.
    EXPECT_TRUE(m->ItemOf(RoleType::RoleBlue)->isLock);
    EXPECT_TRUE(m->ItemOf(RoleType::RoleBlue)->m_LockPartObj->activeSelf());
}

TEST_F(SkinScreen, GridListsNormalSkinsAndOwnedRareOnes) {
    SkinManager* m = Open();
    EXPECT_EQ(GridNames(m), (std::vector<std::string>{"pf", "candy2"}));
    // Saving the ownership does not change the open grid; the SetRoleSkin call below rebuilds it.
    M_GameData::SetPlayerOwnSkin(RoleType::RoleYellow, "rare2");
    M_GameData::SetPlayerOwnSkin(RoleType::RoleYellow, "super2");
    m->SetRoleSkin();
    // The owned rare skin comes after the normal ones. The super skin is owned as well but is
    // still left out.
    EXPECT_EQ(GridNames(m), (std::vector<std::string>{"pf", "candy2", "rare2"}));
    // A free skin shows owned; an unowned one shows its lock.
    EXPECT_TRUE(GridSkin(m, "pf")->hasSkin);
    EXPECT_EQ(GridSkin(m, "pf")->skinBg->sprite, m->itemBg[1]);
    EXPECT_FALSE(GridSkin(m, "candy2")->hasSkin);
    EXPECT_TRUE(GridSkin(m, "candy2")->lockObj->activeSelf());
}

TEST_F(SkinScreen, TurnTryOnAndBuyWithExactlyThePrice) {
    SkinManager* m = Open();
    // Two steps to the left: yellow (2), green (1), red (0).
    Turn(m, false);
    Turn(m, false);
    ASSERT_EQ(m->m_curRoleType, RoleType::RoleRed);
    EXPECT_EQ(m->m_ScrollView->curCenterItem.get(), m->ItemOf(RoleType::RoleRed));
    EXPECT_EQ(GridNames(m), (std::vector<std::string>{"pf", "candy0"}));
    // Tapping an unowned skin only previews it: the price appears on the buy button, while the
    // saved worn skin stays "pf".
    GridSkin(m, "candy0")->OnWearSkinButtonClick(); // tried on, offered
    EXPECT_TRUE(m->m_BuyButton->activeSelf());
    EXPECT_EQ(m->m_BuyText->text, "500");
    EXPECT_EQ(M_GameData::GetPlayerWearSkinName(RoleType::RoleRed), "pf");
    // 500 gold against a price of 500: equal is enough, and 0 remains. Buying also wears the skin
    // and clears the pending offer.
    m->OnBuyButtonClick();
    EXPECT_EQ(M_GameData::GetPlayerGold(), 0);
    EXPECT_TRUE(M_GameData::GetPlayerOwnSkin(RoleType::RoleRed, "candy0"));
    EXPECT_EQ(M_GameData::GetPlayerWearSkinName(RoleType::RoleRed), "candy0");
    EXPECT_FALSE(m->tempClickInfo.has_value());
    // Away and back: still worn.
    Turn(m, true);
    EXPECT_EQ(m->m_curRoleType, RoleType::RoleGreen);
    Turn(m, false);
    EXPECT_EQ(m->m_curRoleType, RoleType::RoleRed);
    EXPECT_EQ(M_GameData::GetPlayerWearSkinName(RoleType::RoleRed), "candy0");
    // The carousel item keeps its own copy of the skin to show, so it has to agree with the saved
    // one after the turns.
    ASSERT_TRUE(m->ItemOf(RoleType::RoleRed)->curSkinInfo.has_value());
    EXPECT_EQ(m->ItemOf(RoleType::RoleRed)->curSkinInfo->m_SkinName, "candy0");
    // The free skin: worn with a tap and saved owned.
    GridSkin(m, "pf")->OnWearSkinButtonClick();
    // The gold is at 0 by now, yet the free skin is worn at once, without passing through the buy
    // button.
    EXPECT_EQ(M_GameData::GetPlayerWearSkinName(RoleType::RoleRed), "pf");
    EXPECT_TRUE(M_GameData::GetPlayerOwnSkin(RoleType::RoleRed, "pf"));
    EXPECT_TRUE(m->m_Frame->activeSelf());
    EXPECT_FALSE(m->m_BuyButton->activeSelf());
}

TEST_F(SkinScreen, ShortOfGoldOpensTheShop) {
    // One coin below the price of 500, so the purchase must change neither gold nor ownership.
    M_GameData::SetPlayerGold(499);
    SkinManager* m = Open();
    GridSkin(m, "candy2")->OnWearSkinButtonClick();
    m->OnBuyButtonClick();
    EXPECT_EQ(M_GameData::GetPlayerGold(), 499);
    EXPECT_FALSE(M_GameData::GetPlayerOwnSkin(RoleType::RoleYellow, "candy2"));
    EXPECT_NE(engine::GameObject::FindObjectOfType<ShopManager>(), nullptr);
    EXPECT_TRUE(m->tempClickInfo.has_value()) << "the offer stays";
}

TEST_F(SkinScreen, AnOfferBoughtDuringATurnGoesToItsHero) {
    SkinManager* m = Open();
    GridSkin(m, "candy2")->OnWearSkinButtonClick();
    // No frames are run after this call, so the purchase below happens while the carousel is still
    // moving and m_curRoleType already names blue.
    m->OnArrowRightClick(); // the selection steps to the blue hero at once
    EXPECT_EQ(m->m_curRoleType, RoleType::RoleBlue);
    m->OnBuyButtonClick();
    EXPECT_TRUE(M_GameData::GetPlayerOwnSkin(RoleType::RoleYellow, "candy2"));
    // The offer has to remember the hero it was made for. A purchase that used the current
    // selection would give yellow's skin to blue.
    EXPECT_FALSE(M_GameData::GetPlayerOwnSkin(RoleType::RoleBlue, "candy2"));
    EXPECT_EQ(M_GameData::GetPlayerGold(), 0);
    Frames(30);
    EXPECT_EQ(m->m_curRoleType, RoleType::RoleBlue);
    // Finishing the turn must not bring back an offer that has already been bought.
    EXPECT_FALSE(m->tempClickInfo.has_value());
    EXPECT_FALSE(m->m_BuyButton->activeSelf());
}

TEST_F(SkinScreen, LockedHeroShowsTheHintInItsColour) {
    // At last level 1 only red is open. The screen still opens on yellow, so one turn to the left
    // reaches green.
    engine::Prefs::SetInt("Dazev3_LastLevel", 1);
    SkinManager* m = Open();
    Turn(m, false); // green, opening at 10
    EXPECT_EQ(m->m_curRoleType, RoleType::RoleGreen);
    EXPECT_TRUE(Grid(m).empty());
    // The hint is switched on and off through the parent of m_WenHao, so that is the object to
    // check.
    EXPECT_TRUE(m->m_WenHao->transform().parent()->gameObject().activeSelf());
    EXPECT_FALSE(m->m_stage->activeSelf());
    const engine::Color green = m->m_WenHao->color;
    // Colours are bytes over 255: 0x6c is 108, about 0.4235. The tolerance is far smaller than one
    // byte step (about 0.0039), so a colour off by one would fail.
    EXPECT_NEAR(green.r, 0x6c / 255.0f, 1e-4f);
    EXPECT_NEAR(green.g, 0xea / 255.0f, 1e-4f);
    Turn(m, false); // red is open: its arrow takes the red colour
    EXPECT_EQ(m->m_curRoleType, RoleType::RoleRed);
    EXPECT_NEAR(m->m_Arrow->color.r, 0xf8 / 255.0f, 1e-4f);
    EXPECT_NEAR(m->m_Arrow->color.g, 0x4f / 255.0f, 1e-4f);
    EXPECT_NEAR(m->m_Arrow->color.b, 0x5b / 255.0f, 1e-4f);
    // The red hero's lock hint takes the same colour.
    Skin_Config::Inst()->m_RoleSkinsGroup[0].m_RoleOpenLevel = 5;
    // Raising red's opening level to 5 locks it while the screen is open. The carousel items are
    // refreshed first, then SetRoleSkin redraws the selected hero with its hint.
    m->UpdateOtherItem();
    m->SetRoleSkin();
    EXPECT_NEAR(m->m_WenHao->color.r, 0xf8 / 255.0f, 1e-4f);
    EXPECT_NEAR(m->m_WenHao->color.b, 0x5b / 255.0f, 1e-4f);
    // Puts the shared config back to the level it was built with.
    Skin_Config::Inst()->m_RoleSkinsGroup[0].m_RoleOpenLevel = 1;
}

} // namespace
