// Free coins: five videos a local day with a wait between them, the gold saved when a video
// ends, the bar and count, the lives chest after the fifth and the reset on a new day.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/PlatformSeen.h"
#include "engine/Resources.h"
#include "engine/App.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/helpers/Glb.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "platform/Aux_PlatformAndroid.h"
#include "shop/FreeCoinManager.h"
#include "support/Frames.h"

using testkit::Seconds;

namespace {

// Plays the free coins screen against a simulated video and a clock the tests move by hand.
// AdsButtonClick asks the platform for a video; its answer adds the gold and the count to
// M_GameData, and the screen then shows the new count, bar and wait. RewardButtonClick opens the
// chest once five videos are counted. The count belongs to a local day and is reset by the first
// read on a new one, so the order of reads and writes matters around a change of day.
class FreeCoins : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::Debug::SetEnabled(false);
        engine::Prefs::OpenInMemory();
        M_GameData::ResetRuntimeValues();
        Vals::ClearCache();
        if (!saved_) saved_ = Vals::Inst(); // before the first case, if SetUp() runs again
        // The player's last level is set to 12 below, which is past this start level; one case
        // drops it to 9 to fall short.
        Vals::Inst()._goldAdsStartLevel = 10;
        // Ten minutes is the 600 seconds the tests expect between two videos.
        Vals::Inst()._goldAdsDelayTimeInMin = 10;
        engine::Clock::Set(engine::Clock::FromDate(2026, 3, 10, 12, 0, 0));
        engine::Prefs::SetInt(M_Functions::LastLevel, 12);
        PlatformSeen::VideoReady(true);
        PlatformSeen::Clear();
    }
    void TearDown() override {
        M_GameData::ResetRuntimeValues();
        // The tuning is shared by the process, so the two values changed in SetUp are put back for
        // other tests.
        if (saved_) Vals::Inst() = *saved_;
        PlatformSeen::VideoReady(true);
        engine::Engine::Reset();
    }
    static FreeCoinManager* Open() {
        FreeCoinManager* f = FreeCoinManager::Open();
        // Gives the new screen a few frames to start and fill in its texts before a test reads
        // them.
        Seconds(0.1f);
        return f;
    }
    // The bar shows progress by its width, 824 when full. After two of five videos it is 824 * 2 /
    // 5 = 329.6.
    static float Bar(FreeCoinManager& f) { return f.m_ProgressBar->sizeDelta.x; }
    // A copy of the tuning from before SetUp changes it. It stays empty until the first SetUp, and
    // TearDown restores from it.
    std::optional<Vals> saved_;
};

TEST_F(FreeCoins, FiveVideosADayEachSavedAtItsEndThenTheWaitToMidnight) {
    FreeCoinManager* f = Open();
    EXPECT_TRUE(f->m_AdsButton->activeSelf());
    EXPECT_FALSE(f->m_CdButton->activeSelf());
    EXPECT_EQ(f->m_ProgressText->text, "0/5");
    EXPECT_FLOAT_EQ(Bar(*f), 0);
    const int gold = M_GameData::GetPlayerGold();
    for (int n = 1; n <= 5; ++n) {
        f->AdsButtonClick();
        // The assertion needs a video to be waiting, so it also proves that the press before it
        // started one.
        ASSERT_TRUE(Aux_PlatformAndroid::AnswerVideoThenClose()) << n;
        Seconds(0.3f);
        EXPECT_EQ(M_GameData::GetPlayerGold(), gold + 20 * n) << "saved at the video's end";
        EXPECT_EQ(M_GameData::GetGoldAdsCount(), n);
        EXPECT_EQ(f->m_ProgressText->text, std::to_string(n) + "/5");
        EXPECT_FLOAT_EQ(Bar(*f), 824.0f * n / 5);
        EXPECT_FALSE(f->m_AdsButton->activeSelf());
        EXPECT_TRUE(f->m_CdButton->activeSelf());
        // The button is hidden by now, but the method is called directly, so the method itself has
        // to refuse while the wait runs.
        f->AdsButtonClick();
        EXPECT_FALSE(Aux_PlatformAndroid::VideoWaiting()) << "waiting: no video";
        // The fifth video has no ten-minute wait after it, so the rest of the round does not
        // apply.
        if (n == 5) break;
        EXPECT_EQ(M_GameData::GoldAdsTimeCountDownInSeconds(), 600);
        Seconds(1.1f);
        EXPECT_FALSE(f->m_CdTimer->text.empty());
        // Moves the clock past the wait; the frames that follow let the open screen notice and
        // bring the button back.
        engine::Clock::Advance(600);
        Seconds(1.1f);
        EXPECT_TRUE(f->m_AdsButton->activeSelf()) << "ready again after the wait";
    }
    // From noon to midnight is 43200 seconds. Four waits of 600 have gone by, which leaves 40800.
    EXPECT_NEAR(M_GameData::GoldAdsTimeCountDownInSeconds(), 12 * 3600 - 4 * 600, 10)
        << "the fifth waits for midnight";
    EXPECT_TRUE(f->m_ParticalEffect->activeSelf());
    EXPECT_TRUE(f->m_kRewardImgTweener1.IsActive()) << "the chest bounces";
    EXPECT_TRUE(f->m_kRewardImgTweener2.IsActive());
    // A new local day starts over at its first read.
    engine::Clock::Set(engine::Clock::FromDate(2026, 3, 11, 0, 0, 1));
    // This has to come first: it is the read that resets the day, and the checks after it look at
    // what the reset left.
    EXPECT_TRUE(M_GameData::IsGoldAdsReady());
    EXPECT_EQ(M_GameData::GetGoldAdsCount(), 0);
    EXPECT_FALSE(M_GameData::HasGoldAdsPrizeGot());
    EXPECT_EQ(engine::Prefs::GetString("lastGoldPlayTime", ""), "0");
}

