// Monthly and seasonal events; day events.
#include "tests/foundation/saved/saved_fixture.h"

#include "activities/Activity_Config.h"
#include "engine/Debug.h"
#include "support/EventConfig.h"

namespace {

// Fixture for the event timers. A test first sets the activity groups with Events, then the clock,
// and then queries M_GameData, since with no groups a timer such as the watering one reads 0.
class EventsTest : public SavedStateTest {
protected:
    // Activity_Config::Inst() is shared between tests, so its groups are emptied here; otherwise
    // the events unlocked by one test would still be unlocked in the next.
    void TearDown() override {
        Activity_Config::Inst().SetGroups({});
        SavedStateTest::TearDown();
    }
    // Every event unlocked from level 1, with these durations (hours) and sizes.
    static void Events(float hours, int totalLevel = 3) {
        testsupport::AllEvents(hours, totalLevel);
    }
    // Sets an absolute time, d whole days after the clock's zero. The default noon leaves 43200 s
    // of the day, the unit most expectations in DayWindows are built from.
    static void Day(int d, int hour = 12) { engine::Clock::Set(d * 86400.0 + hour * 3600.0); }
};

// Months are stored as year * 100 + month. The end is saved as start + 1, so December gives the
// raw value 202613, and only the getter carries it over to 202701.
TEST_F(EventsTest, ADecemberResetEndsAtTheNextJanuary) {
    Events(24);
    engine::Clock::Set(engine::Clock::FromDate(2026, 12, 5, 9, 0, 0));
    M_GameData::ResetWateringActivity();
    EXPECT_EQ(M_GameData::WateringMonthStartTime(), 202612);
    EXPECT_EQ(engine::Prefs::GetInt("WateringMonthEndTime", 0), 202613);
    EXPECT_EQ(M_GameData::WateringMonthEndTime(), 202701);
    // The end is exclusive: one second before midnight still leaves 1, and midnight itself leaves
    // 0.
    engine::Clock::Set(engine::Clock::FromDate(2027, 1, 1, 0, 0, 0) - 1);
    EXPECT_EQ(M_GameData::GetWateringTimeLeftInSeconds(), 1);
    engine::Clock::Set(engine::Clock::FromDate(2027, 1, 1, 0, 0, 0));
    EXPECT_EQ(M_GameData::GetWateringTimeLeftInSeconds(), 0);
}

TEST_F(EventsTest, TheFirstOpenQueryStampsTheStartOnce) {
    Events(24);
    M_GameData::ResetFertilizerActivity();
    // Asked twice on purpose. The first query stamps the start and sends the Start event; if the
    // second did so too, the event count below would be 2.
    EXPECT_GT(M_GameData::GetFertilizerTimeLeftInSeconds(), 0);
    EXPECT_GT(M_GameData::GetFertilizerTimeLeftInSeconds(), 0);
    EXPECT_EQ(DesignEvents("Activity:Fertilizer:Start"), 1);
    EXPECT_NE(M_GameData::GetFertilizerStartTime(), 0);

    M_GameData::ResetWateringActivity(); // below the unlock level: nothing runs or is stamped
    // With the groups gone the event is locked, so the query must neither run the timer nor stamp
    // a start. The experience table read below does not depend on the groups.
    Activity_Config::Inst().SetGroups({});
    EXPECT_EQ(M_GameData::GetWateringTimeLeftInSeconds(), 0);
    EXPECT_EQ(M_GameData::GetWateringStartTime(), 0);
    EXPECT_EQ(M_GameData::GetNeedWateringExp(3), 600);
    EXPECT_EQ(M_GameData::GetNeedWateringExp(0), 0);
}

TEST_F(EventsTest, DoubleSweetRunsFortyEightHoursOfItsMonth) {
    Events(24);
    // The run starts at this reset, so 48 hours (172800 s) end on March 5 at 10:00:00.
    engine::Clock::Set(engine::Clock::FromDate(2026, 3, 3, 10, 0, 0));
    M_GameData::ResetDoubleSweetActivity();
    EXPECT_EQ(M_GameData::GetDoubleSweetLeftTimeInSeconds(), 172800);
    EXPECT_TRUE(M_GameData::bNeedShowDoubleSweetUI);
    At(0); // T0 is 2026-03-10: the run started a week earlier
    // One second past the end gives -1, so this timer is not cut off at 0.
    engine::Clock::Set(engine::Clock::FromDate(2026, 3, 5, 10, 0, 1));
    EXPECT_EQ(M_GameData::GetDoubleSweetLeftTimeInSeconds(), -1);
    EXPECT_FALSE(M_GameData::IsInDoubleSweetActivityTime());
    // Lowered by hand, so that finding it raised again proves the launch call did it. The launch
    // also reopens the reward and the activity time, although the 48 hours are over.
    M_GameData::bNeedShowDoubleSweetUI = false;
    M_GameData::DoubleSweetLaunchSkillTime(40);
    EXPECT_TRUE(M_GameData::bNeedShowDoubleSweetUI);
    EXPECT_TRUE(M_GameData::CanReceiveDoubleSweetReward());
    EXPECT_TRUE(M_GameData::IsInDoubleSweetActivityTime());
    // The reopened run is still bound to its month: the first second of April closes both.
    engine::Clock::Set(engine::Clock::FromDate(2026, 4, 1, 0, 0, 0));
    EXPECT_FALSE(M_GameData::CanReceiveDoubleSweetReward());
    EXPECT_FALSE(M_GameData::IsInDoubleSweetActivityTime());
    M_GameData::bNeedShowDoubleSweetUI = false;
    // The limit is inclusive: 61 leaves the flag down and 60 raises it. The month does not matter
    // to the flag, as the clock already stands in April.
    M_GameData::DoubleSweetLaunchSkillTime(61);
    EXPECT_FALSE(M_GameData::bNeedShowDoubleSweetUI);
    M_GameData::DoubleSweetLaunchSkillTime(60);
    EXPECT_TRUE(M_GameData::bNeedShowDoubleSweetUI);
}

TEST_F(EventsTest, ValentineWeekIsOver) {
    Events(24);
    EXPECT_EQ(M_GameData::GetValentineDayTimeLeftInSeconds(), 0);
    // A full day is left at the start of February 14, 2020, so the window closes as the 15th
    // begins.
    engine::Clock::Set(engine::Clock::FromDate(2020, 2, 14, 0, 0, 0));
    EXPECT_EQ(M_GameData::GetValentineDayTimeLeftInSeconds(), 86400);
}

// The time left is the start day plus the duration, minus now. 24 h from day 100 ends as day 101
// starts, so noon of day 101 is 43200 s late and gives -43200. Two days after the start the answer
// is 0 whatever the duration: a 72 h run would otherwise have 43200 s left there.
TEST_F(EventsTest, DayWindows) {
    struct Case {
        float hours;
        int day;      // days after the start day
        int expected; // at noon; 43200 is the rest of the day
    };
    // DeliciousCandy: 24 h, 48 h and 72 h runs (it never runs past the day after its start).
    for (const Case c :
         {Case{24, 0, 43200}, Case{24, 1, -43200}, Case{48, 0, 86400 + 43200}, Case{48, 1, 43200},
          Case{48, 2, 0}, Case{72, 1, 86400 + 43200}, Case{72, 2, 0}}) {
        // All rows share one assertion, so the trace is what tells which row failed.
        SCOPED_TRACE(std::to_string(c.hours) + " h, day " + std::to_string(c.day));
        Events(c.hours);
        Day(100);
        // Refreshed while the clock stands on the start day; the clock moves to the queried day
        // only afterwards.
        M_GameData::RefreshDeliciousCandy(100);
        Day(100 + c.day);
        EXPECT_EQ(M_GameData::GetDeliciousCandyTimeLeftInSeconds(), c.expected);
    }
    // A 72-hour LilySale runs to the start of day d + 3.
    Events(72);
    Day(100);
    M_GameData::RefreshLilySale(100);
    // Day 103 begins 43200 s after this noon. DeliciousCandy with the same duration and day reads
    // 0 in the table above.
    Day(102);
    EXPECT_EQ(M_GameData::GetLilySaleTimeLeftInSeconds(), 43200);
}

TEST_F(EventsTest, EarlyCompletionMovesTheDayBack) {
    Events(48);
    engine::Prefs::SetInt("Dazev3_LastLevel", 5);
    Day(100);
    M_GameData::RefreshDeliciousCandy(100);
    // Completing on day 100 saves day 99 as the active day. A 48 h run begun on day 99 would still
    // have 43200 s left at this noon, so the moved day alone does not account for the 0.
    M_GameData::IsDeliciousCandyComplete(true);
    EXPECT_EQ(engine::Prefs::GetInt("DeliciousCandyActiveDay", 0), 99);
    EXPECT_EQ(M_GameData::GetDeliciousCandyTimeLeftInSeconds(), 0);
    M_GameData::DeliciousCandyLevel(6);
    // Setting the same level again must not add a second calendar stamp.
    M_GameData::DeliciousCandyLevel(6);
    EXPECT_EQ(M_GameData::MonthlyActivityCalendarStamp(), 1);
    EXPECT_EQ(M_GameData::GetDeliciousCandyNeedCountByLevel(6), 30);
    M_GameData::DeliciousCandyLevel(1);
    // A rate of 0.8 for 40 collected puts the full amount for level 1 at 50.
    M_GameData::DeliciousCandyCollectCount(40);
    EXPECT_FLOAT_EQ(M_GameData::DeliciousCandyCollectRate(), 0.8f);
    const std::vector<int> order = M_GameData::GetDeliciousCandyTargetList();
    EXPECT_EQ(order.size(), 6u);
}

// Slots are forced open when the eggs left run short. With 16 levels, level 11 leaves 5 eggs for
// the 2 closed slots and forces nothing, while level 15 leaves a single egg and opens slot 4, the
// one drawn last.
TEST_F(EventsTest, LuckyEggsForcedOpenings) {
    Events(24, 16);
    M_GameData::RefreshLuckyEggs(M_Functions::GetTodaysDate());
    for (int i = 0; i < 4; ++i)
        M_GameData::SetLuckyEggsRewardsOpen(i);
    M_GameData::LuckyEggsLevel(11);
    EXPECT_EQ(M_GameData::LuckyEggsRewardsCount(), 4) << "5 eggs left for 2 slots";
    M_GameData::LastLuckyEggsId(4);
    M_GameData::LuckyEggsLevel(15);
    EXPECT_EQ(M_GameData::GetLuckyEggsRewards(), (std::array<int, 6>{1, 1, 1, 1, 1, 0}))
        << "the slot drawn last opens";
    M_GameData::SetLuckyEggsRewardsOpen(5);
    EXPECT_TRUE(M_GameData::IsLuckyEggsGiftReady());
    // With all six slots open there is nothing left to draw, which is reported as -1.
    EXPECT_EQ(M_GameData::GetLuckyEggsRandomRewards(), -1);

    // A new run has to start with closed slots, or those left open above would make the final
    // count of 6 prove nothing.
    M_GameData::RefreshLuckyEggs(M_Functions::GetTodaysDate());
    for (int i = 0; i < 4; ++i)
        M_GameData::SetLuckyEggsRewardsOpen(i);
    M_GameData::LastLuckyEggsId(2); // drawn last but already open: all closed slots open
    M_GameData::LuckyEggsLevel(15);
    EXPECT_EQ(M_GameData::LuckyEggsRewardsCount(), 6);
}

TEST_F(EventsTest, CandyBoomNextTargetDiffers) {
    Events(24, 3);
    // Repeated over many refreshes, because a single differing pair could be chance.
    for (int i = 0; i < 20; ++i) {
        M_GameData::RefreshCandyBoom(M_Functions::GetTodaysDate());
        EXPECT_NE(M_GameData::CandyBoomLevel(), M_GameData::CandyBoomLevelNext());
    }
}

TEST_F(EventsTest, LilySaleSoldOutTwice) {
    Events(24);
    EXPECT_EQ(M_GameData::LilySaleCanBuyCount(), 3);
    // Each setting to 0 sends its own Complete event, but the month gets just one calendar stamp.
    M_GameData::LilySaleCanBuyCount(0);
    M_GameData::LilySaleCanBuyCount(0);
    EXPECT_EQ(DesignEvents("Activity:LilySale:Complete"), 2);
    EXPECT_EQ(M_GameData::MonthlyActivityCalendarStamp(), 1);
}

TEST_F(EventsTest, UnFullStarLevelsFromTheSavedStars) {
    // A saved-state fixture of passed levels: 1 has 3 stars, 2 has 1, 3 has 2, 4 has 0, 5 is
    // the newest level (its stars are not counted).
    engine::Prefs::SetInt("Dazev3_LastLevel", 5);
    // Only the first element names std::pair; the list's element type is deduced from it, so it
    // can't be shortened like the others.
    for (auto [level, stars] : {std::pair{1, 3}, {2, 1}, {3, 2}, {4, 0}, {5, 2}})
        engine::Prefs::SetInt("Dazev3_Level" + std::to_string(level), stars);
    M_GameData::ConstructUnFullStarLevelData();
    EXPECT_EQ(M_GameData::m_UnFullStarLevelList, (std::vector<int>{2, 3}));
    // Test mode also lists level 4 with its 0 stars. Level 5 stays out, being the newest. The list
    // is rebuilt and not appended to, or 2 and 3 would appear twice.
    Vals::Inst()._isTestMod = true;
    M_GameData::ConstructUnFullStarLevelData();
    EXPECT_EQ(M_GameData::m_UnFullStarLevelList, (std::vector<int>{2, 3, 4}));
}

TEST_F(EventsTest, AFailedLevelReArmsOneOfferOncePerRun) {
    engine::Prefs::SetInt("Dazev3_LastLevel", 3);
    // This query also records the player as new, so it must come before the jump to level 60; a
    // first query at that level would not qualify.
    EXPECT_TRUE(M_GameData::IsNewPlayerForNovice());
    engine::Prefs::SetInt("Dazev3_LastLevel", 60);
    M_GameData::OnLevelFailedAction();
    EXPECT_FALSE(M_GameData::isAlreadyShowNovice);
    EXPECT_TRUE(M_GameData::isAlreadyShowWeekly);
    // Marks the novice offer as shown again. The second failure then leaves it alone and re-arms
    // the weekly offer instead, so each failure frees one offer.
    M_GameData::isAlreadyShowNovice = true;
    M_GameData::OnLevelFailedAction();
    EXPECT_TRUE(M_GameData::isAlreadyShowNovice);
    EXPECT_FALSE(M_GameData::isAlreadyShowWeekly);
}

} // namespace
