/*
 * Pins calendar arithmetic and random numbers to exact values. Dates go through FromDate to
 * seconds counted from 1970 and back through ToDate, so the two must agree with each other as well
 * as with the table. The manual clock and the shared random generator are global state: the clock
 * test shows that an engine reset ends manual mode, and the fixture resets around each test.
 */
#include <set>

#include "core_fixture.h"
#include "engine/Clock.h"
#include "engine/Random.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

using ClockTest = EngineTest;

TEST_F(ClockTest, CalendarFieldsOfLocalSeconds) {
    struct Case {
        int y, m, d, hh, mm, ss;
        int weekday, dayOfYear, isoWeek;
    };
    // Weekdays count from Sunday as 0, days of the year from 1. An ISO week belongs to the year
    // that holds its Thursday, so 3 January 2021 is still in week 53 while 30 December 2019 is
    // already in week 1.
    const Case cases[] = {
        {1970, 1, 1, 0, 0, 0, 4, 1, 1},      {1970, 1, 2, 0, 0, 0, 5, 2, 1},
        {2020, 2, 29, 23, 59, 59, 6, 60, 9}, {2020, 12, 31, 12, 0, 0, 4, 366, 53},
        {2021, 1, 3, 8, 0, 0, 0, 3, 53},     {2019, 12, 30, 0, 0, 0, 1, 364, 1},
        {2024, 12, 30, 0, 0, 0, 1, 365, 1},  {2026, 12, 18, 13, 36, 38, 5, 352, 51},
        {2020, 2, 8, 0, 0, 0, 6, 39, 6},
    };
    for (const Case& c : cases) {
        double t = Clock::FromDate(c.y, c.m, c.d, c.hh, c.mm, c.ss);
        Clock::Date d = Clock::ToDate(t);
        EXPECT_EQ(d.year, c.y);
        EXPECT_EQ(d.month, c.m);
        EXPECT_EQ(d.day, c.d);
        EXPECT_EQ(d.hour, c.hh);
        EXPECT_EQ(d.minute, c.mm);
        EXPECT_EQ(d.second, c.ss);
        EXPECT_EQ(d.weekday, c.weekday) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(d.dayOfYear, c.dayOfYear) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(Clock::IsoWeekOfYear(t), c.isoWeek) << c.y << "-" << c.m << "-" << c.d;
    }
    EXPECT_EQ(Clock::FromDate(1970, 1, 2), 86400.0);
    EXPECT_EQ(Clock::FromDate(2020, 13, 1), Clock::FromDate(2021, 1, 1)); // month 13
    // One second before 1970 is still 1969; rounding toward zero would give 1970.
    EXPECT_EQ(Clock::ToDate(-1).year, 1969);
}

TEST_F(ClockTest, TicksCountFromYearOne) {
    EXPECT_EQ(Clock::Ticks(0.0), 621355968000000000LL);
    // A tick is 100 ns, so 1.5 s adds 15 million.
    EXPECT_EQ(Clock::Ticks(1.5), 621355968000000000LL + 15000000LL);
    EXPECT_EQ(Clock::Ticks(Clock::FromDate(1, 1, 1)), 0);
}

TEST_F(ClockTest, ManualClockIsSetAdvancedAndFollowsFrames) {
    Clock::Set(Clock::FromDate(2020, 2, 15, 23, 59, 59));
    Clock::SetUtcOffset(8 * 3600);
    EXPECT_TRUE(Clock::isManual());
    EXPECT_EQ(Clock::NowUtc(), Clock::Now() - 8 * 3600);
    // Sixty steps of 1/60 s carry 23:59:59 over midnight, with a tolerance because the steps do
    // not add up exactly.
    Frames(60);
    EXPECT_NEAR(Clock::Now(), Clock::FromDate(2020, 2, 16), 1e-6);
    Clock::Advance(86400);
    EXPECT_EQ(Clock::Today().day, 17);
    Engine::Reset();
    EXPECT_FALSE(Clock::isManual());
}

using RandomTest = EngineTest;

TEST_F(RandomTest, SameSeedSameSequenceOnEveryRun) {
    Random::InitState(42);
    int a[4] = {Random::Range(0, 100), Random::Range(0, 100), Random::Range(0, 100),
                Random::Range(0, 100)};
    // Pinned: a change here breaks saved replays and the golden determinism tests.
    EXPECT_EQ(a[0], 83);
    EXPECT_EQ(a[1], 62);
    EXPECT_EQ(a[2], 95);
    EXPECT_EQ(a[3], 47);
    // Made after the shared generator has drawn four numbers, yet it begins at the first: each
    // keeps its own state.
    RandomGenerator own(42);
    EXPECT_EQ(own.Range(0, 100), a[0]);
}

TEST_F(RandomTest, RangesHonourTheirBounds) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        seen.insert(v);
        float f = Random::Range(0.95f, 1.05f);
        ASSERT_GE(f, 0.95f);
        ASSERT_LE(f, 1.05f);
        int r = Random::Range(3, 0); // reversed: (0, 3]
        ASSERT_GT(r, 0);
        ASSERT_LE(r, 3);
    }
    EXPECT_EQ(seen.size(), 3u);
    // Equal bounds leave nothing to draw from, and the bound itself comes back.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

} // namespace
