// The VIP weekly offer and the remove-ads offer: what a purchase grants (with and without
// today's VIP extras), one purchase at a time, the chain step that follows the close, the
// states it shows and its two links.
#include <string>

#include "support/PlatformSeen.h"
#include "engine/Ui.h"
#include "foundation/text/LanguageUtil.h"
#include "shop/PopupBonus.h"
#include "shop/RemoveAds.h"
#include "shop/SpecialOfferManager.h"
#include "support/OfferFixture.h"

namespace {

// Purchases, closing, shown states and links of the two offers, with the store's answers given by
// hand through PlatformSeen. OpenOffer runs two frames before handing the pop-up over, and the
// pointer it returns is good only while that pop-up exists.
class Vip : public OfferTest {
protected:
    SpecialOfferManager* OpenOffer() {
        SpecialOfferManager* o = SpecialOfferManager::Open();
        Frames(2);
        return o;
    }
    // Each step of the lookup is dereferenced, so `child` has to name an existing child of the buy
    // button that carries a Text.
    static std::string BuyText(SpecialOfferManager& o, const char* child) {
        return o.BuyButton->transform()
            .Find(child)
            ->gameObject()
            .GetComponent<engine::Text>()
            ->text;
    }
};

TEST_F(Vip, APurchaseMakesThePlayerVipAndBringsTodaysExtrasOnce) {
    // Both cases share one test body, so SetUp and TearDown are called by hand in each round, on
    // top of the calls the test framework makes. They must therefore bear being run repeatedly.
    for (int extrasTaken : {0, 1}) {
        SCOPED_TRACE(extrasTaken ? "today's extras taken" : "extras due");
        SetUp();
        M_GameData::SetIsReceivedVIPRewarding(extrasTaken);
        // A start value other than zero tells "added to" from "set": with the extras due it must
        // go from 2 to 8, a gain of 6, and with them taken it stays 2.
        M_GameData::SetValentineDayFreeToolTime(2);
        int chained = 0;
        SpecialOfferManager* o = OpenOffer();
        o->AutoStart([&chained] { ++chained; });
        o->OnButtonClick(*o->BuyButton);
        o->OnButtonClick(*o->BuyButton); // waits for the first answer
        EXPECT_EQ(Calls("iapBuy"), 1);
        EXPECT_TRUE(Called("iapBuy", {SpecialOfferManager::kProduct, "MainScene"}));
        EXPECT_TRUE(Called("umengEvent_Count", {"TryBuyVip499"}));
        // No frame runs between the answer and the checks below, so the whole grant has to be done
        // by the time the answer returns.
        ASSERT_TRUE(PlatformSeen::AnswerPurchase(true));
        EXPECT_EQ(M_GameData::GetVIPState(), VIPState::Subscribe);
        EXPECT_FALSE(M_GameData::GetIsPlayAds());
        EXPECT_TRUE(M_GameData::IsVIP199UpdateShowed());
        EXPECT_EQ(M_GameData::GetIsReceivedVIPRewarding(), 1);
        PopupBonus* pure = engine::GameObject::FindObjectOfType<PopupBonus>();
        if (extrasTaken) {
            EXPECT_EQ(pure, nullptr) << "no pure-VIP pop-up";
            EXPECT_FALSE(M_GameData::IsLifeUnlimited());
            EXPECT_EQ(M_GameData::GetValentineDayFreeToolTime(), 2);
            // With nothing more to show, the same pop-up switches to its VIP look and waits. The
            // chain step is held back until the player closes it.
            EXPECT_FALSE(o->BuyButton->activeSelf());
            EXPECT_TRUE(o->alreadyVIP->activeSelf());
            Seconds(2);
            EXPECT_TRUE(Exists<SpecialOfferManager>()) << "it stays until closed";
            EXPECT_EQ(chained, 0);
            o->OnButtonClick(*o->ButtonClose);
            Seconds(2);
            EXPECT_FALSE(Exists<SpecialOfferManager>()) << "its close still takes it away";
        } else {
            ASSERT_NE(pure, nullptr) << "today's VIP gifts are shown";
            EXPECT_TRUE(pure->isVIPPure);
            // A lower bound, one second under 30 minutes, because time left shrinks as the clock
            // runs.
            EXPECT_GE(M_GameData::GetLifeUnlimitedTimeLeft(), 1799);
            EXPECT_EQ(M_GameData::GetValentineDayFreeToolTime(), 8);
            Seconds(2);
            EXPECT_FALSE(Exists<SpecialOfferManager>()) << "it moves out";
        }
        // Checked after both branches: the step must run once whether the pop-up left by itself or
        // through its close button.
        EXPECT_EQ(chained, 1) << "the chain goes on once";
        TearDown();
    }
}

TEST_F(Vip, ClosingRunsTheChainStepOnce) {
    int chained = 0;
    SpecialOfferManager* o = OpenOffer();
    o->AutoStart([&chained] { ++chained; });
    o->OnButtonClick(*o->ButtonClose);
    // A second close while the first is under way must not run the chain step again.
    o->OnButtonClick(*o->ButtonClose);
    o->OnButtonClick(*o->BuyButton); // closing: ignored
    EXPECT_EQ(Calls("iapBuy"), 0);
    Seconds(2);
    EXPECT_FALSE(Exists<SpecialOfferManager>());
    EXPECT_EQ(chained, 1);
}

TEST_F(Vip, ShowsTheStateOfTheSubscription) {
    struct Case {
        VIPState state;
        bool buyShown, noticeShown;
    };
    // The buy button and the VIP mark exclude each other, so one flag covers both. A cancelled
    // subscription is the mixed case: it can be bought again, with renewal texts, and still shows
    // the notice.
    const Case cases[] = {{VIPState::Not_Subscribed, true, false},
                          {VIPState::Cancelled_Subscription, true, true},
                          {VIPState::Subscribe, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        SetUp();
        // Set before the offer opens, so that the checks are on what it shows from the start.
        M_GameData::SetVIPState(c.state);
        SpecialOfferManager* o = OpenOffer();
        EXPECT_EQ(o->BuyButton->activeSelf(), c.buyShown);
        EXPECT_EQ(o->alreadyVIP->activeSelf(), !c.buyShown);
        EXPECT_EQ(o->Notice->activeSelf(), c.noticeShown);
        if (c.state == VIPState::Cancelled_Subscription) {
            EXPECT_EQ(BuyText(*o, "Text1"), LanguageUtil::instance().GetUI("vipPanel.renew"));
            EXPECT_EQ(BuyText(*o, "Text2"),
                      LanguageUtil::instance().GetUI("vipPanel.renew.describe"));
        }
        EXPECT_TRUE(Called("showAdBanner", {"0", "0"}));
        Seconds(1.2f);
        EXPECT_TRUE(o->m_kBottomTipObj->activeSelf());
        EXPECT_FLOAT_EQ(o->bottomTipRectTrans->anchoredPosition().y, -622);
        // Destroyed outright instead of closed, and `o` is assigned anew below because the old
        // pointer is no longer usable.
        engine::Destroy(&o->gameObject());
        Frames(1);
        // The notice shows once.
        o = OpenOffer();
        // The subscription state is unchanged since the first opening, so for the two states that
        // showed the notice only its having been shown can hide it now.
        EXPECT_FALSE(o->Notice->activeSelf());
        TearDown();
    }
}

TEST_F(Vip, TheLinksOpenThePagesOnTheSetHost) {
    SpecialOfferManager* o = OpenOffer();
    o->OnClickTermsOfService(); // no host set: nothing opens
    EXPECT_TRUE(engine::Application::openedUrls().empty());
    engine::Settings::Set(SpecialOfferManager::kWebHostSetting, "https://pages.test");
    o->OnClickTermsOfService();
    o->OnClickPrivacyPolicy();
    // Unset ahead of the ASSERT, which leaves the test on failure and would otherwise let the host
    // setting reach later tests.
    engine::Settings::Unset(SpecialOfferManager::kWebHostSetting);
    // The count of two also shows that the click made without a host was not kept and opened
    // later.
    ASSERT_EQ(engine::Application::openedUrls().size(), 2u);
    EXPECT_EQ(engine::Application::openedUrls()[0], "https://pages.test/ios/Terms_of_sevrice.html");
    EXPECT_EQ(engine::Application::openedUrls()[1], "https://pages.test/ios/privacy_policy.html");
}

TEST_F(Vip, RemoveAdsBuysOnceInThreeSecondsAndSwitchesAdsOff) {
    RemoveAds* r = RemoveAds::Open();
    Frames(2);
    ASSERT_NE(r->Button_Buy.get(), nullptr);
    r->OnButtonClick(*r->Button_Buy);
    ASSERT_TRUE(PlatformSeen::AnswerPurchase(false)); // cancelled
    // One second after the first click, so the next one falls inside the guard even though the
    // first purchase has already been answered.
    Seconds(1);
    r->OnButtonClick(*r->Button_Buy); // inside the 3 s guard
    EXPECT_EQ(Calls("iapBuy"), 1);
    EXPECT_TRUE(M_GameData::GetIsPlayAds());
    // 1 + 2.5 = 3.5 s since the first click, past the 3 s. Only 2.5 s have gone by since the
    // refused click, so a refused click must not start the guard afresh.
    Seconds(2.5f);
    r->OnButtonClick(*r->Button_Buy);
    EXPECT_EQ(Calls("iapBuy"), 2);
    EXPECT_TRUE(Called("iapBuy", {RemoveAds::kProduct, "RemoveAds"}));
    ASSERT_TRUE(PlatformSeen::AnswerPurchase(true));
    EXPECT_FALSE(M_GameData::GetIsPlayAds());
    // The end is marked as soon as the answer arrives, while the pop-up still exists. `r` must not
    // be used after the two seconds below, in which it goes away.
    EXPECT_TRUE(r->isEnd);
    Seconds(2);
    EXPECT_FALSE(Exists<RemoveAds>());
}

} // namespace
