// The top bar on the map after an offer's purchase: the bought pack's or piggy bank's button
// goes half a second later; a watched free-coins video restarts the button's countdown. Each
// redraw the shop and the test tools ask of the bar reaches it through their signals.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "activities/ZQ_TaskManager.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "map/HeadInMap.h"
#include "shop/GetGoldenPig.h"
#include "shop/Popup_Novice.h"
#include "shop/ShopSignals.h"
#include "support/Frames.h"
#include "ui/UiSignals.h"

using testkit::Frames;

namespace {

// Checks that purchases and shop signals change a top bar they hold no direct pointer to. SetUp
// loads an empty map scene and builds one bar in it, with the novice pack and the piggy bank both
// on show. The tests then call the purchase grants or invoke signals and read the result from the
// bar's objects; queries such as the heart's position come back through reference arguments. The
// second test is one long sequence whose later steps reuse the bar reference and the found flag,
// and it ends by destroying the bar.
class TopBarAfterPurchase : public ::testing::Test {
protected:
    HeadInMap* head = nullptr;
    void SetUp() override {
        engine::Engine::Reset();
        engine::Debug::SetEnabled(false);
        engine::Prefs::OpenInMemory();
        M_GameData::ResetRuntimeValues();
        Vals::ClearCache();
        engine::Random::InitState(2);
        engine::Clock::Set(engine::Clock::FromDate(2026, 3, 10, 12, 0, 0));
        Vals::Inst()._goldenPigLevel = 20;
        Vals::Inst().goldenPigTotalAmount = 1000;
        // Level 40 is past the levels of both the piggy bank and the novice pack, and the
        // new-player value of 1 selects the novice pack.
        engine::Prefs::SetInt(M_Functions::LastLevel, 40);
        engine::Prefs::SetInt("IsNewPlayerForNovice", 1);
        M_GameData::SetGoldenPigCoinNum(600);
        engine::SceneManager::Register(1, "MapSence", [] {});
        // The bar is created after the load, so it stands in the scene that is current when the
        // signals arrive.
        engine::SceneManager::LoadScene("MapSence");
        engine::GameObject& root = engine::GameObject::Create("UIHead");
        HeadInMap::Build(root);
        head = root.GetComponent<HeadInMap>();
        Frames(1);
    }
    void TearDown() override {
        Vals::ClearCache();
        engine::Engine::Reset();
    }
};

TEST_F(TopBarAfterPurchase, TheBoughtOffersButtonsGo) {
    ASSERT_TRUE(head->noviceButton->activeSelf());
    // The slot is looked up before the purchase because the pig that leads to it is gone by the
    // end.
    engine::GameObject& slot = head->_goldPig->transform().parent()->gameObject();
    ASSERT_TRUE(slot.activeSelf());
    Popup_Novice::GrantPurchase({});
    // Both grants come in the same frame, so the two half-second waits run side by side and one
    // pair of checks covers both buttons.
    GetGoldenPig::GrantPurchase({});
    Frames(24); // 0.4 s
    EXPECT_TRUE(head->noviceButton->activeSelf());
    EXPECT_TRUE(slot.activeSelf());
    Frames(42); // 1.1 s
    EXPECT_FALSE(head->noviceButton->activeSelf());
    EXPECT_FALSE(slot.activeSelf());
    // The slot is only switched off, while the pig inside it is destroyed and the bar's reference
    // to it goes empty.
    EXPECT_FALSE(head->_goldPig);
}

TEST_F(TopBarAfterPurchase, WhatTheShopAndTheTestToolsTellTheBarReachesIt) {
    engine::Ref<HeadInMap> bar;
    // The caller passes an empty reference and the listening bar fills it in.
    ShopSignals::topBarWanted().Invoke(bar);
    EXPECT_EQ(bar.get(), head);

    // Each way the saved gold gets redrawn.
    const std::function<void()> redraws[] = {
        [] { ShopSignals::goldChanged().Invoke(0.0f); },
        [&bar] { ShopSignals::shopGoldChanged().Invoke(bar); },
        [] { UiSignals::goldChanged().Invoke(); },
    };
    int gold = 700;
    for (const auto& redraw : redraws) {
        // Each round saves a new amount, 701, 702 and then 703, so a redraw that did nothing would
        // still show the previous number and fail.
        M_GameData::SetPlayerGold(++gold);
        redraw();
        EXPECT_EQ(head->m_Gold->text, std::to_string(gold));
    }
    // A delayed redraw waits.
    M_GameData::SetPlayerGold(800);
    // The text keeps 703 during the half-second delay, which is 30 frames; 40 frames go past it.
    ShopSignals::goldChanged().Invoke(0.5f);
    EXPECT_EQ(head->m_Gold->text, std::to_string(gold));
    Frames(40);
    EXPECT_EQ(head->m_Gold->text, "800");

    // The gold area is hidden by hand so that the signal has something to bring back.
    head->_goldTrans->SetActive(false);
    ShopSignals::shopGone().Invoke(bar);
    EXPECT_TRUE(head->_goldTrans->activeSelf());

    engine::Vector3 at;
    bool found = false;
    ShopSignals::heartWanted().Invoke(at, found);
    EXPECT_TRUE(found);
    EXPECT_EQ(at, head->GetHeartPos());

    engine::GameObject& point = engine::GameObject::Create("Point");
    point.transform().SetPosition(engine::Vector3{12, 34, 0});
    // The list is indexed by item type, so its single entry serves type 0. The landing point is
    // overwritten with 12, 34, while the label keeps what the caller passed in.
    head->_flyAddItemPosTrans = {&point.transform()};
    engine::Vector3 land{0, 820, 0}, label{120, 820, 0};
    ShopSignals::flyTargetsWanted().Invoke(static_cast<ZQ_FlyItemType>(0), land, label);
    EXPECT_EQ(land, (engine::Vector3{12, 34, 0}));
    EXPECT_EQ(label, (engine::Vector3{120, 820, 0})) << "no label point: the default stays";

    // The bar was built with 600 coins, so 450/1000 can come only from a redraw after the signal.
    M_GameData::SetGoldenPigCoinNum(450);
    ShopSignals::goldenPigChanged().Invoke(false);
    EXPECT_EQ(head->_goldPig->transform()
                  .GetChild(0)
                  ->gameObject()
                  .GetComponentInChildren<engine::Text>(true)
                  ->text,
              "450/1000");

    M_GameData::IsGoldAdsReady(false);
    ShopSignals::goldAdsChanged().Invoke();
    EXPECT_TRUE(head->goldAdsTimeGo->activeSelf());
    engine::Clock::Set(engine::Clock::FromDate(2026, 3, 11, 12, 0, 0)); // the wait is over
    // No frame is played after moving the clock, so the signal itself has to end the countdown.
    ShopSignals::goldAdsChanged().Invoke();
    EXPECT_FALSE(head->goldAdsTimeGo->activeSelf());

    // A bar that is gone is left alone, and a pop-up opened off the map keeps no bar.
    engine::DestroyImmediate(&head->gameObject());
    ShopSignals::shopGone().Invoke(bar);
    // The flag is still true from the earlier query, so it is cleared to show that nobody answers
    // this time.
    found = false;
    ShopSignals::heartWanted().Invoke(at, found);
    EXPECT_FALSE(found);
    // With no bar left to answer, the reference comes back empty.
    ShopSignals::topBarWanted().Invoke(bar);
    EXPECT_FALSE(bar);
}

} // namespace
