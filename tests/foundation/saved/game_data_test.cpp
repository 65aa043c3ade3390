/*
 * Exercises the core of M_GameData: the heart timer, the hearts-full notification, the named
 * components on the GameData object, product prices, and the encodings of months, stamps, weeks
 * and flags. Time is injected, so a heart test sets hearts, stamp and timer, moves the clock and
 * calls UpdateHeart, which works from the difference between the saved stamp and now. The stamp
 * must be written before the clock moves, or no time seems to have passed. Notifications, ads and
 * analytics are read back from what the desktop SDK recorded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/PlatformSeen.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "foundation/helpers/Glb.h"
#include "foundation/text/LanguageUtil.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/Vals.h"
#include "platform/Aux_PlatformAndroid.h"
#include "platform/ZQ_SDKAgent.h"
#include "platform/ZQ_SDKConfig.h"

namespace {

// Local seconds since 1970 whose heart stamp is 1000 (year-one seconds 6214 * 10^7 + 1000).
constexpr double kT0 = 62140001000.0 - 62135596800.0;

// Fixture that starts at heart stamp 1000 with no saved keys and no recorded SDK calls, so
// expected stamps are simply 1000 plus the seconds given to At.
class GameDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::Prefs::OpenInMemory();
        M_GameData::ResetRuntimeValues();
        PlatformSeen::Clear();
        engine::Clock::Set(kT0);
    }
    void TearDown() override {
        engine::Engine::Reset();
        PlatformSeen::Clear();
        // The text table belongs to a shared instance, and the price tests write to it; clearing
        // it keeps their text out of later tests.
        LanguageUtil::instance().GameText().clear();
    }

    // Counts from kT0 and not from the current time: At(900) after At(600) moves the clock by 300
    // s.
    static void At(double secondsAfterT0) { engine::Clock::Set(kT0 + secondsAfterT0); }

    // Delays of the hearts-full notifications scheduled since the last call.
    static std::vector<int> TakeScheduled() {
        std::vector<int> delays;
        // Entries look like "set 2 1380". The prefix is six characters long, so the delay starts
        // at index 6.
        for (const std::string& e : engine::android::Sdk().notificationLog)
            if (e.rfind("set 2 ", 0) == 0) delays.push_back(std::stoi(e.substr(6)));
        // Clears the whole record, cancels included, so the next call returns only newer entries
        // and NoNotificationCalls starts afresh.
        PlatformSeen::Clear();
        return delays;
    }
    // The hearts-full notification (id 2) set and cancelled on the desktop SDK.
    static int Scheduled() { return PlatformSeen::NotificationsStarting("set 2 "); }
    static int Cancelled() { return PlatformSeen::Notifications("cancel 2"); }
    static bool NoNotificationCalls() { return engine::android::Sdk().notificationLog.empty(); }
    static int OutOfHeartEvents() { return PlatformSeen::Design("OutOfHeart"); }
};

TEST_F(GameDataTest, HeartsWorkedExampleOnInjectedClock) {
    // A step at full hearts writes the stamp and a whole period.
    M_GameData::UpdateHeart();
    EXPECT_EQ(M_GameData::getHeart(), 5);
    EXPECT_EQ(M_GameData::getTimer(), 1800);
    EXPECT_FLOAT_EQ(M_GameData::getTimeStamp(), 1000.0f);
    EXPECT_TRUE(TakeScheduled().empty());

    // A level's first swap spends a heart; the step 600 s later takes it off.
    M_GameData::setHeartUse(true);
    // 600 s of the 1800 s period have passed, leaving 1200, and the spent heart comes off in the
    // same step.
    At(600);
    M_GameData::UpdateHeart();
    EXPECT_EQ(M_GameData::getHeart(), 4);
    EXPECT_EQ(M_GameData::getTimer(), 1200);
    EXPECT_FALSE(M_GameData::getHeartUse());
    EXPECT_TRUE(M_GameData::GetActivityIsUseHeart());
    // The delay is the timer, plus 1800 for each missing heart after the first, plus 180. One
    // heart is missing here: 1200 + 180 = 1380.
    EXPECT_EQ(TakeScheduled(), std::vector<int>{1380});

    M_GameData::setHeartUse(true);
    At(900);
    M_GameData::UpdateHeart();
    EXPECT_EQ(M_GameData::getHeart(), 3);
    EXPECT_EQ(M_GameData::getTimer(), 900);
    // Two hearts are missing now: 900 + 1800 + 180 = 2880.
    EXPECT_EQ(TakeScheduled(), std::vector<int>{2880});

    // No heart spent: one heart earned, the scheduled notification stands untouched.
    At(1900);
    M_GameData::UpdateHeart();
    EXPECT_EQ(M_GameData::getHeart(), 4);
    EXPECT_EQ(M_GameData::getTimer(), 1700);
    EXPECT_TRUE(NoNotificationCalls());
}

TEST_F(GameDataTest, ElapsedExactlyOnePeriodAddsTheHeartOnTheNextStep) {
    M_GameData::setHeart(3);
    M_GameData::SetTimeStamp(M_GameData::GetHeartStampNow());
    M_GameData::setTimer(1800);
    // A timer that lands exactly on 0 does not pay out yet; it has to go below. One second later
    // it is at -1, which gives the heart and leaves 1799.
    At(1800);
    M_GameData::UpdateHeart();
    EXPECT_EQ(M_GameData::getHeart(), 3);
    EXPECT_EQ(M_GameData::getTimer(), 0);
    At(1801);
    M_GameData::UpdateHeart();
    EXPECT_EQ(M_GameData::getHeart(), 4);
    EXPECT_EQ(M_GameData::getTimer(), 1799);
}

TEST_F(GameDataTest, HeartsAboveTheCapKeepTheirCountAndClearTheUse) {
    // Over the cap of 5 nothing is taken or added. The step still clears the use, fills the timer
    // and moves the stamp to 1050, so no old time is counted once hearts drop below the cap.
    M_GameData::setHeart(7); // left over when VIP ended
    M_GameData::setHeartUse(true);
    At(50);
    M_GameData::UpdateHeart();
    EXPECT_EQ(M_GameData::getHeart(), 7);
    EXPECT_EQ(M_GameData::getTimer(), 1800);
    EXPECT_FALSE(M_GameData::getHeartUse());
    EXPECT_FLOAT_EQ(M_GameData::getTimeStamp(), 1050.0f);
    EXPECT_TRUE(NoNotificationCalls());
}

TEST_F(GameDataTest, ReachingTheCapCancelsTheNotification) {
    M_GameData::setHeart(4);
    M_GameData::SetTimeStamp(M_GameData::GetHeartStampNow());
    M_GameData::setTimer(100);
    // The last heart is earned 100 s late, but at the cap that rest is dropped: the timer reads
    // 1800, not 1700. The pending notification would be wrong now, so it is cancelled.
    At(200);
    M_GameData::UpdateHeart();
    EXPECT_EQ(M_GameData::getHeart(), 5);
    EXPECT_EQ(M_GameData::getTimer(), 1800);
    EXPECT_EQ(Cancelled(), 1);
    EXPECT_EQ(Scheduled(), 0);
}

TEST_F(GameDataTest, OutOfHeartIsSentOncePerFallToZero) {
    // A run that starts at 0 hearts sends nothing.
    M_GameData::setHeart(0);
    M_GameData::SetTimeStamp(M_GameData::GetHeartStampNow());
    M_GameData::setTimer(1800);
    M_GameData::UpdateHeart();
    EXPECT_EQ(M_GameData::getHeart(), 0);
    EXPECT_EQ(OutOfHeartEvents(), 0);

    M_GameData::setHeart(1);
    // A step at 1 heart in between makes the next 0 a new fall; the event belongs to the change
    // and not to the state.
    M_GameData::UpdateHeart();
    EXPECT_EQ(M_GameData::getHeart(), 1);

    M_GameData::setHeartUse(true);
    At(10);
    M_GameData::UpdateHeart();
    EXPECT_EQ(M_GameData::getHeart(), 0);
    EXPECT_EQ(OutOfHeartEvents(), 1);
    // Still at 0 hearts, so the count of events must not grow.
    At(20);
    M_GameData::UpdateHeart();
    EXPECT_EQ(OutOfHeartEvents(), 1);
}

TEST_F(GameDataTest, FreshInstallStartsTheFirstPeriodNow) {
    // A heart spent before any step wrote a stamp.
    M_GameData::setHeartUse(true);
    // With no stamp saved there is no elapsed time to measure, so the heart is taken and a whole
    // period begins now. The delay is 1800 + 180 = 1980.
    M_GameData::UpdateHeart();
    EXPECT_EQ(M_GameData::getHeart(), 4);
    EXPECT_EQ(M_GameData::getTimer(), 1800);
    EXPECT_FLOAT_EQ(M_GameData::getTimeStamp(), 1000.0f);
    EXPECT_EQ(TakeScheduled(), std::vector<int>{1980});
    At(600);
    M_GameData::UpdateHeart();
    EXPECT_EQ(M_GameData::getHeart(), 4);
    EXPECT_EQ(M_GameData::getTimer(), 1200);
}

TEST_F(GameDataTest, WrappedStampAddsAndTakesNothing) {
    // A stamp written 100 s before the heart stamp wraps to 0.
    const double nearWrap = 62149999900.0 - 62135596800.0;
    engine::Clock::Set(nearWrap);
    M_GameData::setHeart(3);
    M_GameData::SetTimeStamp(M_GameData::GetHeartStampNow());
    M_GameData::setTimer(600);
    engine::Clock::Set(nearWrap + 700); // stamp now 600, far below the saved one
    // The stamp keeps time modulo 10^7, so it went from 9999900 to 600 and the difference is
    // negative. The step then changes no hearts; it writes the new stamp and restarts the period.
    M_GameData::UpdateHeart();
    EXPECT_EQ(M_GameData::getHeart(), 3);
    EXPECT_EQ(M_GameData::getTimer(), 1800);
    EXPECT_FLOAT_EQ(M_GameData::getTimeStamp(), 600.0f);
    // Normal counting resumes from the new stamp: 1900 s are 100 more than the period, so one
    // heart is added and 1700 remain.
    engine::Clock::Set(nearWrap + 700 + 1900);
    M_GameData::UpdateHeart();
    EXPECT_EQ(M_GameData::getHeart(), 4);
    EXPECT_EQ(M_GameData::getTimer(), 1700);
}

TEST_F(GameDataTest, TestModeNeverLeavesZeroHearts) {
    M_GameData::setHeart(1);
    M_GameData::SetTimeStamp(M_GameData::GetHeartStampNow());
    M_GameData::setTimer(1800);
    M_GameData::setHeartUse(true);
    Vals::Inst()._isTestMod = true;
    // The spent heart would leave 0, but in test mode the count stays at 1.
    M_GameData::UpdateHeart();
    // Put back by hand, since this fixture's TearDown does not touch the flag.
    Vals::Inst()._isTestMod = false;
    EXPECT_EQ(M_GameData::getHeart(), 1);
}

// One row: the saved hearts, whether the player has VIP, and the delays expected at quit. An empty
// list means nothing is scheduled.
struct QuitCase {
    int hearts;
    bool vip;
    std::vector<int> scheduled;
};

class QuitNotificationTest : public GameDataTest, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(QuitNotificationTest, QuitSchedulesTheHeartsFullNotification) {
    const QuitCase& c = GetParam();
    if (c.vip) {
        // Saved as a number; this state raises the cap from 5 to 7 and with it the number of
        // missing hearts.
        engine::Prefs::SetInt("VIPState", 2);
    }
    // Any named component will do. The request creates the GameData object, which has to exist to
    // receive the quit notice.
    M_GameData::getInstance("LevelSounds");
    ASSERT_NE(M_GameData::Container(), nullptr);
    M_GameData::setHeart(c.hearts);
    M_GameData::SetTimeStamp(M_GameData::GetHeartStampNow());
    M_GameData::setTimer(500);
    engine::Engine::NotifyApplicationQuit();
    EXPECT_TRUE(M_GameData::IsDestroying());
    EXPECT_EQ(M_GameData::Container(), nullptr);
    // Quitting only schedules: hearts and timer stay as saved.
    EXPECT_EQ(M_GameData::getHeart(), c.hearts);
    EXPECT_EQ(M_GameData::getTimer(), 500);
    EXPECT_EQ(TakeScheduled(), c.scheduled);
}

// With the timer at 500, 3 of 5 hearts give 500 + 1800 + 180 = 2480. VIP misses four, so 500 + 3 *
// 1800 + 180 = 6080. At 4 of 5 nothing is scheduled.
INSTANTIATE_TEST_SUITE_P(GameData, QuitNotificationTest,
                         ::testing::Values(QuitCase{3, false, {2480}}, QuitCase{3, true, {6080}},
                                           QuitCase{4, false, {}}));

TEST_F(GameDataTest, NamedSingletonsLiveOnTheGameDataObject) {
    EXPECT_FALSE(M_GameData::IsCreatedInstance("LevelSounds"));
    // Has to exist before the first request, because that request creates the object and logs it.
    engine::Debug::Capture capture;
    auto* sounds = M_GameData::getInstance<LevelSounds>("LevelSounds");
    ASSERT_NE(sounds, nullptr);
    EXPECT_TRUE(capture.Contains("Create GameData.", engine::Debug::Level::Log));
    EXPECT_EQ(engine::GameObject::Find("GameData"), M_GameData::Container());
    EXPECT_NE(M_GameData::Container()->GetComponent<M_GameData>(), nullptr);
    EXPECT_EQ(M_GameData::getInstance("LevelSounds"), sounds);
    EXPECT_TRUE(M_GameData::IsCreatedInstance("LevelSounds"));

    // An unknown name gives null and a warning, and is not remembered as created, so asking again
    // is not answered from the record.
    EXPECT_EQ(M_GameData::getInstance("NoSuchComponent"), nullptr);
    EXPECT_TRUE(
        capture.Contains("GameData Type ERROR! (NoSuchComponent)", engine::Debug::Level::Warning));
    EXPECT_FALSE(M_GameData::IsCreatedInstance("NoSuchComponent"));

    M_GameData::RemoveInstance("LevelSounds");
    EXPECT_FALSE(M_GameData::IsCreatedInstance("LevelSounds"));
    // The name is free at once after removal, but a frame runs before it is requested again and a
    // new component is made.
    engine::Engine::Tick(1.0f / 60.0f);
    EXPECT_NE(M_GameData::getInstance("LevelSounds"), nullptr);
}

TEST_F(GameDataTest, PricesStartOfflineAndTakeOnlyKnownAnswers) {
    // Must be set before the component starts, since the start fills every price with this text.
    LanguageUtil::instance().GameText()[LanguageText::DynamicPrice_offline] = "offline";
    M_GameData::getInstance("LevelSounds");
    engine::Engine::Tick(1.0f / 60.0f); // the component starts and asks for every price
    const auto& ids = ZQ_SDKConfig::IAP_SKU_consumes;
    ASSERT_EQ(M_GameData::priceDic.size(), ids.size());
    std::vector<std::string> asked;
    for (const auto& c : engine::android::CallsTo("ConsumeDetails"))
        asked.push_back(std::get<std::string>(c.args.at(0)));
    // Every product is asked for exactly once and in the configured order.
    EXPECT_EQ(asked, ids);
    EXPECT_EQ(M_GameData::GetConsumePriceByID(ids.front()), "offline");

    M_GameData::SetPriceDic(ids.front(), "$0.99");
    // An answer for an unlisted product is dropped, which keeps the table at the size of the
    // product list. Reading such an id gives the offline text.
    M_GameData::SetPriceDic("not.a.product", "$5");
    EXPECT_EQ(M_GameData::GetConsumePriceByID(ids.front()), "$0.99");
    EXPECT_EQ(M_GameData::GetConsumePriceByID("not.a.product"), "offline");
    EXPECT_EQ(M_GameData::priceDic.size(), ids.size());
}

TEST_F(GameDataTest, EmptyOfflineTextEntersZero) {
    LanguageUtil::instance().GameText()[LanguageText::DynamicPrice_offline].clear();
    M_GameData::getInstance("LevelSounds");
    engine::Engine::Tick(1.0f / 60.0f);
    // With no offline text to show, the price reads 0.
    EXPECT_EQ(M_GameData::GetConsumePriceByID(ZQ_SDKConfig::IAP_SKU_consumes.back()), "0");
}

TEST(GameDataEncoding, MonthThirteenIsJanuaryOfTheNextYear) {
    // Month 13 becomes month 1 of the next year, 202613 to 202701. Months 1 to 12 pass through
    // unchanged, December included.
    EXPECT_EQ(M_GameData::CheckYearMonthValid(202613), 202701);
    EXPECT_EQ(M_GameData::CheckYearMonthValid(202612), 202612);
    EXPECT_EQ(M_GameData::CheckYearMonthValid(202601), 202601);
}

TEST(GameDataEncoding, StampsAreRoundedTextAndBadTextReadsZero) {
    engine::Engine::Reset();
    engine::Prefs::OpenInMemory();
    // Halves round to the even number: 100.5 gives 100 and 101.5 gives 102. Cutting off would give
    // 101 for the second, and rounding up 101 for the first.
    engine::Clock::Set(100.5);
    M_GameData::SetStampNow("k");
    EXPECT_EQ(engine::Prefs::GetString("k"), "100");
    engine::Clock::Set(101.5);
    M_GameData::SetStampNow("k");
    EXPECT_EQ(M_GameData::GetStamp("k"), 102);
    EXPECT_EQ(M_GameData::GetStamp("missing"), 0);
    EXPECT_EQ(M_GameData::DayNumber(86400 * 3 + 5), 3);

    // Text that is only partly a number is refused as a whole: the stamp reads 0, not 12, and one
    // error is logged.
    engine::Prefs::SetString("bad", "12x");
    engine::Debug::Capture capture;
    EXPECT_EQ(M_GameData::GetStamp("bad"), 0);
    EXPECT_EQ(capture.Count(engine::Debug::Level::Error), 1);
    engine::Engine::Reset();
}

TEST(GameDataEncoding, WeekNumberUsesTheCalendarYear) {
    engine::Engine::Reset();
    engine::Clock::Set(engine::Clock::FromDate(2024, 12, 31, 12)); // a Tuesday of ISO week 1
    // The number is calendar year * 1000 + ISO week. This day lies in week 1 of 2025 but keeps the
    // year 2024, so it gets a smaller number than the week before, 2024052. Compare such numbers
    // for equality, not for order.
    EXPECT_EQ(M_GameData::GetWeekNumberNow(), 2024001);
    engine::Clock::Set(engine::Clock::FromDate(2025, 6, 18, 12));
    EXPECT_EQ(M_GameData::GetWeekNumberNow(), 2025025);
    engine::Engine::Reset();
}

TEST(GameDataEncoding, FlagReadings) {
    engine::Prefs::OpenInMemory();
    engine::Prefs::SetInt("f", 2);
    // The two readings differ for values other than 0 and 1, so a key has to stay with the reading
    // it was given. The last argument is the value used when the key is absent.
    EXPECT_FALSE(M_GameData::GetFlagIsOne("f", 0));
    EXPECT_TRUE(M_GameData::GetFlagNonZero("f", 0));
    M_GameData::SetFlag("f", true);
    EXPECT_EQ(engine::Prefs::GetInt("f"), 1);
    EXPECT_TRUE(M_GameData::GetFlagNonZero("absent", 1));
}

} // namespace
