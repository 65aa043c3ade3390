// The ad mediation over its two networks: which network serves a video or an interstitial,
// the callback tables and their delays, the second network's driver over its scripted SDK,
// and the Huawei bridge over the desktop SDK's "ADS" events.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/Android.h"
#include "engine/App.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "foundation/helpers/Glb.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/Vals.h"
#include "platform/AdNetworkSdk.h"
#include "platform/Aux_PlatformAndroid.h"
#include "platform/HuaWeiAds.h"
#include "platform/ZQ_AdNetworkImp.h"
#include "platform/ZQ_AdsSDK.h"
#include "platform/ZQ_SDKAgent.h"
#include "support/PlatformSeen.h"

namespace {

namespace an = engine::android;
using Fake = AdNetworkSdk::FakeAdNetworkSdk;
using SDKAds::AdsPlatform;
using SDKAds::AdsType;
using SDKAds::CallBackType;
using AdsStatus = ZQ_AdNetworkImp::AdsStatus;

// Fixture for the ads over two scripted back ends: the Java side, whose calls are recorded and
// whose answers are sent as "ADS|..." messages, and the second network's fake SDK. A test scripts
// the outcomes, calls Start, then runs frames, because the fake's answers and the delayed
// callbacks arrive only as frames pass.
class AdMediation : public ::testing::Test {
protected:
    // Also called by hand at the top of looped cases, so it has to bring back every piece of state
    // a case can change. The fake's `supported` is set here because an SDK that reports itself
    // unsupported is never started.
    void SetUp() override {
        engine::Engine::Reset();
        engine::Prefs::OpenInMemory();
        engine::Application::ResetForTests();
        M_GameData::ResetRuntimeValues();
        PlatformSeen::Clear();
        fake().supported = true;
    }
    void TearDown() override { engine::Engine::Reset(); }

    // Requires that the installed SDK is a fake; the pointer is used without a check.
    static Fake& fake() { return *AdNetworkSdk::Fake(); }
    static ZQ_SDKAgent& Agent() { return ZQ_SDKAgent::Instance(); }
    // The agent's start-up of the ads, with the second network's initialisation delivered.
    static ZQ_AdsSDK& Start(AdsPlatform first = AdsPlatform::HuaWei) {
        // The first network is chosen before InitAds starts the ads. The one frame afterwards
        // delivers the SDK's initialisation and lets the first loads be asked for; their answers
        // need another frame, which is why many tests run Frames(1) right after this.
        ZQ_AdsSDK* ads = ZQ_AdsSDK::Instance();
        EXPECT_NE(ads, nullptr);
        ads->firstPlayform = first;
        Agent().InitAds();
        Frames(1);
        return *ads;
    }
    static ZQ_AdNetworkImp& Net() { return ZQ_AdsSDK::Instance()->network(); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine::Engine::Tick(1.0f / 60.0f);
    }
    // The half rounds to the nearest frame, so a product a little under a whole number does not
    // lose one: 0.2 s is 12 frames and 0.1 s is 6.
    static void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
    static int Java(const char* method) { return static_cast<int>(an::CallsTo(method).size()); }
    // The flag that an ad is playing, by reference, so a test can set it as well as read it.
    static bool& Lock() { return Glb<Aux_PlatformAndroid>::Inst()._isAdInterPlaying; }
    // An unknown placement also reads as None. Tests that must tell a missing record from an idle
    // one use FindAds.
    static AdsStatus StatusOf(const std::string& id) {
        ZQ_AdNetworkImp::Ads* a = Net().FindAds(id);
        return a ? a->Status : AdsStatus::None;
    }

