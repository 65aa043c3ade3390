// The SDK agent and the Android facade over the desktop SDK: messages from the Java side,
// purchases, start-up, analytics, the ad rules of the facade and local notifications.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Android.h"
#include "engine/App.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "foundation/helpers/Glb.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/Vals.h"
#include "platform/Aux_PlatformAndroid.h"
#include "platform/DebugConsole.h"
#include "platform/LocalNotification.h"
#include "platform/ZQ_SDKAgent.h"
#include "platform/ZQ_SDKConfig.h"
#include "platform/ZQ_SDKServerHelper.h"
#include "support/Frames.h"
#include "support/PlatformSeen.h"

using testkit::Frames;

namespace {

namespace an = engine::android;

constexpr const char* kCoin100 = "com.vizorezevi.fizzlepop.coin100";
constexpr const char* kCoin550 = "com.vizorezevi.fizzlepop.coin550";

// Drives the real agent and facade against the desktop SDK. Messages go in through JavaCall or
// through the SDK's own answers, and the results are read from the recorded analytics, ad calls
// and server calls.
class SdkAgent : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::Prefs::OpenInMemory();
        engine::Application::ResetForTests();
        // A fixed time of day keeps everything counted by the day, such as the video allowance,
        // the same on each run.
        engine::Clock::Set(engine::Clock::FromDate(2026, 3, 10, 12, 0, 0));
        M_GameData::ResetRuntimeValues();
        PlatformSeen::VideoReady(true);
        ZQ_SDKServerHelper::Instance().calls.clear();
        // The recordings are cleared last, so that nothing sent by the steps above is counted in a
        // test.
        PlatformSeen::Clear();
    }
    void TearDown() override {
        // TearDown runs even when a test stops at a failed assertion, so a scripted store answer
        // cannot reach the next test.
        engine::Settings::Unset("store_answer");
        engine::Engine::Reset();
        Vals::ClearCache();
    }
    static ZQ_SDKAgent& Agent() { return ZQ_SDKAgent::Instance(); }
    // Builds the store's answer, one object per product. The signature, receipt and token are
    // short marker texts that a test can look for in the log. With no ids the result is "[]".
    static std::string List(std::initializer_list<std::string> ids) {
        nlohmann::json list = nlohmann::json::array();
        for (const std::string& id : ids)
            list.push_back({{"itemType", "SKU_consumes"},
                            {"productID", id},
                            {"signature", "sig"},
                            {"receipt", "rcpt"},
                            {"developerPayload", ""},
                            {"token", "tok"}});
        return list.dump();
    }
    // Counts the uploads of player data among the recorded server calls; SetUp empties that list.
    static int Uploads() {
        int n = 0;
        for (const auto& c : ZQ_SDKServerHelper::Instance().calls)
            n += c.name == "SetPlayerDataToServer" ? 1 : 0;
        return n;
    }
    static int Business() { return PlatformSeen::Sent("business"); }
};

