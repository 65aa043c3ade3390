// Offers, VIP and no-ads; daily rewards, ad timers and the rate-us gate; activity slots.
#include "tests/foundation/saved/saved_fixture.h"

#include "activities/Activity_Config.h"
#include "engine/Debug.h"
#include "engine/Resources.h"
#include "map/Map_Sources.h"
#include "foundation/saved/OfferEnums.h"
#include "foundation/tuning/M_Functions.h"

namespace {

// Fixture for the offers. Newest writes the saved level directly, so a test can jump to any level
// without playing the ones between.
class OffersTest : public SavedStateTest {
protected:
    static void Newest(int level) { engine::Prefs::SetInt("Dazev3_LastLevel", level); }
};

TEST_F(OffersTest, NoviceWindowFromTheFirstCheckAtTwentyFive) {
    Newest(3);
    EXPECT_FALSE(M_GameData::CanShowNoviceActivity()); // asked early: the player qualifies
    Newest(25);
    // The earlier check saved that the player qualifies, but the window starts only with this
    // check at level 25. It lasts 48 hours, 172800 s from here.
    At(1000);
    EXPECT_TRUE(M_GameData::CanShowNoviceActivity());
    EXPECT_EQ(M_GameData::GetNoviceLeftTimeInSeconds(), 172800);
    // The last second inside the window; at exactly 172800 s the offer is gone, so the end is
    // exclusive.
    At(1000 + 172799);
    EXPECT_TRUE(M_GameData::CanShowNoviceActivity());
    At(1000 + 172800);
    EXPECT_FALSE(M_GameData::CanShowNoviceActivity());
}

TEST_F(OffersTest, FirstAskedAtThirtyNeverQualifies) {
    Newest(30);
    EXPECT_FALSE(M_GameData::CanShowNoviceActivity());
    // The refusal is saved as 2, which sets it apart from 0, the state of a player who was not
    // asked yet.
    EXPECT_EQ(engine::Prefs::GetInt("IsNewPlayerForNovice", 0), 2);
    EXPECT_EQ(M_GameData::NoviceEndTimeStamp(), 0) << "no window was started";
}

TEST_F(OffersTest, WeeklyOfferBoughtIsHiddenUntilTheNextIsoWeek) {
    Newest(51);
    engine::Clock::Set(engine::Clock::FromDate(2026, 3, 9, 9, 0, 0)); // a Monday
    EXPECT_TRUE(M_GameData::CanShowWeeklyActivity());
    // Marks this week's offer as bought. The mark hides it through Sunday, the last day of an ISO
    // week.
    M_GameData::IsAlreadyBuyWeekly(1);
    engine::Clock::Set(engine::Clock::FromDate(2026, 3, 15, 23, 0, 0)); // Sunday
    EXPECT_FALSE(M_GameData::CanShowWeeklyActivity());
    engine::Clock::Set(engine::Clock::FromDate(2026, 3, 16, 8, 0, 0)); // next Monday
    EXPECT_TRUE(M_GameData::CanShowWeeklyActivity());
    // The new week brings a whole 48-hour window and the bought mark reads 0 again, so neither
    // carries over from the week before.
    EXPECT_EQ(M_GameData::GetWeeklyLeftTimeInSeconds(), 172800);
    EXPECT_EQ(M_GameData::IsAlreadyBuyWeekly(), 0);
}

TEST_F(OffersTest, GoldPackLevels) {
    struct Case {
        int newest, pack;
    };
    // Below 55 the sample is five levels on, 54 to 59. From 55 the samples land on the next
    // multiple of five above the newest level: 55 and 56 both give 60, and 60 gives 65.
    for (const Case c : {Case{54, 59}, Case{55, 60}, Case{56, 60}, Case{60, 65}}) {
        // The chosen level is saved, so without this delete the first row's answer would be read
        // again in the later rows.
        engine::Prefs::DeleteKey("GoldPackLevel");
        Newest(c.newest);
        EXPECT_EQ(M_GameData::GetGoldPackLevel(), c.pack) << c.newest;
    }
}

TEST_F(OffersTest, GoldPackCycle) {
    Vals::Inst()._totalLevelCount = 500;
    Newest(40);
    // Reading the start time also sets it when none is saved, so this line begins the first hour.
    const int64_t start = M_GameData::GetGoldPackStartTime();
    // Half an hour in, the pack is on offer; two hours in, it is over, and it stays away until the
    // cycle comes round.
    At(1800);
    EXPECT_TRUE(M_GameData::GetIsGoldPackReady());
    At(7200);
    EXPECT_FALSE(M_GameData::GetIsGoldPackReady());
    // After 21 hours the readiness query itself clears the keys of the old cycle. The next read of
    // the start time then stamps the present, 21 * 3600 s after the first one.
    At(21 * 3600);
    EXPECT_TRUE(M_GameData::GetIsGoldPackReady());
    for (const char* key : {"TodaysGoldPackTimes", "GoldPackLevel", "GoldPackStartTime"})
        EXPECT_FALSE(engine::Prefs::HasKey(key)) << key;
    EXPECT_EQ(M_GameData::GetGoldPackStartTime(), start + 21 * 3600) << "a new hour begins";
    // A new hour has just begun, so this refusal comes from the low level and not from the time.
    Newest(18);
    EXPECT_FALSE(M_GameData::GetIsGoldPackReady());
}

// Both the running and the cancelled subscription give 7 hearts. Only the state without a
// subscription has the normal cap of 5.
TEST_F(OffersTest, CancelledVipStillRaisesTheHeartCap) {
    for (VIPState s : {VIPState::Cancelled_Subscription, VIPState::Subscribe}) {
        M_GameData::SetVIPState(s);
        EXPECT_EQ(M_GameData::GetHeartUpperLimitCount(), 7);
    }
    M_GameData::SetVIPState(VIPState::Not_Subscribed);
    EXPECT_EQ(M_GameData::GetHeartUpperLimitCount(), 5);
}

TEST_F(OffersTest, AdsOffRestartsARunningUnlimitedLivesWindowNow) {
    M_GameData::SetUnlimitedLivesTimeStamp(3600, ResourceItemType::Test);
    // 1000 of the 3600 s are used up, leaving 2600. Turning ads off then counts the saved length
    // again from now, instead of keeping or extending the rest.
    At(1000);
    EXPECT_EQ(M_GameData::GetLifeUnlimitedTimeLeft(), 2600);
    M_GameData::SetIsPlayAds(false);
    EXPECT_FALSE(M_GameData::GetIsPlayAds());
    EXPECT_EQ(M_GameData::GetLifeUnlimitedTimeLeft(), 3600) << "the saved length from now";
    EXPECT_EQ(PlatformSeen::Ads("HideBanner"), 1);
    M_GameData::SetIsPlayAds(true);
    EXPECT_TRUE(M_GameData::GetIsPlayAds());
}

TEST_F(OffersTest, HolidayAwardReadsItsName) {
    EXPECT_EQ(M_GameData::SantaClausAward(), SantaClausAwardType::Empty);
    // Saved as the enumerator's name, not its number, so renaming one would make saved awards
    // unreadable.
    M_GameData::SantaClausAward(SantaClausAwardType::AddOneMove);
    EXPECT_EQ(engine::Prefs::GetString("SantaClausAward"), "AddOneMove");
    EXPECT_EQ(M_GameData::SantaClausAward(), SantaClausAwardType::AddOneMove);
    // A name that matches no enumerator falls back to Empty instead of giving an invalid value.
    engine::Prefs::SetString("SantaClausAward", "Gift");
    engine::Debug::Capture quiet;
    EXPECT_EQ(M_GameData::SantaClausAward(), SantaClausAwardType::Empty);
}

class DailyTest : public SavedStateTest {};

TEST_F(DailyTest, BonusClaimedBeforeMidnightIsBackAfterIt) {
    // Level 8 is past the start level 5 and the show flag is set, so from here on only the claim
    // and the date can change the answer.
    Vals::Inst()._dailyBonusStartLevel = 5;
    engine::Prefs::SetInt("Dazev3_LastLevel", 8);
    M_GameData::CanDailyBonusShow = true;
    engine::Clock::Set(engine::Clock::FromDate(2026, 3, 10, 23, 59, 0));
    EXPECT_TRUE(M_GameData::CheckFreeTurnReward());
    // Choosing a bonus also marks today's as claimed.
    M_GameData::SetDailyBonusID(4);
    EXPECT_FALSE(M_GameData::CheckFreeTurnReward());
    // Only two minutes later, but on a new date: the claim is tied to the calendar day and not to
    // 24 hours.
    engine::Clock::Set(engine::Clock::FromDate(2026, 3, 11, 0, 1, 0));
    EXPECT_TRUE(M_GameData::CheckFreeTurnReward());
    M_GameData::CanDailyBonusShow = false; // no level played in this run yet
    EXPECT_FALSE(M_GameData::CheckFreeTurnReward());
}

TEST_F(DailyTest, GoldChestLevelsSkipMapStarts) {
    // Summing the counts gives the first level of each map: 1, 11, 31, 51 and so on. A chest must
    // not fall on one of these.
    Vals::Inst()._LevelCountPerMap = {10, 20, 20, 25, 25, 25};
    // No level of these brings a new item (those are skipped too).
    engine::Resources::RegisterTemplate(Map_Sources::TemplatePath, [](engine::GameObject& root) {
        root.AddComponent<Map_Sources>();
    });
    // Drops what was loaded before, so that the bare template registered above is the one in use.
    Map_Sources::ResetForTests();
    struct Case {
        int newest, start;
        std::array<int, 3> levels;
    };
    // Chests are four levels apart, counted from the start: 41, 45, 49. From 47 the second would
    // be 51, which opens a map and moves to 52. The third is still counted from the start, 47 + 8
    // = 55, not from the moved one.
    for (const Case c : {Case{40, 41, {41, 45, 49}}, Case{120, 121, {121, 125, 128}},
                         Case{46, 47, {47, 52, 55}}}) { // 51 opens a map
        engine::Prefs::SetInt("Dazev3_LastLevel", c.newest);
        M_GameData::goldChestStartLevel(c.start);
        EXPECT_EQ(M_GameData::GoldChestLevels(), c.levels) << c.newest;
    }
    // Restores the regular template and drops the bare one, so later tests do not see it.
    Map_Sources::RegisterTemplate();
    Map_Sources::ResetForTests();
}

TEST_F(DailyTest, VideoCooldown) {
    EXPECT_EQ(M_GameData::GetRewardAdsCDTime(AdsCDType::Ads_AddGold), 0);
    M_GameData::resetRewardAdsCDTime(AdsCDType::Ads_AddGold);
    // The wait is 1800 s, so 600 s later 1200 remain. Each video type has its own stamp, which is
    // why the heart video is ready meanwhile.
    At(600);
    EXPECT_EQ(M_GameData::GetRewardAdsCDTime(AdsCDType::Ads_AddGold), 1200);
    EXPECT_EQ(M_GameData::GetRewardAdsCDTime(AdsCDType::Ads_AddHeart), 0);
    At(2000);
    EXPECT_EQ(M_GameData::GetRewardAdsCDTime(AdsCDType::Ads_AddGold), 0);
    // The saved stamp now lies in the future. The answer is 0, so a clock set back can't make the
    // wait longer than it was.
    At(-10); // the clock went back
    EXPECT_EQ(M_GameData::GetRewardAdsCDTime(AdsCDType::Ads_AddGold), 0);
}

// The query also records the day, so the calls build on one another and their order matters. A
// next day adds one, the same day changes nothing, and a gap such as 102 to 104 or a step back
// starts again at 0.
TEST_F(DailyTest, ContinuousDays) {
    auto day = [](int d) { engine::Clock::Set(d * 86400.0 + 3600); };
    day(100);
    EXPECT_EQ(M_GameData::ContinuousPlayingDays(), 0);
    day(101);
    EXPECT_EQ(M_GameData::ContinuousPlayingDays(), 1);
    EXPECT_EQ(M_GameData::ContinuousPlayingDays(), 1) << "the same day counts once";
    day(102);
    EXPECT_EQ(M_GameData::ContinuousPlayingDays(), 2);
    day(104);
    EXPECT_EQ(M_GameData::ContinuousPlayingDays(), 0);
    day(105);
    EXPECT_EQ(M_GameData::ContinuousPlayingDays(), 1);
    day(103); // the clock went back
    EXPECT_EQ(M_GameData::ContinuousPlayingDays(), 0);
}

TEST_F(DailyTest, RateUsGate) {
    engine::Prefs::SetInt("Dazev3_LastLevel", 25);
    engine::Prefs::SetInt("WinTime", 2);
    engine::Prefs::SetFloat("Dazev3_TimeStamp", 1000.0f);
    EXPECT_TRUE(M_GameData::GetIsReadyToShowFabulous()) << "the first request shows at once";
    // Showing the request uses up the wins, so a new streak is needed next time.
    EXPECT_EQ(engine::Prefs::GetInt("WinTime", 0), 0);
    // Wins are given back, so the refusal that follows is due to the waiting time alone.
    engine::Prefs::SetInt("WinTime", 2);
    EXPECT_FALSE(M_GameData::GetIsReadyToShowFabulous()) << "one day must pass";
    // A day later on the heart stamp, on the next day of play, with a new streak of two.
    engine::Prefs::SetFloat("Dazev3_TimeStamp", 1000.0f + 86400.0f);
    // The heart stamp and the clock are moved separately, and the gate looks at a day having
    // passed on both.
    At(86400);
    EXPECT_TRUE(M_GameData::GetIsReadyToShowFabulous());
    // This click closes the gate for good: even nine wins do not open it again.
    M_GameData::IsPlayerClickFiveStar(true);
    engine::Prefs::SetInt("WinTime", 9);
    EXPECT_FALSE(M_GameData::GetIsReadyToShowFabulous());
}

TEST_F(DailyTest, FiveGoldVideosWaitForMidnight) {
    Vals::Inst()._goldAdsDelayTimeInMin = 10;
    Vals::Inst()._goldAdsStartLevel = 10;
    engine::Prefs::SetInt("Dazev3_LastLevel", 12);
    engine::Clock::Set(engine::Clock::FromDate(2026, 3, 10, 20, 0, 0));
    EXPECT_TRUE(M_GameData::IsGoldAdsReady());
    // Passing false starts the wait, here 10 minutes or 600 s.
    M_GameData::IsGoldAdsReady(false);
    EXPECT_EQ(M_GameData::GoldAdsTimeCountDownInSeconds(), 600);
    // At five videos the short wait gives way to one until midnight: from 20:00 that is 4 * 3600
    // s.
    M_GameData::SetGoldAdsCount(5);
    EXPECT_EQ(M_GameData::GoldAdsTimeCountDownInSeconds(), 4 * 3600);
    engine::Clock::Set(engine::Clock::FromDate(2026, 3, 11, 0, 0, 1));
    // The first query after midnight finds the videos ready, and the count is back at 0 for the
    // new day.
    EXPECT_TRUE(M_GameData::IsGoldAdsReady());
    EXPECT_EQ(M_GameData::GetGoldAdsCount(), 0);
}

class ActivitySlotsTest : public SavedStateTest {};

// -1 means that no activity or reward is chosen, because 0 is a valid index. Levels start at 1,
// and countdowns with no end saved read 0.
TEST_F(ActivitySlotsTest, FreshDefaults) {
    EXPECT_EQ(M_GameData::GetActivityIndex(), -1);
    EXPECT_EQ(M_GameData::GetActivityEnergyIndex(), -1);
    EXPECT_EQ(M_GameData::GetActivityEnergyOneWinGetReward(), -1);
    EXPECT_EQ(M_GameData::GetActivityLevel(), 1);
    EXPECT_EQ(M_GameData::GetRefreshActivityDay(), -1);
    EXPECT_EQ(M_GameData::GetActivityCountdown(), 0);
    EXPECT_EQ(M_GameData::GetActivityEnergyCountdown(), 0);
    EXPECT_FALSE(M_GameData::GetIsHaveMapsActivtyEnergyReward());
}

TEST_F(ActivitySlotsTest, OneWinStreakFinishesOnlyAtExactlyFour) {
    // 7 is stored as 4, but completion looks at the value passed in, so a clamped setting neither
    // stamps the calendar nor sends an event.
    M_GameData::SetActivityEnergyOneWinCurLv(7);
    EXPECT_EQ(M_GameData::GetActivityEnergyOneWinCurLv(), 4);
    EXPECT_EQ(M_GameData::MonthlyActivityCalendarStamp(), 0);
    EXPECT_EQ(DesignEvents("Activity:OneWin:Complete"), 0);
    M_GameData::SetActivityEnergyOneWinCurLv(4);
    // Repeating the 4 sends the event again, which makes two, while the calendar keeps one stamp
    // for the month.
    M_GameData::SetActivityEnergyOneWinCurLv(4);
    EXPECT_EQ(M_GameData::MonthlyActivityCalendarStamp(), 1) << "one stamp a month";
    EXPECT_EQ(DesignEvents("Activity:OneWin:Complete"), 2);
    EXPECT_TRUE(M_GameData::GetIsShowMonthlyActivityCalendar());
    EXPECT_EQ(engine::Prefs::GetString("MonthlyActivityCalendar_Current"), "OneWin");

    // Other limits clamp too: total wins stop at 20 and the reward index at 3.
    M_GameData::SetActivityEnergyTotalWinCurLv(25);
    M_GameData::SetActivityEnergyOneWinGetReward(9);
    EXPECT_EQ(M_GameData::GetActivityEnergyTotalWinCurLv(), 20);
    EXPECT_EQ(M_GameData::GetActivityEnergyOneWinGetReward(), 3);
    M_GameData::SetActivityEnergyIndex(0);
    // Going back to -1 is no start and sends nothing. The total of 3 events is the two completions
    // and this one start.
    M_GameData::SetActivityEnergyIndex(-1);
    EXPECT_EQ(DesignEvents("Activity:None:Start"), 1);
    EXPECT_EQ(DesignEvents(), 3);
}

TEST_F(ActivitySlotsTest, MonthRollOverOncePerMonth) {
    engine::Clock::Set(engine::Clock::FromDate(2026, 12, 20, 10, 0, 0));
    M_GameData::FinishActivityForMonth(ActivityName::LilySale);
    // The first check of a month clears and returns true; the second finds the month already
    // handled and returns false.
    EXPECT_TRUE(M_GameData::CheckAndClearState());
    EXPECT_FALSE(M_GameData::CheckAndClearState());
    // Finished once more, so that the January check has something to clear.
    M_GameData::FinishActivityForMonth(ActivityName::LilySale);
    engine::Clock::Set(engine::Clock::FromDate(2027, 1, 2, 10, 0, 0));
    // The month number falls from 12 to 1 here, so a test for a larger month would not notice the
    // change.
    EXPECT_TRUE(M_GameData::CheckAndClearState()) << "December to January";
    EXPECT_EQ(M_GameData::MonthlyActivityCalendarStamp(), 0);
    EXPECT_FALSE(M_GameData::IsActivityHaveFinished(ActivityName::LilySale));
}

TEST_F(ActivitySlotsTest, CountdownsAndTheOnceADayFlag) {
    // The end lies 30 s in the past: the plain countdown stops at 0 and the long one goes on to
    // -30.
    M_GameData::SetActivityEndTimeStamp(M_Functions::GetTimeStampToInt64() - 30);
    EXPECT_EQ(M_GameData::GetActivityCountdown(), 0);
    EXPECT_EQ(M_GameData::GetActivityCountdownLong(), -30);
    EXPECT_FALSE(M_GameData::CanShowCurrentActivityFirstOfDay(0, "LuckyEgg"));
    EXPECT_TRUE(M_GameData::CanShowCurrentActivityFirstOfDay(1, "LuckyEgg"));
    // The mark is kept for the day it was set on, so the same query is refused today and allowed
    // again after 86400 s.
    M_GameData::SetShowCurrentActivityFirstOfDay("LuckyEgg");
    EXPECT_FALSE(M_GameData::CanShowCurrentActivityFirstOfDay(1, "LuckyEgg"));
    At(86400);
    EXPECT_TRUE(M_GameData::CanShowCurrentActivityFirstOfDay(1, "LuckyEgg"));
}

TEST_F(ActivitySlotsTest, ClockSetBackBeforeTheActivityEndsIt) {
    ActivityGroup solo;
    solo.groupType = ActivityGroupType::Solo;
    // Two entries, since index 1 is the current activity. Only that one needs a duration.
    solo.activityInfos.resize(2);
    solo.activityInfos[1].activityInfo.duration = 48.0f;
    Activity_Config::Inst().SetGroups({solo});
    engine::Prefs::SetInt("CurrentActivityIndex", 1);
    const int64_t now = M_Functions::GetTimeStampToInt64();
    // A start two hours ahead of now can only mean that the clock was set back.
    M_GameData::setActivityChallengeStartTime(now + 7200); // began "later" than now
    M_GameData::SetIsInActivity(true);
    M_Functions::CheatingInTesting();
    EXPECT_EQ(M_GameData::getActivityChallengeStartTime(), now);
    EXPECT_FALSE(M_GameData::GetIsInActivity());
    EXPECT_TRUE(M_GameData::GetActivityIsEnd());
    // Integer division rounds now down to the full hour before the 48 hours are added. For now =
    // 7300 that is 7200 + 172800 = 180000.
    EXPECT_EQ(M_GameData::GetActivityEndTimeStamp(), 48 * 3600 + now / 3600 * 3600);
    // A clock past the start changes nothing.
    M_GameData::SetIsInActivity(true);
    M_Functions::CheatingInTesting();
    EXPECT_TRUE(M_GameData::GetIsInActivity());
    // This fixture has no TearDown of its own to empty the shared groups, so the test does it.
    Activity_Config::Inst().SetGroups({});
}

} // namespace
