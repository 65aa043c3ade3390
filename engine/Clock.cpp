/*
 * Gives local and UTC time as seconds since 1970, either from the system clock or from a manual
 * one that moves only when told, and converts such seconds to ticks, calendar dates and ISO weeks.
 * One shared state holds the mode, the manual time and an optional UTC offset. Calendar work goes
 * through whole day numbers counted from 1970-01-01, and divisions round down so that times before
 * 1970 work too.
 */
#include "engine/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <optional>

namespace engine {

namespace {

struct ClockState {
    bool manual = false;
    double manualBase = 0;              // the value set
    double manualElapsed = 0;           // advanced since, summed apart so small steps are not lost
    std::optional<std::int64_t> offset; // set by SetUtcOffset
};
ClockState g;

constexpr std::int64_t kSecondsFrom0001To1970 = 62135596800LL;

// The zone's offset at a second: a new candy asks the clock several times, mostly within one
// second, and the zone's rules are read once for the process, so the last second's answer is
// kept.
std::int64_t SystemOffset(std::time_t at) {
    struct Last {
        std::time_t at;
        std::int64_t offset;
        bool valid;
    };
    thread_local Last last{0, 0, false};
    if (last.valid && last.at == at) return last.offset;
    std::tm local{};
    localtime_r(&at, &local);
    last = {at, local.tm_gmtoff, true};
    return local.tm_gmtoff;
}

double SystemUtcNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// Days since 1970-01-01 of a proleptic Gregorian date (month may be out of 1..12).
std::int64_t DaysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
    // Carries months outside 1..12 into the year: month 13 becomes January of the next year, month
    // 0 December of the year before.
    y += (m - 1 >= 0 ? (m - 1) / 12 : (m - 12) / 12);
    m = ((m - 1) % 12 + 12) % 12 + 1;
    // Years are counted from March, which puts the leap day at the very end; January and February
    // belong to the year before.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years hold 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
    return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil. Day 0 gives era 4, doe 135080, yoe 369, doy 306 and mp 10, which
// is 1 January; the last line then turns the March-based 1969 into 1970.
void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = yoe + era * 400;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

// Plain division rounds toward zero, which would put second -1 on day 0; this gives day -1.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

} // namespace

double Clock::Now() {
    if (g.manual) return g.manualBase + g.manualElapsed;
    double utc = SystemUtcNow();
    return utc + static_cast<double>(UtcOffsetSeconds());
}

// The manual time is local, so SetUtcOffset shifts this result under a manual clock, but shifts
// Now() under the system clock.
double Clock::NowUtc() {
    return Now() - static_cast<double>(UtcOffsetSeconds());
}

std::int64_t Clock::UtcOffsetSeconds() {
    if (g.offset) return *g.offset;
    return SystemOffset(std::time(nullptr));
}

void Clock::Set(double localSeconds) {
    g.manual = true;
    g.manualBase = localSeconds;
    g.manualElapsed = 0;
}

void Clock::Advance(double seconds) {
    // Advancing a running system clock first freezes it at the current local time.
    if (!g.manual) Set(Now());
    g.manualElapsed += seconds;
}

void Clock::SetUtcOffset(std::int64_t seconds) {
    g.offset = seconds;
}

void Clock::UseSystemClock() {
    // Also drops an offset set by SetUtcOffset.
    g = ClockState{};
}

bool Clock::isManual() {
    return g.manual;
}

bool Clock::IsLeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int Clock::DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

std::int64_t Clock::Ticks(double localSeconds) {
    double whole = std::floor(localSeconds);
    // Ticks are 1e7 to the second. The fraction is converted apart so the whole seconds stay exact
    // integers; one that rounds up to 10000000 simply carries into the next second.
    auto frac = static_cast<std::int64_t>(std::llround((localSeconds - whole) * 1e7));
    return (static_cast<std::int64_t>(whole) + kSecondsFrom0001To1970) * 10000000LL + frac;
}

Clock::Date Clock::ToDate(double localSeconds) {
    // Rounding down keeps the fraction in 0..1: -0.5 becomes second -1 plus 0.5, that is 23:59:59
    // on 1969-12-31.
    double whole = std::floor(localSeconds);
    auto secs = static_cast<std::int64_t>(whole);
    std::int64_t days = FloorDiv(secs, 86400);
    std::int64_t inDay = secs - days * 86400;
    Date d;
    CivilFromDays(days, d.year, d.month, d.day);
    d.hour = static_cast<int>(inDay / 3600);
    d.minute = static_cast<int>(inDay / 60 % 60);
    d.second = static_cast<int>(inDay % 60);
    d.fraction = localSeconds - whole;
    // days % 7 may be as low as -6, so 11 (4 for Thursday plus 7) keeps the sum positive; day -1
    // gives 3, a Wednesday.
    d.weekday = static_cast<int>(((days % 7) + 11) % 7); // 1970-01-01 was a Thursday
    d.dayOfYear = static_cast<int>(days - DaysFromCivil(d.year, 1, 1) + 1);
    return d;
}

// Values are not range checked but carry over: hour 25 lands on 01:00 the next day.
double Clock::FromDate(int year, int month, int day, int hour, int minute, double second) {
    std::int64_t days = DaysFromCivil(year, month, day);
    return static_cast<double>(days * 86400 + hour * 3600LL + minute * 60LL) + second;
}

int Clock::IsoWeekOfYear(double localSeconds) {
    Date d = ToDate(localSeconds);
    int isoWeekday = d.weekday == 0 ? 7 : d.weekday; // Monday 1 .. Sunday 7
    // 2021-01-01, a Friday, gives (1 - 5 + 10) / 7 = 0, so it belongs to the last week of 2020,
    // week 53.
    int week = (d.dayOfYear - isoWeekday + 10) / 7;
    auto weeksIn = [](int y) {
        int jan1 = ToDate(FromDate(y, 1, 1)).weekday; // 0 Sunday
        // A year has 53 ISO weeks when it starts on a Thursday, or on a Wednesday in a leap year.
        bool longYear = jan1 == 4 || (jan1 == 3 && IsLeapYear(y));
        return longYear ? 53 : 52;
    };
    if (week < 1) return weeksIn(d.year - 1);
    if (week > weeksIn(d.year)) return 1;
    return week;
}

namespace detail {
void AdvanceManualClock(double seconds) {
    // Unlike Clock::Advance, this leaves a system clock running.
    if (g.manual) g.manualElapsed += seconds;
}
void ResetClock() {
    g = ClockState{};
}
} // namespace detail

} // namespace engine