TEST_F(SdkAgent, PurchaseListGrantsThePendingProductOnceAndReportsEveryItem) {
    int ok = 0, cancelled = 0;
    // Starts the purchase without an answer, so the product stays pending until the message below
    // names it.
    Agent().IapBuy(
        kCoin100, [&] { ++ok; }, [&] { ++cancelled; });
    engine::Debug::Capture log;
    Agent().JavaCall("Purchase|" + List({kCoin100}));
    EXPECT_EQ(ok, 1);
    EXPECT_FALSE(log.Contains("rcpt", engine::Debug::Level::Log)) << "no receipt in the log";
    EXPECT_FALSE(log.Contains("sig", engine::Debug::Level::Log));
    EXPECT_FALSE(log.Contains("tok", engine::Debug::Level::Log));
    ASSERT_EQ(Business(), 1);
    // The amount is in cents, 99 for a price of $0.99, and the last field is the short product
    // name.
    EXPECT_EQ(AnalyticsSink::Of("business")[0].fields,
              (std::vector<std::string>{"USD", "99", "SKU_consumes", kCoin100, "coin100"}));
    // 295 frames are about 4.9 s and ten more make about 5.1 s, so the two checks enclose the 5 s
    // delay.
    Frames(295);
    EXPECT_EQ(Uploads(), 0);
    Frames(10);
    EXPECT_EQ(Uploads(), 1) << "5 s after the grant";

    // Delivered again: no second grant, its events still go out.
    Agent().JavaCall("Purchase|" + List({kCoin100}));
    // The grant used up the pending purchase, so the same list now finds nothing to grant, though
    // its event is sent again.
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(Business(), 2);

    // A bare answer grants the running purchase and uploads, with no event.
    Agent().IapBuy(
        kCoin100, [&] { ++ok; }, nullptr);
    Agent().JavaCall("Purchase");
    EXPECT_EQ(ok, 2);
    EXPECT_EQ(Business(), 2);
    Frames(310);
    // Two uploads for two grants: the repeated list above started none.
    EXPECT_EQ(Uploads(), 2);

    // A list naming another product grants nothing and says so.
    Agent().IapBuy(
        kCoin100, [&] { ++ok; }, nullptr);
    // The event count still rises, because each listed item is reported whether or not it matches
    // the pending product.
    Agent().JavaCall("Purchase|" + List({kCoin550}));
    EXPECT_EQ(ok, 2);
    EXPECT_TRUE(log.ContainsError("names none of the pending product"));
    EXPECT_EQ(Business(), 3);
    // Unparsable: nothing granted, nothing reported.
    Agent().JavaCall("Purchase|[{\"productID\":");
    // The text breaks off in the middle of the JSON, so no item can be read from it and neither a
    // grant nor an event follows.
    EXPECT_EQ(ok, 2);
    EXPECT_EQ(Business(), 3);
    // An ok action given as none: no upload.
    Agent().IapBuy(kCoin100, nullptr, nullptr);
    // The upload hangs on the ok action: without one, even the matching product leaves the count
    // at 2.
    Agent().JavaCall("Purchase|" + List({kCoin100}));
    Frames(310);
    EXPECT_EQ(Uploads(), 2);
    EXPECT_EQ(cancelled, 0);
}

TEST_F(SdkAgent, ASecondPurchaseBeforeTheAnswerTakesItsPlace) {
    int first = 0, second = 0;
    Agent().IapBuy(
        kCoin100, [&] { ++first; }, nullptr);
    Agent().IapBuy(
        kCoin100, [&] { ++second; }, nullptr);
    // The agent holds one pending purchase, so the second call replaces the actions of the first,
    // and one answer runs only the second's.
    Agent().JavaCall("Purchase|" + List({kCoin100}));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(SdkAgent, BusinessAmountsAndShortNamesFollowTheProductTable) {
    // No purchase is pending here, which shows that the events depend on the list alone.
    Agent().JavaCall("Purchase|" + List({"com.fizzlepop.free.goldenpiggy",
                                         "com.fizzlepop.free.vip.week499", "com.other.thing"}));
    const std::vector<SdkEvent> sent = AnalyticsSink::Of("business");
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].fields[1], "0");
    EXPECT_EQ(sent[0].fields[4], "goldenpiggy");
    EXPECT_EQ(sent[1].fields[1], "0");
    EXPECT_EQ(sent[1].fields[4], "vipweek499");
    // A product that is not in the table is still reported, with "cart" in the last field.
    EXPECT_EQ(sent[2].fields[4], "cart");
    for (const auto& [id, name] : std::vector<std::pair<std::string, std::string>>{
             {"com.fizzlepop.free.coin111", "coin111"},
             {"com.fizzlepop.free.skinsummerred.hw", "skinsummerredhw"},
             {"com.fizzlepop.free.vip.week499", "vipweek499"},
             {"com.vizorezevi.fizzlepop.coin1200", "coin1200"}})
        EXPECT_EQ(ZQ_SDKAgent::GetIapProductName(id), name);
    // An empty list: the design event that no item came.
    Agent().JavaCall("Purchase|[]");
    // A readable list with no items differs from an unreadable one: it sends this design event.
    EXPECT_EQ(PlatformSeen::Design("PurchasedItempProvide"), 1);
}

