#pragma once
// The local wall clock and calendar helpers.
//
// Now() is the local date-time as seconds since 1970-01-01 00:00 *local* time (the local
// date-time minus that instant, so midnight local is a multiple of 86400). By default it reads
// the system clock and time zone. Set() freezes it at a value (tests, replays); from then on it
// only moves by Advance() and by Engine::Tick, which adds each frame's unscaled step, until
// UseSystemClock().

#include <cstdint>

namespace engine {

class Clock {
public:
    struct Date {
        int year = 1970, month = 1, day = 1; // month 1..12, day 1..31
        int hour = 0, minute = 0, second = 0;
        double fraction = 0; // of the second, 0..1
        int weekday = 4;     // 0 Sunday .. 6 Saturday
        int dayOfYear = 1;   // 1..366
    };

    static double Now();
    static double NowUtc();
    /// Local minus UTC, in seconds (the system's zone unless set).
    static std::int64_t UtcOffsetSeconds();

    static void Set(double localSeconds);
    static void Advance(double seconds);
    static void SetUtcOffset(std::int64_t seconds);
    static void UseSystemClock();
    static bool isManual();

    /// 100-ns ticks since 0001-01-01 00:00 of the same clock.
    static std::int64_t Ticks(double localSeconds);
    static std::int64_t Ticks() { return Ticks(Now()); }
    /// Proleptic Gregorian calendar fields of a local time.
    static Date ToDate(double localSeconds);
    static Date Today() { return ToDate(Now()); }
    /// Local seconds since 1970 of a calendar date-time (month 13 is January of the next year).
    static double FromDate(int year, int month, int day, int hour = 0, int minute = 0,
                           double second = 0);
    /// ISO-8601 week number 1..53 (weeks start on Monday; week 1 holds the year's first
    /// Thursday).
    static int IsoWeekOfYear(double localSeconds);
    static int DaysInMonth(int year, int month);
    static bool IsLeapYear(int year);
};

namespace detail {
void AdvanceManualClock(double seconds);
void ResetClock();
} // namespace detail

} // namespace engine
