// The lives pop-up: refill prices, the gold shortfall, full or unlimited lives, the refill
// saved at the press, the rewarded heart and its cooldown, the store panel.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "support/PlatformSeen.h"
#include "engine/App.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/helpers/Glb.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/text/LanguageManager.h"
#include "foundation/tuning/Vals.h"
#include "platform/Aux_PlatformAndroid.h"
#include "foundation/enums/ResourceType.h"
#include "shop/GetMoreManager.h"
#include "shop/ShopManager.h"
#include "support/Frames.h"
#include "ui/RewardClaimPopup.h"

using testkit::Frames;

namespace {

// Each test works on a fresh in-memory save with the clock fixed at noon on 10 March 2026. A test
// sets hearts and gold, opens the pop-up, presses its buttons through OnButtonClick and then reads
// M_GameData and the labels. Timed results are reached by running frames or by moving the clock.
class Lives : public ::testing::Test {
protected:
    // The loops below call this by hand for each case, on top of the framework's own call, so it
    // must be fit to run twice in a row. Runtime values and the Vals cache are cleared apart from
    // the prefs, or they could carry over from one case to the next.
    void SetUp() override {
        engine::Engine::Reset();
        engine::Debug::SetEnabled(false);
        engine::Prefs::OpenInMemory();
        M_GameData::ResetRuntimeValues();
        Vals::ClearCache();
        engine::Random::InitState(2);
        engine::Clock::Set(engine::Clock::FromDate(2026, 3, 10, 12, 0, 0));
        PlatformSeen::Clear();
    }
    void TearDown() override { engine::Engine::Reset(); }
    // The stamp is taken from the current clock, so no time has passed between storing the hearts
    // and opening the pop-up. Set the clock before calling this, not after.
    static void Hearts(int n) {
        M_GameData::setHeart(n);
        M_GameData::setTimer(1700);
        M_GameData::SetTimeStamp(M_GameData::GetHeartStampNow());
    }
    // Two frames run before the pop-up is handed back, so its price, message and button states are
    // filled in when a test reads them.
    static GetMoreManager* Open() {
        GetMoreManager* g = GetMoreManager::Open();
        Frames(2);
        return g;
    }
};

// The price is a fixed sum per missing heart. Without VIP the limit is 5 and a heart costs 40, so
// one heart left gives (5 - 1) * 40 = 160. With VIP the limit is 7 and a heart costs 32, so three
// left give (7 - 3) * 32 = 128.
TEST_F(Lives, RefillPrices) {
    struct Case {
        bool vip;
        int hearts, price;
    };
    for (const Case c : {Case{false, 0, 200}, Case{false, 1, 160}, Case{false, 4, 40},
                         Case{true, 0, 224}, Case{true, 3, 128}, Case{true, 6, 32}}) {
        SCOPED_TRACE(std::to_string(c.hearts) + (c.vip ? " vip" : ""));
        SetUp();
        engine::Prefs::SetInt("VIPState", c.vip ? 1 : 0);
        // Checked with ASSERT because the expected price and the claimed count below both rest on
        // this limit.
        ASSERT_EQ(M_GameData::GetHeartUpperLimitCount(), c.vip ? 7 : 5);
        Hearts(c.hearts);
        GetMoreManager* g = Open();
        EXPECT_EQ(g->GoldNeeds, c.price);
        EXPECT_EQ(g->Text_Golds->text, std::to_string(c.price));
        EXPECT_TRUE(g->Button_RefillLives->activeSelf());
        EXPECT_EQ(g->MSG->text, LanguageManager::GetGameText(LanguageText::RefillLives));
        // Refill: spent and filled at the press, the claim line shows the hearts added.
        M_GameData::SetPlayerGold(c.price);
        g->OnButtonClick(g->Button_RefillLives.get());
        EXPECT_EQ(M_GameData::GetPlayerGold(), 0);
        EXPECT_EQ(M_GameData::getHeart(), M_GameData::GetHeartUpperLimitCount());
        auto* claim = engine::GameObject::FindObjectOfType<RewardClaimPopup>();
        ASSERT_NE(claim, nullptr);
        // The line shows the hearts added, not the new total: VIP with three hearts gives 7 - 3 =
        // 4.
        EXPECT_EQ(claim->_rewardClaimItemDatas[0].number,
                  M_GameData::GetHeartUpperLimitCount() - c.hearts);
        engine::Engine::Reset(); // the scene goes before the claim: nothing is lost
        EXPECT_EQ(M_GameData::getHeart(), M_GameData::GetHeartUpperLimitCount());
        TearDown();
    }
}

// Close and a paid refill fade the pop-up out, and it is gone a second later.
TEST_F(Lives, CloseAndRefillTakeThePopupAway) {
    for (bool refill : {false, true}) {
        SCOPED_TRACE(refill);
        SetUp();
        Hearts(1);
        M_GameData::SetPlayerGold(500);
        GetMoreManager* g = Open();
        g->OnButtonClick(refill ? g->Button_RefillLives.get() : g->Button_Close.get());
        EXPECT_TRUE(g->isEnd);
        // The Ref turns false once the pop-up is destroyed, so the later checks need not touch the
        // raw pointer, which dangles by then.
        engine::Ref<GetMoreManager> ref(g);
        // Thirty frames are half a second, inside the fade. The forty after them bring the total
        // to 70, just over a second.
        Frames(30);
        EXPECT_TRUE(ref) << "still fading";
        Frames(40);
        EXPECT_FALSE(ref);
        TearDown();
    }
}

TEST_F(Lives, ShortOfGoldOpensTheShopAndSpendsNothing) {
    Hearts(0);
    // One coin below the 200 that an empty row of hearts costs.
    M_GameData::SetPlayerGold(199);
    GetMoreManager* g = Open();
    g->OnButtonClick(g->Button_RefillLives.get());
    Frames(2);
    EXPECT_NE(engine::GameObject::FindObjectOfType<ShopManager>(), nullptr);
    EXPECT_EQ(M_GameData::GetPlayerGold(), 199);
    EXPECT_EQ(M_GameData::getHeart(), 0);
    // The pop-up must stay open behind the shop, so the player can come back to it with more gold.
    EXPECT_FALSE(g->isEnd);
}

TEST_F(Lives, FullOrUnlimitedLivesOfferNoRefill) {
    for (bool unlimited : {false, true}) {
        SCOPED_TRACE(unlimited);
        SetUp();
        // One heart is set on purpose: the refill has to be hidden because lives are unlimited,
        // although hearts are missing. The other case sets nothing and relies on a fresh save
        // starting with full hearts.
        if (unlimited) {
            Hearts(1);
            M_GameData::SetUnlimitedLivesTimeStamp(3600, ResourceItemType::IAP);
        }
        GetMoreManager* g = Open();
        EXPECT_FALSE(g->Button_RefillLives->activeSelf());
        EXPECT_EQ(g->MSG->text, LanguageManager::GetGameText(LanguageText::LifeFull));
        TearDown();
    }
}

TEST_F(Lives, ARewardedHeartStartsTheCooldown) {
    Hearts(2);
    GetMoreManager* g = Open();
    g->OnButtonClick(g->Button_Ads.get());
    ASSERT_TRUE(Aux_PlatformAndroid::VideoWaiting());
    // The click only asks for the video. The heart and the cooldown come after this answer, within
    // the next 20 frames.
    Aux_PlatformAndroid::AnswerVideo(true, true);
    Frames(20);
    EXPECT_EQ(M_GameData::getHeart(), 3);
    EXPECT_EQ(M_GameData::GetRewardAdsCDTime(AdsCDType::Ads_AddHeart), 1800);
    Frames(60);
    EXPECT_EQ(engine::GameObject::FindObjectOfType<GetMoreManager>(), nullptr) << "it flies away";
    // Ten minutes later the video button counts down from 20:00, and does nothing.
    engine::Clock::Set(engine::Clock::FromDate(2026, 3, 10, 12, 10, 0));
    GetMoreManager* again = Open();
    EXPECT_TRUE(again->isAdsCDing);
    // The cooldown lasts 1800 s and began at about 12:00, so at 12:10 there are 1800 - 600 = 1200
    // s left, shown as 20:00.
    EXPECT_EQ(again->CDTimer->text, "20:00");
    again->OnButtonClick(again->Button_Ads.get());
    EXPECT_FALSE(Aux_PlatformAndroid::VideoWaiting());
    // Just over one second of frames, enough for a single step of the countdown.
    Frames(61);
    EXPECT_EQ(again->CDTimer->text, "19:59");
}

TEST_F(Lives, TheDesktopVideoPaysTheHeartWhenWatchedAndNothingWhenClosed) {
    for (const auto& [answer, hearts] : {std::pair{"ok", 3}, std::pair{"cancel", 2}}) {
        SCOPED_TRACE(answer);
        SetUp();
        // With this setting in place the video request is answered without AnswerVideo, which is
        // why nothing is left waiting after the click.
        engine::Settings::Set("video_answer", answer);
        Hearts(2);
        GetMoreManager* g = Open();
        g->OnButtonClick(g->Button_Ads.get());
        EXPECT_FALSE(Aux_PlatformAndroid::VideoWaiting()) << "the setting answers";
        Frames(120);
        EXPECT_EQ(M_GameData::getHeart(), hearts);
        // Taken out again before the next case, which sets its own answer.
        engine::Settings::Unset("video_answer");
        TearDown();
    }
}

// At the end of the cooldown the video icon comes back, the cooldown cover fades away and the
// button pulses once (its click animation, without a click).
TEST_F(Lives, TheCooldownsEndPulsesTheVideoButton) {
    Hearts(2);
    // The cooldown starts at the noon set in SetUp and runs 1800 s, to 12:30:00. Moving the clock
    // to 12:29:58 leaves two seconds, and the 125 frames below step just over that end.
    M_GameData::resetRewardAdsCDTime(AdsCDType::Ads_AddHeart);
    engine::Clock::Set(engine::Clock::FromDate(2026, 3, 10, 12, 29, 58));
    GetMoreManager* g = Open();
    ASSERT_TRUE(g->isAdsCDing);
    engine::Transform& button = g->Button_Ads->transform();
    Frames(60 * 2 + 5);
    EXPECT_FALSE(g->isAdsCDing);
    EXPECT_TRUE(g->Ads_Img->activeSelf());
    EXPECT_TRUE(g->CD_Ads->activeSelf()) << "the cover fades out first";
    Frames(8); // near the pulse's middle
    EXPECT_GT(button.localScale.x, 1.1f);
    Frames(20);
    EXPECT_FALSE(g->CD_Ads->activeSelf());
    EXPECT_NEAR(button.localScale.x, 1.0f, 0.01f) << "back to its size";
}

TEST_F(Lives, TheStorePanelSellsHalfAnHourOnce) {
    Hearts(0);
    GetMoreManager* g = Open();
    Frames(80);
    EXPECT_TRUE(g->m_IPAObj->activeSelf()) << "slid in after 0.6 s";
    g->OnHeartIPABuy();
    // The second call comes before the store has answered, so the count of purchases must stay at
    // one.
    g->OnHeartIPABuy(); // waiting for the store: nothing
    EXPECT_EQ(PlatformSeen::Buys(), 1);
    EXPECT_EQ(ZQ_SDKAgent::Instance().buyItemScene, "leftheart_0");
    PlatformSeen::AnswerPurchase(true);
    EXPECT_TRUE(g->isIAPEnd);
    // Half an hour is 1800 s. One second less is accepted because the clock may move on between
    // the grant and the read.
    EXPECT_GE(M_GameData::GetLifeUnlimitedTimeLeft(), 1799);
}

} // namespace