TEST_F(SdkAgent, OtherMessageKinds) {
    // A cancellation without the product field: both cancel runs, the facade gets "".
    DebugConsole::RegisterTemplate(true);
    // With the template registered and the console reset, the facade's log text can be read back
    // from the console below.
    DebugConsole::ResetForTests();
    int cancelled = 0;
    Aux_PlatformAndroid::iapBuy(kCoin100, "MainScene", nullptr, [&] { ++cancelled; });
    EXPECT_TRUE(Aux_PlatformAndroid::isAdInterPlaying());
    Agent().JavaCall("Canceled|3");
    // The single cancel action given to the facade runs twice for one cancellation, so an action
    // with lasting effects must allow for that.
    EXPECT_EQ(cancelled, 2);
    // The lock is released, and taken again by the interstitial that follows a cancel.
    EXPECT_EQ(PlatformSeen::Asked("showAdInter", {"Ads:Inter:ShowType:IapCancel"}), 1);
    ASSERT_TRUE(DebugConsole::Con());
    // The text has nothing between "cancel" and the closing tag, which shows that the product name
    // arrived empty.
    EXPECT_NE(DebugConsole::Con()->_log.find("iap cancel </color>"), std::string::npos)
        << DebugConsole::Con()->_log;
    DebugConsole::RegisterTemplate(false);
    DebugConsole::ResetForTests();

    // A price without its price field stores nothing; with it, the text.
    M_GameData::priceDic[kCoin100] = "offline";
    Agent().JavaCall(std::string("IAP_consumes|") + kCoin100);
    EXPECT_EQ(M_GameData::GetConsumePriceByID(kCoin100), "offline");
    Agent().JavaCall(std::string("IAP_consumes|") + kCoin100 + "|$0.99");
    EXPECT_EQ(M_GameData::GetConsumePriceByID(kCoin100), "$0.99");

    // "ADS" alone: the Huawei bridge without a name, and no analytics.
    AnalyticsSink::Clear();
    Agent().JavaCall("ADS");
    EXPECT_EQ(PlatformSeen::Ads("ReceiveJavaAdsMessage", {}), 1);
    // The argument list must be empty, not hold one empty string.
    EXPECT_TRUE(Agent().adCalls.back().args.empty());
    EXPECT_TRUE(AnalyticsSink::events().empty());

    engine::Debug::Capture log;
    Agent().JavaCall("");
    // The kind is quoted in the message, so even an empty one can be seen in the log.
    EXPECT_TRUE(log.ContainsError("unknown message kind \"\""));
    Agent().JavaCall("ReAward|x");
    EXPECT_TRUE(log.ContainsError("unknown message kind \"ReAward\""));
}

TEST_F(SdkAgent, MessagesReachTheAgentByItsObjectBetweenFrames) {
    int ok = 0;
    // Creates the agent before the purchase, so that its object is there to receive the message.
    ZQ_SDKAgent::Instance();
    an::Sdk().defaultPurchase = an::DesktopSdk::Purchase::Succeed;
    Aux_PlatformAndroid::iapBuy(
        kCoin100, "MainScene", [&] { ++ok; }, nullptr);
    // The answer never comes inside iapBuy itself: the action runs in the next frame, after the
    // caller has returned.
    EXPECT_EQ(ok, 0);
    Frames(1);
    EXPECT_EQ(ok, 1);
}