    // The three actions of a rewarded-video request, counted.
    struct Counts {
        int shown = 0, end = 0, cancel = 0;
    };
    // The actions keep a reference to `c` and may run many frames later, so the Counts must live
    // as long as frames are run after the request.
    static void Request(Counts& c, const std::string& scene = "test") {
        Agent().ShowRewardVideo(
            scene, [&c] { ++c.shown; }, [&c] { ++c.end; }, [&c] { ++c.cancel; });
    }
};

// Huawei is asked first and the second network only when Huawei has nothing. If Huawei is loaded,
// the second is not even asked to load again. If neither is ready, the attempt itself makes the
// second network ask for a new load.
TEST_F(AdMediation, VideosGoToTheFirstReadyNetworkAndANewLoadIsAskedWhenNoneIs) {
    struct Case {
        const char* name;
        bool huaweiLoaded;
        Fake::LoadOutcome second;
        bool ready;
        int huaweiShows, secondShows;
        bool secondLoadAsked; // by the query or the show
    };
    const Case cases[] = {
        {"huawei first and loaded", true, Fake::LoadOutcome::Fails, true, 1, 0, false},
        {"only the second loaded", false, Fake::LoadOutcome::Loaded, true, 0, 1, false},
        {"neither", false, Fake::LoadOutcome::Fails, false, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already called SetUp once; calling it again gives each case its own
        // engine, store and scripts.
        SetUp();
        an::Sdk().SetRewardedLoaded(c.huaweiLoaded);
        fake().loads["rewardedVideo"] = c.second;
        ZQ_AdsSDK& ads = Start();
        Frames(1); // the first load's answer
        // Counted after the start-up load was answered, so any increase comes from the query or
        // the show below.
        const int loads = fake().Count("load rewardedVideo");
        EXPECT_EQ(ads.isVideoReady(), c.ready);
        ads.ShowVideo();
        Frames(1);
        EXPECT_EQ(Java("ShowRewardedVideo"), c.huaweiShows);
        EXPECT_EQ(Java("LoadRewardAd"), c.huaweiShows) << "the next one asked for after a show";
        EXPECT_EQ(fake().Count("show rewardedVideo"), c.secondShows);
        EXPECT_EQ(fake().Count("load rewardedVideo") > loads, c.secondLoadAsked);
        TearDown();
    }
}

TEST_F(AdMediation, APlayerWithAdsOffLoadsAnInterstitialOnlyWhenOneIsShownDirectly) {
    // Must come before Start, because the interstitial's record is left out while the ads are
    // started.
    M_GameData::SetIsPlayAds(false);
    ZQ_AdsSDK& ads = Start();
    EXPECT_TRUE(ads.isNoAds);
    EXPECT_EQ(Net().FindAds("video"), nullptr) << "no interstitial record at start";
    EXPECT_NE(Net().FindAds("rewardedVideo"), nullptr);
    EXPECT_FALSE(ads.isInterReady());
    EXPECT_FALSE(Agent().IsInterstitialAdsAvailable());
    EXPECT_EQ(Net().FindAds("video"), nullptr) << "nor on queries";
    // A direct show goes past the setting: it creates the missing record and asks for its first
    // load, but has nothing to show yet.
    ads.ShowInter();
    ASSERT_NE(Net().FindAds("video"), nullptr);
    EXPECT_EQ(fake().Count("load video"), 1);
    EXPECT_EQ(fake().Count("show video"), 0) << "nothing was loaded to show";
}

TEST_F(AdMediation, OnlyTheNewestRequestsCallbacksRunAQuarterSecondAfterTheEvents) {
    an::Sdk().SetRewardedLoaded(false); // the second network serves
    Start();
    Frames(1);
    ASSERT_EQ(StatusOf("rewardedVideo"), AdsStatus::Loaded);
    // Keeps the first video open, so the second request arrives while it is still showing.
    fake().shows["rewardedVideo"] = Fake::ShowOutcome::Wait;
    Counts first, second;
    Request(first);
    Request(second);
    EXPECT_EQ(fake().Count("show rewardedVideo"), 1) << "the second found the first showing";
    ASSERT_TRUE(fake().AnswerShow("rewardedVideo", Fake::ShowOutcome::Completed));
    // Analytics are sent in the frame of the event, the game's actions later. One frame and 0.2 s
    // bring the time to about 0.22 s, before the quarter second; the next 0.1 s passes it.
    Frames(1);
    EXPECT_EQ(PlatformSeen::Design("Ads:Video:OnShow"), 1);
    EXPECT_EQ(PlatformSeen::Design("Ads:Video:OnComplete"), 1);
    Seconds(0.2f);
    EXPECT_EQ(second.end, 0) << "not before a quarter second";
    Seconds(0.1f);
    EXPECT_EQ(second.shown, 1);
    EXPECT_EQ(second.end, 1);
    // The second request replaced the first one's actions, so the video opened for the first
    // reports to the second alone.
    EXPECT_EQ(first.shown + first.end + first.cancel, 0);
    EXPECT_EQ(second.cancel, 0);
}

// Any end other than a completed one counts as a close and runs the cancel action, a failed show
// included. "ads_RV_complete" follows a different rule: it is sent for skipped and undetermined
// shows too, and left out only for a failed one.
TEST_F(AdMediation, SecondNetworkShowsEndAsCompletedDismissedOrFailed) {
    struct Case {
        const char* name;
        Fake::ShowOutcome outcome;
        int end, cancel;
        bool closeEvent; // "Ads:Video:OnClose", and the lock released 60 s later
    };
    const Case cases[] = {
        {"completed", Fake::ShowOutcome::Completed, 1, 0, false},
        {"skipped", Fake::ShowOutcome::Skipped, 0, 1, true},
        {"undetermined", Fake::ShowOutcome::Undetermined, 0, 1, true},
        {"failed", Fake::ShowOutcome::Fails, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        an::Sdk().SetRewardedLoaded(false);
        Start();
        Frames(1);
        fake().shows["rewardedVideo"] = c.outcome;
        // Set by hand because the request goes to the agent directly.
        Lock() = true; // as the facade sets it
        Counts n;
        Request(n);
        Frames(1);
        EXPECT_EQ(StatusOf("rewardedVideo"), AdsStatus::None);
        Seconds(0.3f);
        EXPECT_EQ(n.end, c.end);
        EXPECT_EQ(n.cancel, c.cancel);
        EXPECT_EQ(PlatformSeen::Design("Ads:Video:OnComplete"), c.end);
        EXPECT_EQ(PlatformSeen::Design("Ads:Video:OnClose"), c.closeEvent ? 1 : 0);
        EXPECT_EQ(PlatformSeen::Design("ads_RV_complete"),
                  c.outcome == Fake::ShowOutcome::Fails ? 0 : 1);
        // Reloaded 10 s after the show's end.
        const int loads = fake().Count("load rewardedVideo");
        // About 9.8 s after the show's end, still before the reload; the next half second takes it
        // to 10.3 s. The 50 s after that reach about 60.3 s, just past the minute at which a close
        // releases the lock. A completed show leaves the lock set.
        Seconds(9.5f);
        EXPECT_EQ(fake().Count("load rewardedVideo"), loads);
        Seconds(0.5f);
        EXPECT_EQ(fake().Count("load rewardedVideo"), loads + 1);
        EXPECT_TRUE(Lock());
        Seconds(50.0f);
        EXPECT_EQ(Lock(), !c.closeEvent) << "released a minute after a close only";
        TearDown();
    }
}

TEST_F(AdMediation, AFailedInterstitialShowClosesLikeADismissAndBannerEventsRunNothing) {
    // With no Huawei interstitial to offer, ShowInter goes on to the second network.
    an::Sdk().interstitialAvailable = false;
    ZQ_AdsSDK& ads = Start();
    Frames(1);
    ASSERT_EQ(StatusOf("video"), AdsStatus::Loaded);
    fake().shows["video"] = Fake::ShowOutcome::Fails;
    Lock() = true;
    ads.ShowInter();
    Frames(1);
    EXPECT_EQ(PlatformSeen::Design("Ads:Inter:OnClose"), 1);
    EXPECT_EQ(PlatformSeen::Design("Ads:Inter:OnShow"), 0);
    Seconds(60.0f);
    EXPECT_FALSE(Lock());

    // Banner events have no callbacks: a dispatch runs nothing, and nothing is left behind.
    PlatformSeen::Clear();
    int ran = 0;
    // The action is stored under Loaded, while the dispatches below use the other three events.
    // Zero runs therefore also shows that no event reaches an action stored under another one.
    ads.SetCallBackOrig({AdsType::Banner, CallBackType::Loaded, [&] { ++ran; }});
    for (CallBackType evt : {CallBackType::Show, CallBackType::Dismiss, CallBackType::Complete})
        ads.CallBackAction(AdsType::Banner, evt);
    EXPECT_EQ(ran, 0);
    EXPECT_TRUE(AnalyticsSink::events().empty());
    // The twelve keys, from "BannerShow" to "VideoLoaded".
    EXPECT_EQ(ads.CallBacks_Orig.size(), 12u);
    EXPECT_EQ(ads.CallBacks_Orig.count("VideoComplete"), 1u);
}

TEST_F(AdMediation, LoadsWaitForTheSdkAndRetryFifteenTimes) {
    // Holds back the initialisation to show that no load is sent before it: the log has the init
    // line alone until CompleteInit.
    fake().init = Fake::InitOutcome::Wait;
    Start();
    EXPECT_TRUE(fake().log.size() == 1 && fake().log[0].rfind("init ", 0) == 0);
    ASSERT_TRUE(fake().CompleteInit());
    Frames(1);
    EXPECT_EQ(fake().log,
              (std::vector<std::string>{fake().log[0], "load video", "load rewardedVideo"}))
        << "in order of creation, once the SDK is up";

    // Every load of the rewarded placement fails from now on.
    SetUp();
    an::Sdk().SetRewardedLoaded(false);
    fake().loads["rewardedVideo"] = Fake::LoadOutcome::Fails;
    Start();
    Frames(1);
    EXPECT_EQ(fake().Count("load rewardedVideo"), 1);
    // Fifteen waits of 10 s make 150 s, and each failure takes a frame to arrive, about a quarter
    // second in all. The rest of the 152 s is slack, well short of another 10 s wait.
    Seconds(152.0f); // fifteen retries, 10 s after each failure
    EXPECT_EQ(fake().Count("load rewardedVideo"), 16) << "the first and fifteen retries";
    EXPECT_EQ(PlatformSeen::Design("ads_RV_loadFail"), 16);
    Seconds(30.0f);
    EXPECT_EQ(fake().Count("load rewardedVideo"), 16) << "the 16th failure retries no more";
    EXPECT_FALSE(ZQ_AdsSDK::Instance()->isVideoReady());
    // The query is what asks for the 17th load. Its failure starts no new series of retries, so
    // the number stays at 17 for the next 30 s.
    EXPECT_EQ(fake().Count("load rewardedVideo"), 17) << "a query asks at once";
    Seconds(30.0f);
    EXPECT_EQ(fake().Count("load rewardedVideo"), 17);
}

// An unsupported SDK is left alone without an error, while a failed initialisation logs one. In
// both cases the network stays at None, and neither queries nor shows lead to a load.
TEST_F(AdMediation, TheSecondNetworkStaysOffWhenItsSdkRefuses) {
    for (const bool supported : {false, true}) {
        SCOPED_TRACE(supported ? "initialisation fails" : "unsupported");
        SetUp();
        fake().supported = supported;
        fake().init = Fake::InitOutcome::Fail;
        engine::Debug::Capture log;
        ZQ_AdsSDK& ads = Start();
        Frames(1);
        EXPECT_EQ(Net().m_status, ZQ_AdNetworkImp::Status::None);
        EXPECT_EQ(log.ContainsError("initialisation failed"), supported);
        an::Sdk().SetRewardedLoaded(false);
        EXPECT_FALSE(ads.isVideoReady());
        ads.ShowInter();
        // Longer than the 10 s reload delay, so a load put off until later would be seen as well.
        Seconds(11.0f);
        EXPECT_EQ(fake().Count("load rewardedVideo") + fake().Count("load video"), 0);
        TearDown();
    }
}

TEST_F(AdMediation, ShowsNeedALoadedPlacement) {
    // The load is never answered, which holds the placement in Loading.
    fake().loads["rewardedVideo"] = Fake::LoadOutcome::Wait;
    Start();
    ASSERT_EQ(StatusOf("rewardedVideo"), AdsStatus::Loading);
    EXPECT_FALSE(Net().ZQ_ShowRewardAds());
    EXPECT_FALSE(Net().ShowAds("nowhere", AdNetworkSdk::BannerPosition::TopCenter));
    EXPECT_FALSE(Net().HideAds("rewardedVideo")) << "not a banner";
    EXPECT_EQ(fake().Count("show rewardedVideo"), 0);
    // Listener calls for unknown placements change nothing.
    Net().OnAdLoaded("nowhere");
    Net().OnAdShowComplete("nowhere", AdNetworkSdk::Completion::Completed);
    // The two records made at start, the interstitial and the rewarded video; an unknown name does
    // not add a third.
    EXPECT_EQ(Net().m_ads.size(), 2u);
    EXPECT_EQ(PlatformSeen::Design("Ads:Video:OnComplete"), 0);
}

TEST_F(AdMediation, BannersOfTheSecondNetworkShowWhenLoadedIfStillWanted) {
    for (const bool hiddenBeforeLoad : {false, true}) {
        SCOPED_TRACE(hiddenBeforeLoad ? "hidden before it loaded" : "shown once loaded");
        SetUp();
        fake().loads["ads_banner"] = Fake::LoadOutcome::Wait;
        // Banners are served by the network named first, so the second one has to be first here.
        ZQ_AdsSDK& ads = Start(AdsPlatform::Mopub);
        ads.ShowBanner(true);
        EXPECT_EQ(fake().Count("loadBanner ads_banner"), 1) << "requested";
        // The load is already on its way and is not called back. Its answer must look at the
        // latest wish before showing anything.
        if (hiddenBeforeLoad) ads.ShowBanner(false);
        ASSERT_TRUE(fake().AnswerLoad("ads_banner", true));
        Frames(1);
        EXPECT_EQ(fake().bannerShown, !hiddenBeforeLoad);
        EXPECT_EQ(fake().Count("position 1"), hiddenBeforeLoad ? 0 : 1) << "top centre";
        TearDown();
    }

    // Hiding: the hide callback ends the show, a reload follows 10 s later and the banner
    // shows again only if the last request was to show it.
    for (const bool showAgain : {false, true}) {
        SCOPED_TRACE(showAgain ? "asked to show again" : "left hidden");
        SetUp();
        ZQ_AdsSDK& ads = Start(AdsPlatform::Mopub);
        ads.ShowBanner(true);
        Frames(2);
        // A baseline: showing the banner may come after other events from the start-up, so only
        // changes from here on matter.
        const int tracked = PlatformSeen::Design();
        ASSERT_TRUE(fake().bannerShown);
        ASSERT_EQ(StatusOf("ads_banner"), AdsStatus::Showing);
        ads.ShowBanner(false);
        Frames(1);
        EXPECT_FALSE(fake().bannerShown);
        // Hiding ends the show and leaves the placement unloaded, so showing it again needs a new
        // load.
        EXPECT_EQ(StatusOf("ads_banner"), AdsStatus::None);
        if (showAgain) ads.ShowBanner(true); // not loaded: asks for a load, which is due anyway
        // The delay runs out in these 10 s, and two more frames let the load be asked for and
        // answered. The total is two loads even when a show was asked for in between, so that
        // request does not add a third.
        Seconds(10.0f);
        Frames(2);
        EXPECT_EQ(fake().Count("loadBanner ads_banner"), 2);
        EXPECT_EQ(fake().bannerShown, showAgain);
        EXPECT_EQ(fake().Count("showBanner ads_banner"), showAgain ? 2 : 1);
        EXPECT_EQ(PlatformSeen::Design(), tracked) << "banners are not tracked";
        TearDown();
    }
}

// Banners start with last level 11: at 10 nothing is sent to Java, at 11 the banner is loaded and
// shown. Hiding destroys it on the Java side.
TEST_F(AdMediation, HuaweiBannersAndSplashGoToTheJavaSide) {
    M_GameData::SetIsPlayAds(true);
    Start();
    M_GameData::setLastLevel(10);
    Agent().ShowBanner();
    EXPECT_EQ(Java("LoadBannerAd"), 0) << "not before level 11";
    M_GameData::setLastLevel(11);
    Agent().ShowBanner();
    EXPECT_TRUE(an::Sdk().bannerShown);
    Agent().HideBanner();
    EXPECT_FALSE(an::Sdk().bannerShown);
    EXPECT_EQ(Java("DestroyBannerAd"), 1);
    Aux_PlatformAndroid::showAdSpalsh();
    EXPECT_EQ(Java("LoadSplashAd"), 1);
}

// Java reports the reward and the closing as two messages, and each runs its own action. A fully
// watched video therefore runs both end and cancel, so a caller must not take a cancel as proof
// that no reward was given.
TEST_F(AdMediation, HuaweiRewardThenCloseRunsTheEndThenTheCancel) {
    Start();
    Counts n;
    Request(n);
    ASSERT_EQ(Java("ShowRewardedVideo"), 1);
    EXPECT_EQ(PlatformSeen::Design("Ads:Video:ReadyToShow"), 1);
    EXPECT_EQ(PlatformSeen::Sent("attribution", {ZQ_SDKAgent::AdjustToken_FirstVideo}), 1);
    Agent().JavaCall("ADS|AdsRewardComplete");
    Seconds(0.1f);
    Agent().JavaCall("ADS|AdsRewardOff");
    // Now 0.3 s after the reward and 0.2 s after the closing, so only the first delay has run out.
    // Another 0.1 s completes the second.
    Seconds(0.2f);
    EXPECT_EQ(n.end, 1);
    EXPECT_EQ(n.cancel, 0) << "a quarter second after its own event";
    Seconds(0.1f);
    EXPECT_EQ(n.cancel, 1);
    EXPECT_EQ(n.shown, 0) << "no opening was reported";

    // The first-video attribution goes out once per install.
    an::Sdk().SetRewardedLoaded(true);
    Request(n);
    EXPECT_EQ(PlatformSeen::Sent("attribution", {ZQ_SDKAgent::AdjustToken_FirstVideo}), 1);
    // The sent mark is kept in the preferences, which is what makes it last beyond one session.
    EXPECT_EQ(engine::Prefs::GetInt(ZQ_SDKAgent::kFirstVideoKey, 0), 1);
}

// Covers both halves of the Huawei interstitial: delayed reloads after failures, and the loaded
// flag that only Java's answers change.
TEST_F(AdMediation, HuaweiInterstitialLoadsAndReloads) {
    Start();
    // Three failed loads: three reloads, each 15 s after its failure.
    for (int i = 0; i < 3; ++i) {
        Agent().JavaCall("ADS|AdsInsertLoadDefeated");
        Seconds(1.0f);
    }
    EXPECT_EQ(PlatformSeen::Design("ads_interstitial_loadFail"), 3);
    EXPECT_FALSE(HuaWeiAds::InsertAdsIsLoadComplete);
    Seconds(11.5f); // 14.5, 13.5 and 12.5 s after the three failures
    EXPECT_EQ(Java("loadInterstitialAd"), 0);
    // Each failure has its own timer. They fell at 0, 1 and 2 s and fire at 15, 16 and 17 s; the
    // checks at 15.5, 16.5 and 17.5 s see one, two and three reloads.
    for (int i = 1; i <= 3; ++i) {
        Seconds(1.0f);
        EXPECT_EQ(Java("loadInterstitialAd"), i);
    }

    // A loaded interstitial stays loaded after its show until the reload answers.
    an::Sdk().interstitialAvailable = true;
    Agent().JavaCall("ADS|AdsInsertLoadComplete");
    EXPECT_TRUE(HuaWeiAds::InsertAdsIsLoadComplete);
    EXPECT_TRUE(Agent().IsInterstitialAdsAvailable());
    // The first show does not clear the loaded flag, so the second also goes to Java and does not
    // fall through to the second network.
    ZQ_AdsSDK::Instance()->ShowInter();
    ZQ_AdsSDK::Instance()->ShowInter();
    EXPECT_EQ(Java("showInterstitialAd"), 2) << "a second request in between shows again";
    EXPECT_EQ(fake().Count("show video"), 0);
    // Only this answer from Java takes the flag down again.
    Agent().JavaCall("ADS|AdsInsertLoadDefeated");
    EXPECT_FALSE(HuaWeiAds::InsertAdsIsLoadComplete);
    EXPECT_EQ(PlatformSeen::Design("Ads:Inter:OnShow") + PlatformSeen::Design("Ads:Inter:OnClose"),
              0)
        << "Huawei interstitials raise no mediation events";
}

// Covers a message without a name, one with an empty name, one in the wrong case and names that no
// action is tied to. Each is logged when it arrives, but none may run an action, track an event or
// start a reload.
TEST_F(AdMediation, HuaweiMessagesOutsideTheTableDoNothing) {
    Start();
    Frames(2); // the second network's first loads
    Counts n;
    Request(n);
    // Cleared after the request, which itself makes a Java call and tracks an event; whatever is
    // found later comes from the messages.
    PlatformSeen::Clear();
    engine::Debug::Capture log;
    for (const char* raw : {"ADS", "ADS|", "ADS|adsrewardopen", "ADS|AdsRewardShowDefeated",
                            "ADS|AdsRewardLoadComplete", "ADS|AdsInsertOff"})
        Agent().JavaCall(raw);
    // Longer than both the quarter-second callback delay and the 15 s reload delay.
    Seconds(20.0f);
    EXPECT_EQ(n.shown + n.end + n.cancel, 0);
    EXPECT_TRUE(AnalyticsSink::events().empty());
    EXPECT_EQ(an::calls().size(), 0u) << "no reload";
    EXPECT_TRUE(log.Contains("收到java广告消息:", engine::Debug::Level::Log));
    EXPECT_FALSE(log.Contains("打开奖励广告", engine::Debug::Level::Log)) << "case matters";

    // A failed splash or video load asks again 15 s later.
    Agent().JavaCall("ADS|AdsSplashLoadDefeated");
    Agent().JavaCall("ADS|AdsRewardLoadDefeated");
    EXPECT_EQ(PlatformSeen::Design("ads_Splash_loadFail"), 1);
    Seconds(15.1f);
    EXPECT_EQ(Java("LoadSplashAd"), 1);
    EXPECT_EQ(Java("LoadRewardAd"), 1);
}

// The setting may be a name or a number, 0 being Mopub. A missing entry quietly gives Huawei. An
// unknown name, a number out of range or text that is not JSON also gives Huawei, but logs an
// error.
TEST_F(AdMediation, TheSettingsNameTheFirstNetworkAndABadValueKeepsHuawei) {
    struct Case {
        const char* json;
        AdsPlatform first;
        bool error;
    };
    const Case cases[] = {
        {R"({"firstPlayform": "Mopub"})", AdsPlatform::Mopub, false},
        {R"({"firstPlayform": 0})", AdsPlatform::Mopub, false},
        {R"({"firstPlayform": "HuaWei"})", AdsPlatform::HuaWei, false},
        {R"({})", AdsPlatform::HuaWei, false},
        {R"({"firstPlayform": "Nowhere"})", AdsPlatform::HuaWei, true},
        {R"({"firstPlayform": 7})", AdsPlatform::HuaWei, true},
        {"not json", AdsPlatform::HuaWei, true},
    };
    // The process id in the folder name keeps test processes running at the same time from
    // overwriting each other's settings.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("fizzlepop-ads-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root); // the resource root is the LevelRes folder
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        SetUp();
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before Instance() reads it.
        std::ofstream(root / "ZQ_AdsSDK.json") << c.json;
        engine::Resources::SetRoot(root);
        engine::Debug::Capture log;
        ZQ_AdsSDK* ads = ZQ_AdsSDK::Instance();
        ASSERT_NE(ads, nullptr);
        EXPECT_EQ(ads->firstPlayform, c.first);
        EXPECT_EQ(log.Count(engine::Debug::Level::Error) > 0, c.error);
        engine::Resources::SetRoot({});
        TearDown();
    }
    std::filesystem::remove_all(root);
}

// Without the settings Instance() returns null, and every call through the agent has to cope with
// that: no video is offered, and a request or the start-up does nothing.
TEST_F(AdMediation, MissingSettingsLeaveTheGameWithoutAds) {
    engine::Resources::SetRoot(engine::Resources::root() / "no-such-folder");
    engine::Debug::Capture log;
    EXPECT_EQ(ZQ_AdsSDK::Instance(), nullptr);
    EXPECT_TRUE(log.ContainsError("no ZQ_AdsSDK pfb"));
    EXPECT_FALSE(Agent().HasRewardVideo());
    Counts n;
    Request(n);
    Agent().InitAds();
    EXPECT_EQ(Java("ShowRewardedVideo"), 0);
    engine::Resources::SetRoot({});
}

// The fake that delivers the listener calls each frame is the SDK installed, whatever it was
// installed as, and a reset gives a fake again.
TEST_F(AdMediation, TheFakeIsTheInstalledSdk) {
    // A type of its own, to show that Fake() finds an installed fake by what it is and not by how
    // it was installed.
    struct Derived final : Fake {};
    auto derived = std::make_unique<Derived>();
    // Taken before the move, which leaves the unique_ptr empty.
    Derived* installed = derived.get();
    AdNetworkSdk::SetSdk(std::move(derived));
    EXPECT_EQ(AdNetworkSdk::Fake(), installed);
    EXPECT_EQ(&AdNetworkSdk::Current(), installed);
    // Passing null removes the derived SDK and brings in a plain fake, so `installed` must not be
    // used from here on.
    AdNetworkSdk::SetSdk(nullptr);
    Fake* fresh = AdNetworkSdk::Fake();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(&AdNetworkSdk::Current(), fresh);
    // The plain fake is cleared at a reset, not made again.
    AdNetworkSdk::SetSdk(nullptr);
    // The same address as before, so references to the plain fake stay valid across a reset.
    EXPECT_EQ(AdNetworkSdk::Fake(), fresh);
}

} // namespace
