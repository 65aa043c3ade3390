/*
 * Pins the engine clock to chosen instants and checks the M_Functions time helpers that read it:
 * stamps, day numbers, countdowns and stopwatches. Each clock test first sets the time, then asks
 * for the value. The ISO week test passes its date as an argument and so needs no fixture.
 */
#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "foundation/tuning/M_Functions.h"

namespace {

class LocalClock : public ::testing::Test {
protected:
    void SetUp() override { engine::Engine::Reset(); }
    // Later tests in the same run would otherwise keep the last time set here.
    void TearDown() override { engine::Clock::UseSystemClock(); }
};

} // namespace

TEST_F(LocalClock, StampRoundsHalfToEven) {
    // Halves go to the even neighbour, so 0.5 gives 0 and 2.5 gives 2 while 1.5 gives 2; just past
    // the half, 2.5001 gives 3.
    const struct {
        double clock;
        long long stamp;
    } cases[] = {{0.5, 0},    {1.5, 2},    {2.5, 2},        {3.5, 4},
                 {2.4999, 2}, {2.5001, 3}, {86400.0, 86400}};
    for (const auto& c : cases) {
        engine::Clock::Set(c.clock);
        EXPECT_EQ(M_Functions::GetTimeStampToInt64(), c.stamp) << c.clock;
        EXPECT_EQ(M_Functions::GetTimeStamp(), std::to_string(c.stamp)) << c.clock;
    }
}

TEST_F(LocalClock, DayNumberAndSecondsToMidnight) {
    engine::Clock::Set(engine::Clock::FromDate(1970, 1, 2));
    EXPECT_EQ(M_Functions::GetTodaysDate(), 1);
    EXPECT_EQ(M_Functions::GetTimeLastToday(), 0); // exactly at midnight
    engine::Clock::Set(engine::Clock::FromDate(1970, 1, 2, 0, 0, 1));
    EXPECT_EQ(M_Functions::GetTimeLastToday(), 86399);
    // The day number must not be taken from the rounded stamp: 86399.9 rounds to 86400, which
    // would already be day 1.
    engine::Clock::Set(engine::Clock::FromDate(1970, 1, 1, 23, 59, 59.9));
    EXPECT_EQ(M_Functions::GetTodaysDate(), 0);
}

TEST_F(LocalClock, SecondsToNextNoon) {
    // At 13:00 the noon of the same day has passed, so the next one is 23 h away, 82800 s.
    const double day = engine::Clock::FromDate(2026, 3, 10);
    const struct {
        double at;
        int left;
    } cases[] = {{day, 43200}, {day + 11 * 3600, 3600}, {day + 13 * 3600, 82800}};
    for (const auto& c : cases) {
        engine::Clock::Set(c.at);
        EXPECT_EQ(M_Functions::GetNextNoonTime(), c.left) << c.at - day;
    }
}

// The span is the argument minus now, so past times are negative; 99.5 - 100 is -0.5 and is cut to
// 0, not -1.
TEST_F(LocalClock, SecondsSpanCutsTowardZero) {
    engine::Clock::Set(100.0);
    EXPECT_EQ(M_Functions::GetSecondsSpan(150.7), 50);
    EXPECT_EQ(M_Functions::GetSecondsSpan(40.0), -60);
    EXPECT_EQ(M_Functions::GetSecondsSpan(99.5), 0);
}

TEST(IsoWeek, YearEndsAndStarts) {
    const struct {
        int y, m, d, week;
    } cases[] = {
        {2024, 12, 31, 1},                   // a Tuesday: week 1 of the next year
        {2021, 1, 1, 53},                    // a Friday: last week of the year before
        {2020, 12, 31, 53},                  // a Thursday
        {2027, 1, 3, 53},                    // a Sunday
        {2026, 12, 18, 51}, {2025, 1, 6, 2}, // a Monday
    };
    for (const auto& c : cases)
        EXPECT_EQ(M_Functions::GetIso8601WeekOfYear(engine::Clock::FromDate(c.y, c.m, c.d)), c.week)
            << c.y << "-" << c.m << "-" << c.d;
}

TEST_F(LocalClock, StopwatchesCountFromTheirStart) {
    engine::Clock::Set(1000.0);
    M_Functions::SetBuildStartTime();
    M_Functions::SetNoobGuideStartTime();
    engine::Clock::Set(1030.0);
    // Started 30 s after the other two, which shows that each stopwatch keeps its own start.
    M_Functions::SetFriendStartTime();
    engine::Clock::Set(1045.0);
    EXPECT_EQ(M_Functions::GetBuildUsedTime(), 45);
    EXPECT_EQ(M_Functions::GetNoobGuideTime(), 45);
    EXPECT_EQ(M_Functions::GetFriendUsedTime(), 15);
}