// A reset keeps the room of the analytics events and Java calls it empties: what is recorded
// after it is exactly what was sent after it, whatever the emptied records held.
TEST_F(SdkAgent, WhatIsRecordedAfterAResetIsOnlyWhatCameAfter) {
    // These records are filled with long texts and several fields, so anything left over from them
    // would show up in the shorter ones sent after the reset.
    Agent().Event_Custom("Ads:Video:ReadyToShow:AtLevelEnd", 12);
    Agent().Event_Resource_Add(7, 300, "a detail longer than a string's own room");
    LocalNotification::SendNotification(1, 60, "a title longer than a string's room", "text");
    ASSERT_FALSE(an::calls().empty());
    engine::Engine::Reset();
    EXPECT_TRUE(AnalyticsSink::events().empty());
    EXPECT_TRUE(an::calls().empty());

    Agent().Event_Custom("short");
    Agent().Adjust_SimpleEvent("tok");
    Agent().Event_Resource_Add(1, 5, "d"); // more fields than the emptied event in its place
    LocalNotification::CancelNotification(3);
    const std::vector<SdkEvent>& sent = AnalyticsSink::events();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].kind, "design");
    // The comparison covers the whole field list, so a leftover second field would fail it as
    // surely as a wrong first one.
    EXPECT_EQ(sent[0].fields, std::vector<std::string>{"short"});
    EXPECT_EQ(sent[1].kind, "attribution");
    EXPECT_EQ(sent[1].fields, std::vector<std::string>{"tok"});
    EXPECT_EQ(sent[2].fields, (std::vector<std::string>{"source", "Gold", "5", "System", "d"}));
    ASSERT_EQ(an::calls().size(), 1u);
    EXPECT_EQ(an::calls()[0].className, LocalNotification::fullClassName);
    EXPECT_EQ(an::calls()[0].method, "CancelNotification");
    EXPECT_TRUE(an::calls()[0].isStatic);
    ASSERT_EQ(an::calls()[0].args.size(), 1u);
    // std::get throws if the argument was stored as another type, so this checks that the id is
    // passed as a 32-bit integer as well as its value.
    EXPECT_EQ(std::get<std::int32_t>(an::calls()[0].args[0]), 3);
}

TEST_F(SdkAgent, StartUpRunsInOrderOnce) {
    an::Sdk().versionName = "2.3.1";
    Agent().InitSDK();
    // A second start must do nothing: the exact list of Java calls below would otherwise hold its
    // calls again.
    Agent().InitSDK();
    const std::vector<SdkEvent>& sent = AnalyticsSink::events();
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(sent[0].kind, "analytics_start");
    // The version is sent with the channel's prefix in front, "Zorbin" for the default channel.
    EXPECT_EQ(sent[0].fields, std::vector<std::string>{"Zorbin2.3.1"});
    EXPECT_EQ(sent[1].kind, "attribution_start");
    EXPECT_EQ(sent[2].fields, std::vector<std::string>{ZQ_SDKAgent::AdjustToken_StartTest});
    EXPECT_EQ(PlatformSeen::Ads("InitAds"), 1);
    std::vector<std::string> java;
    for (const auto& c : an::calls())
        java.push_back(c.method);
    EXPECT_EQ(java, (std::vector<std::string>{"getChannelName", "getVersionName", "getVersionCode",
                                              "SetDebugEnable", "AddIapItems", "AddIapItems",
                                              "AddIapItems", "InitSDK"}));
    EXPECT_EQ(an::Sdk().iapItems.at("SKU_consumes").size(), 34u);
    EXPECT_EQ(an::Sdk().iapItems.at("SKU_subscribes").size(), 2u);
    EXPECT_EQ(Agent().Channel.GetSkinConfigRes(), "LevelRes/hw_zorbin_Skin_Config");
}

