// Wall-clock stamps of M_Functions: local calendar time counted as seconds since
// 1970-01-01 00:00 local time (no time zone), as the engine's clock gives it.

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/Clock.h"
#include "foundation/tuning/M_Functions.h"

namespace {

double LocalNow() {
    return engine::Clock::Now();
}

// Nearest whole number, a half going to the even neighbour.
std::int64_t RoundHalfEven(double x) {
    double f = std::floor(x);
    const double frac = x - f;
    // 2.5 stays 2 and 3.5 becomes 4. Testing for "not zero" also catches negative odd values,
    // where fmod gives -1.
    if (frac > 0.5 || (frac == 0.5 && std::fmod(f, 2.0) != 0.0)) f += 1.0;
    return static_cast<std::int64_t>(f);
}

struct CivilDate {
    std::int64_t year;
    int month; // 1..12
    int day;   // 1..31
};

// Gregorian date of a day count since 1970-01-01.
CivilDate CivilFromDays(std::int64_t z) {
    // Shifts the count to start at 1 March of year 0, which puts the leap day at the end of each
    // counted year.
    z += 719468;
    // An era is 400 years or 146097 days; the adjustment for negative z makes the division round
    // down, so doe stays within 0..146096.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March = 0. Day-of-year 31 gives (155 + 2) / 153 = 1, April, and the next
    // line gives day 1.
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // January and February close the March-based year, so they belong to the following calendar
    // year.
    return {static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2 ? 1 : 0), static_cast<int>(m),
            static_cast<int>(d)};
}

// The inverse of CivilFromDays: 1970-01-01 is counted as day 306 of the March-based year 1969 and
// comes out as 0.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * static_cast<unsigned>(m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Plain division truncates toward zero and would put second -1 in day 0; this gives day -1.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

} // namespace

std::int64_t M_Functions::GetTimeStampToInt64() {
    return RoundHalfEven(LocalNow());
}

std::string M_Functions::GetTimeStamp() {
    return std::to_string(GetTimeStampToInt64());
}

int M_Functions::GetTodaysDate() {
    return static_cast<int>(std::trunc(LocalNow() / 86400.0));
}

// Positive while the given time lies ahead, negative once it has passed; the fraction is dropped
// toward zero.
int M_Functions::GetSecondsSpan(double time) {
    return static_cast<int>(std::trunc(time - LocalNow()));
}

int M_Functions::GetTimeLastToday() {
    const std::int64_t s = GetTimeStampToInt64();
    const std::int64_t d = DailyTaskRefreshTimeInSeconds;
    // Seconds to the next multiple of d, which must not be zero. With d = 86400, s = 90000 gives
    // 82800; exactly on a multiple the outer remainder turns a full period into 0.
    return static_cast<int>((d * (s / d + 1) - s) % d);
}

int M_Functions::GetNextNoonTime() {
    const double now = LocalNow();
    const std::int64_t s = RoundHalfEven(now);
    // Rounding picks the nearest midnight: today's before noon, tomorrow's after it. Adding 43200
    // then gives the coming noon, so 10:00 yields 7200 and 15:00 yields 75600.
    const std::int64_t n = RoundHalfEven(now / 86400.0);
    return static_cast<int>((n * 86400 - s + 43200) % 129601);
}

int M_Functions::GetIso8601WeekOfYear(double time) {
    const std::int64_t days = FloorDiv(static_cast<std::int64_t>(std::floor(time)), 86400);
    // Day 0 was a Thursday: (0 + 3) % 7 + 1 = 4. The extra + 7 keeps days before 1970 in range.
    const int isoWeekday = static_cast<int>(((days + 3) % 7 + 7) % 7) + 1; // Mon=1..Sun=7
    // The Thursday of the date's week decides the week's year; weeks count from Monday.
    const std::int64_t thursday = days - (isoWeekday - 1) + 3;
    const CivilDate td = CivilFromDays(thursday);
    // Counted from 0. Friday 2021-01-01 has its Thursday on 2020-12-31, day 365, so it falls in
    // week 365 / 7 + 1 = 53.
    const std::int64_t dayOfYear = thursday - DaysFromCivil(td.year, 1, 1);
    return static_cast<int>(dayOfYear / 7 + 1);
}

// Calling it again restarts the measurement. The build, guide and friend stamps are separate
// fields, so their spans may overlap.
void M_Functions::SetBuildStartTime() {
    BuildUsedTime = GetTimeStampToInt64();
}
// Reading leaves the stamp in place, so repeated calls measure from the same start.
std::int64_t M_Functions::GetBuildUsedTime() {
    return GetTimeStampToInt64() - BuildUsedTime;
}
void M_Functions::SetNoobGuideStartTime() {
    NoobGuideTime = GetTimeStampToInt64();
}
std::int64_t M_Functions::GetNoobGuideTime() {
    return GetTimeStampToInt64() - NoobGuideTime;
}
void M_Functions::SetFriendStartTime() {
    FriendUsedTime = GetTimeStampToInt64();
}
std::int64_t M_Functions::GetFriendUsedTime() {
    return GetTimeStampToInt64() - FriendUsedTime;
}