TEST_F(FreeCoins, TheChestAfterTheFifthAddsHalfAnHourToRunningLivesOnce) {
    M_GameData::GoldAdsTimeCountDownInSeconds(); // today's reset first
    // Set any earlier, the count would be put back to 0 by the day's first read, and the video
    // below would be the first and not the fifth.
    M_GameData::SetGoldAdsCount(4);
    FreeCoinManager* f = Open();
    f->RewardButtonClick();
    EXPECT_FALSE(M_GameData::HasGoldAdsPrizeGot()) << "not before the fifth";
    f->AdsButtonClick();
    ASSERT_TRUE(Aux_PlatformAndroid::AnswerVideo(true, true));
    Seconds(0.3f);
    // Ten minutes already running let the test tell adding from replacing: 600 + 1800 gives 2400.
    M_GameData::SetUnlimitedLivesTimeStamp(600, ResourceItemType::Free);
    f->RewardButtonClick();
    EXPECT_TRUE(M_GameData::HasGoldAdsPrizeGot());
    EXPECT_NEAR(M_GameData::GetLifeUnlimitedTimeLeft(), 2400, 1) << "added to the running time";
    EXPECT_FALSE(f->m_kRewardImgTweener1.IsActive());
    // Stopping the bounce must leave the chest at its resting tilt, not wherever the swing
    // happened to be.
    EXPECT_FLOAT_EQ(f->m_RewardImg->transform().localEulerAngles.z, -10);
    f->RewardButtonClick();
    EXPECT_NEAR(M_GameData::GetLifeUnlimitedTimeLeft(), 2400, 1) << "once";
}

TEST_F(FreeCoins, NothingWithoutAVideoBelowTheStartLevelOrAfterTheClose) {
    PlatformSeen::VideoReady(false);
    // The notice is created from this template; an empty one is enough, since the test looks just
    // at whether the notice exists.
    engine::Resources::RegisterTemplate("LevelRes/UI/NoticeNoAds", [](engine::GameObject&) {});
    FreeCoinManager* f = Open();
    f->AdsButtonClick();
    EXPECT_FALSE(Aux_PlatformAndroid::VideoWaiting());
    EXPECT_TRUE(Glb<Aux_PlatformAndroid>::Inst().mNoAdsObj) << "the no-video notice";
    PlatformSeen::VideoReady(true);
    engine::Prefs::SetInt(M_Functions::LastLevel, 9);
    // The screen is already open, so it has to be told to look at the changed level.
    f->UpdateUIInfo();
    EXPECT_FALSE(f->m_AdsButton->activeSelf()) << "below the start level";
    f->AdsButtonClick();
    EXPECT_FALSE(Aux_PlatformAndroid::VideoWaiting());
    // The level is valid again, so the close is the one thing left that can stop the next press.
    engine::Prefs::SetInt(M_Functions::LastLevel, 12);
    f->CloseButtonClick();
    f->AdsButtonClick();
    // Presses are refused from the moment of the close, although the screen still exists until it
    // has moved out.
    EXPECT_FALSE(Aux_PlatformAndroid::VideoWaiting());
    Seconds(1.0f);
    EXPECT_EQ(engine::GameObject::FindObjectOfType<FreeCoinManager>(), nullptr) << "moved out";
}

// No test code answers the video here; the setting does. "ok" pays 20, "cancel" pays nothing and
// ends the wait, and without the setting the video stays waiting.
TEST_F(FreeCoins, TheDesktopVideoAnswersAsTheSettingSays) {
    struct Case {
        const char* answer;
        int gold; // added once the video has played
        bool waits;
    };
    for (const Case& c : {Case{"ok", 20, false}, Case{"cancel", 0, false}, Case{"", 0, true}}) {
        SCOPED_TRACE(c.answer);
        // Each answer needs a fresh save and screen, so the loop runs SetUp and TearDown itself,
        // on top of the framework's own calls.
        SetUp();
        if (*c.answer) engine::Settings::Set("video_answer", c.answer);
        FreeCoinManager* f = Open();
        const int gold = M_GameData::GetPlayerGold();
        f->AdsButtonClick();
        // The simulated video ends between the first and the second second, so the gold is checked
        // on both sides of that.
        Seconds(1.0f);
        EXPECT_EQ(M_GameData::GetPlayerGold(), gold) << "not before the video's end";
        Seconds(1.0f);
        EXPECT_EQ(M_GameData::GetPlayerGold(), gold + c.gold);
        EXPECT_EQ(Aux_PlatformAndroid::VideoWaiting(), c.waits);
        // A leftover answer could reply in the last round, which must run without one.
        engine::Settings::Unset("video_answer");
        TearDown();
    }
}

} // namespace