TEST_F(SdkAgent, TheChannelPicksItsRowAndVioletPack) {
    struct Case {
        const char* channel;
        const char* prefix;
        const char* violet;
    };
    // The second channel has no row of its own and gets the "Zorbin" prefix, but the path of its
    // skin file is still built from its own name.
    for (const Case c : {Case{"hw_plinket", "Plinket", "com.fizzlepop.free.skinsummerviolet1.hw"},
                         Case{"xx_store", "Zorbin", "com.fizzlepop.free.skinsummerviolet.hw"}}) {
        SCOPED_TRACE(c.channel);
        // InitSDK works once per run, so each channel needs a reset before it, with the channel
        // set before the start.
        engine::Engine::Reset();
        an::Sdk().channelName = c.channel;
        an::Sdk().versionName = "1.0";
        Agent().InitSDK();
        EXPECT_EQ(Agent().Channel.GetVersionNameWithPrefix(), std::string(c.prefix) + "1.0");
        EXPECT_EQ(Agent().Channel.GetSkinConfigRes(),
                  "LevelRes/" + std::string(c.channel) + "_Skin_Config");
        // Entry 32 depends on the channel. Checking it after each start shows that the second
        // channel does not keep the first one's pack, both in the table and in what the store was
        // given.
        EXPECT_EQ(ZQ_SDKConfig::IAP_SKU_consumes.at(32), c.violet);
        EXPECT_EQ(an::Sdk().iapItems.at("SKU_consumes").at(32), c.violet);
    }
}

TEST_F(SdkAgent, ProgressionResourceAndAttributionEvents) {
    struct Case {
        int level, state;
        const char* category;
        int score;
        std::vector<std::string> fields;
    };
    // The stages fit 300 levels each: level 2701 gives 2700 / 300 + 1 = 10, and 12345 gives 42.
    // Level numbers are padded to four digits and longer ones stay whole. Categories other than
    // Normal send an empty stage, and a state other than 0, 1 or -1 is sent as "undefined".
    const Case cases[] = {
        {7, 0, "Normal", 0, {"start", "Normal", "stage01", "Level_0007", ""}},
        {2701, 1, "Normal", 5000, {"complete", "Normal", "stage10", "Level_2701", "5000"}},
        {12345, -1, "Normal", 0, {"fail", "Normal", "stage42", "Level_12345", ""}},
        {3, 0, "Ice", 0, {"start", "Ice", "", "Level_0003", ""}},
        {3, 4, "Ice", 0, {"undefined", "Ice", "", "Level_0003", ""}},
    };
    for (const Case& c : cases) {
        AnalyticsSink::Clear();
        Agent().Event_Level(c.level, c.state, c.category, c.score);
        ASSERT_EQ(AnalyticsSink::events().size(), 1u);
        EXPECT_EQ(AnalyticsSink::events()[0].fields, c.fields) << c.level;
    }
    AnalyticsSink::Clear();
    Aux_PlatformAndroid::umengBonus_Gold(Aux_PlatformAndroid::BonusID_Gold_GoldAds, 40, "default");
    Aux_PlatformAndroid::umengBonus_Gold(Aux_PlatformAndroid::BonusID_Gold_Activity, 60, "x");
    Aux_PlatformAndroid::umengGoldCost("BuyTool", 2, 90, "stage01");
    Agent().Event_Resource(ResourceType::Gold, ResourceItemType::IAP, 5,
                           static_cast<ResourceEvent>(2), "none");
    const std::vector<SdkEvent> res = AnalyticsSink::Of("resource");
    // Four calls but three events: the last one's event value of 2 sends nothing.
    ASSERT_EQ(res.size(), 3u);
    EXPECT_EQ(res[0].fields,
              (std::vector<std::string>{"source", "Gold", "40", "Unkown", "default"}));
    EXPECT_EQ(res[1].fields[3], "Activity");
    // The amount sent is 90; the 2 passed with it appears in no field.
    EXPECT_EQ(res[2].fields,
              (std::vector<std::string>{"sink", "Gold", "90", "BuyTool", "stage01"}));

    // Milestones: raising the last level to 31 passes 30; to 32 passes nothing.
    M_GameData::setLastLevel(30);
    AnalyticsSink::Clear();
    M_GameData::setLastLevel(31);
    EXPECT_EQ(PlatformSeen::Sent("attribution"), 1);
    M_GameData::setLastLevel(32);
    EXPECT_EQ(PlatformSeen::Sent("attribution"), 1);
}

TEST_F(SdkAgent, FacadeFocusRegainsAndTheAdLock) {
    Aux_PlatformAndroid& f = Glb<Aux_PlatformAndroid>::Inst();
    const auto wakeUps = [] {
        return PlatformSeen::Asked("showAdInter", {"Ads:Inter:ShowType:WakeUp"});
    };
    f.OnApplicationFocus(true);
    EXPECT_EQ(wakeUps(), 0) << "the first regain";
    EXPECT_FALSE(f.isFirstTime);
    // 360 frames are 6 s, long enough since the last regain for the wake-up ad to be allowed.
    Frames(360);
    f.OnApplicationFocus(false);
    f.OnApplicationFocus(true);
    EXPECT_EQ(wakeUps(), 1);
    // No ad really closes here, so the lock is released by hand; otherwise the next check would
    // fail on the lock and say nothing about the time.
    f._isAdInterPlaying = false;
    Frames(180);
    f.OnApplicationFocus(true);
    EXPECT_EQ(wakeUps(), 1) << "3 s after another";
    // Another 6 s rule out the time limit, so the lock left by the purchase is what holds the ad
    // back.
    Frames(360);
    Aux_PlatformAndroid::iapBuy(
        kCoin100, "MainScene", [] {}, nullptr);
    PlatformSeen::AnswerPurchase(true);
    f.OnApplicationFocus(true);
    EXPECT_EQ(wakeUps(), 1) << "a purchase leaves the lock set";
    EXPECT_FALSE(Aux_PlatformAndroid::showAdIcon(true, 1, 1, 0, 0));
}

TEST_F(SdkAgent, FacadeVideoAllowanceAndNoAdsTip) {
    int tips = 0;
    // Counts each tip built from this template, whichever call asked for it.
    engine::Resources::RegisterTemplate("LevelRes/UI/NoticeNoAds",
                                        [&](engine::GameObject&) { ++tips; });
    Aux_PlatformAndroid& f = Glb<Aux_PlatformAndroid>::Inst();
    const int max = Vals::Inst()._adVideoMax;
    ASSERT_GT(max, 0);

    // No video: the tip, the allowance untouched, nothing asked of the agent.
    PlatformSeen::VideoReady(false);
    bool ran = false;
    Aux_PlatformAndroid::showAdVideo(
        "e", [&] { ran = true; }, [&] { ran = true; }, nullptr);
    EXPECT_EQ(tips, 1);
    EXPECT_EQ(Aux_PlatformAndroid::rwAdsVideoLeft(), max);
    EXPECT_EQ(PlatformSeen::Ads("ShowRewardVideo"), 0);
    // Both the first and the second action set the flag, so this shows that neither ran.
    EXPECT_FALSE(ran);
    // A second tip replaces the first.
    engine::Ref<engine::GameObject> first = f.mNoAdsObj;
    EXPECT_TRUE(Aux_PlatformAndroid::ShowNoAdsTip(true));
    Frames(1);
    EXPECT_FALSE(first);
    EXPECT_TRUE(f.mNoAdsObj);

    // A video, but none left today: the tip again.
    PlatformSeen::VideoReady(true);
    // With an argument the function sets the number left; without one it reads it.
    Aux_PlatformAndroid::rwAdsVideoLeft(0);
    Aux_PlatformAndroid::showAdVideo("e", nullptr, nullptr, nullptr);
    EXPECT_EQ(tips, 3);
    EXPECT_FALSE(Aux_PlatformAndroid::VideoWaiting());
    // A new day refills it, across New Year too.
    for (const auto& [from, to] :
         std::vector<std::pair<double, double>>{{engine::Clock::FromDate(2026, 3, 10, 23, 0, 0),
                                                 engine::Clock::FromDate(2026, 3, 11, 0, 5, 0)},
                                                {engine::Clock::FromDate(2026, 12, 31, 23, 0, 0),
                                                 engine::Clock::FromDate(2027, 1, 1, 0, 5, 0)}}) {
        // The two times are 65 minutes apart, so it is the change of calendar day that refills the
        // allowance, not a full day passing. At New Year the day of the year drops back to 1, so a
        // test for a larger day number would miss it.
        engine::Clock::Set(from);
        (void)Aux_PlatformAndroid::rwAdsVideoLeft();
        // The read before it settles the refill for the earlier day, so this 0 belongs to the day
        // that is about to end.
        Aux_PlatformAndroid::rwAdsVideoLeft(0);
        engine::Clock::Set(to);
        EXPECT_EQ(Aux_PlatformAndroid::rwAdsVideoLeft(), max);
    }
    Aux_PlatformAndroid::showAdVideo("e", nullptr, nullptr, nullptr);
    EXPECT_TRUE(Aux_PlatformAndroid::VideoWaiting());
    EXPECT_TRUE(Aux_PlatformAndroid::isAdInterPlaying());
    // One video is taken off as soon as it starts, before its result is known.
    EXPECT_EQ(Aux_PlatformAndroid::rwAdsVideoLeft(), max - 1);
}

TEST_F(SdkAgent, RedeemCodeFourPaysAtOnceWithoutCoins) {
    M_GameData::SetPlayerGold(100);
    Aux_PlatformAndroid::RedeemSuccess("4");
    // The code adds 599 coins to the 100 already there.
    EXPECT_EQ(M_GameData::GetPlayerGold(), 699);
    // The time left is in seconds and the bound lies just under an hour, which leaves room for
    // time that has passed.
    EXPECT_GT(M_GameData::GetLifeUnlimitedTimeLeft(), 3500);
}

TEST_F(SdkAgent, NotificationsAreRescheduledAndShownWhenDue) {
    Agent().Notification_come_back();
    an::Pump(3600.0f * 30); // thirty hours later the game is opened again
    Agent().Notification_come_back();
    const auto& pending = an::Sdk().notifications;
    // The first notification is not due yet after thirty hours, so without replacement by id there
    // would be two.
    ASSERT_EQ(pending.size(), 1u);
    const an::DesktopSdk::Notification& n = pending.at(1);
    // 172680 s are 47 hours and 58 minutes, counted anew from the second call, as scheduledAt
    // shows.
    EXPECT_EQ(n.delaySeconds, 172680);
    EXPECT_DOUBLE_EQ(n.scheduledAt, an::now());
    EXPECT_EQ(n.title, "Time to Fizzlepop!");
    EXPECT_EQ(n.appName, "Fizzlepop");

    // Test mode: 25 s for both, whatever the caller asked; due ones are shown and gone.
    Vals::Inst()._isTestMod = true;
    Agent().Notification_heart_full(900);
    Agent().Notification_come_back();
    EXPECT_EQ(an::Sdk().notifications.at(2).delaySeconds, 25);
    EXPECT_EQ(an::Sdk().notifications.at(1).delaySeconds, 25);
    // 24 s and then 25.5 s in total lie on either side of the 25 s delay.
    an::Pump(24.0f);
    EXPECT_EQ(PlatformSeen::NotificationsStarting("shown"), 0);
    an::Pump(1.5f);
    EXPECT_EQ(PlatformSeen::Notifications("shown 1"), 1);
    EXPECT_EQ(PlatformSeen::Notifications("shown 2"), 1);
    // Showing a notification also removes it from the pending ones.
    EXPECT_TRUE(an::Sdk().notifications.empty());
    Agent().Notification_heart_full(900);
    Agent().Cancel_Notification_heart_full();
    EXPECT_TRUE(an::Sdk().notifications.empty());
}

TEST_F(SdkAgent, StoreAnswerScriptsTheDesktopStore) {
    struct Case {
        const char* answer; // nullptr: unset
        int ok, cancel;
        bool waits;
    };
    for (const Case c :
         {Case{"ok", 1, 0, false}, Case{"cancel", 0, 2, false}, Case{nullptr, 0, 0, true}}) {
        SCOPED_TRACE(c.answer ? c.answer : "unset");
        // The reset also drops a purchase still waiting from the case before, which would
        // otherwise spoil the last check.
        engine::Engine::Reset();
        if (c.answer)
            engine::Settings::Set("store_answer", c.answer);
        else
            engine::Settings::Unset("store_answer");
        int ok = 0, cancel = 0;
        Aux_PlatformAndroid::iapBuy(
            kCoin100, "MainScene", [&] { ++ok; }, [&] { ++cancel; });
        // The store's answer arrives between frames, so the counts are read only after some have
        // run.
        Frames(2);
        EXPECT_EQ(ok, c.ok);
        // Two for one cancellation, because the facade runs the cancel action twice.
        EXPECT_EQ(cancel, c.cancel);
        EXPECT_EQ(PlatformSeen::PurchaseWaiting(), c.waits);
    }
}

} // namespace

namespace {

TEST_F(SdkAgent, TheDesktopStoreQuotesTheProductTablesPrices) {
    // Both prices start as "offline", so a changed text proves that the store's answer came in.
    M_GameData::priceDic[kCoin550] = "offline";
    M_GameData::priceDic["com.fizzlepop.free.goldenpiggy"] = "offline";
    Aux_PlatformAndroid::IapConsumeDetails(kCoin550);
    Aux_PlatformAndroid::IapConsumeDetails("com.fizzlepop.free.goldenpiggy");
    // The quotes come back as messages, so they need some frames to arrive.
    Frames(20);
    EXPECT_EQ(M_GameData::GetConsumePriceByID(kCoin550), "$4.99");
    EXPECT_EQ(M_GameData::GetConsumePriceByID("com.fizzlepop.free.goldenpiggy"), "$0.99")
        << "no table price: the desktop store's own";
}

} // namespace

namespace {

TEST_F(SdkAgent, OneAvatarDownloadAtATimeAndTheSpriteIsKept) {
    EXPECT_EQ(Aux_PlatformAndroid::GetPlayerFacebookPic(), nullptr) << "no social id";
    M_GameData::SetFBID("u7");
    // The folder does not exist, so each download fails without any network.
    engine::Settings::Set("avatar_endpoint", "file:///nonexistent-fizzlepop/");
    Aux_PlatformAndroid& f = Glb<Aux_PlatformAndroid>::Inst();
    EXPECT_EQ(Aux_PlatformAndroid::GetPlayerFacebookPic(), nullptr);
    EXPECT_EQ(Aux_PlatformAndroid::GetPlayerFacebookPic(), nullptr);
    EXPECT_EQ(f.headDownloads, 1) << "however often it is asked";
    // Asking again is what starts the new attempt, so each frame asks once. The loop ends at the
    // second download or after 60 frames.
    for (int i = 0; i < 60 && f.headDownloads == 1; ++i) {
        Frames(1);
        (void)Aux_PlatformAndroid::GetPlayerFacebookPic();
    }
    EXPECT_EQ(f.headDownloads, 2) << "a failed download is tried again";
    engine::Settings::Unset("avatar_endpoint");
}

} // namespace

#include "engine/Scene.h"
#include "ui/LevelScene.h"
#include "ui/LevelSceneUi.h"

namespace {

TEST_F(SdkAgent, AnActivityLevelReportsItsStartWhenItsFileIsRead) {
    engine::Debug::SetEnabled(false);
    LevelSceneUi::Register();
    M_GameData::SetIsInActivity(true);
    M_GameData::SetActivityIndex(1); // Pearl
    M_GameData::SetActivityLevel(3);
    // The start is reported while the scene loads its level, not when the activity is chosen, so
    // the test has to load the real scene and give it some frames.
    engine::SceneManager::LoadScene(LevelScene::kName);
    Frames(5);
    // Exactly one start event is expected; like other categories besides Normal, "Pearl" sends an
    // empty stage.
    EXPECT_EQ(PlatformSeen::Sent("progression", {"start", "Pearl", "", "Level_0003", ""}), 1);
    // Switched off again so that a later test does not begin inside the activity.
    M_GameData::SetIsInActivity(false);
}

} // namespace
