// Monthly and seasonal events: Watering, Fertilizer and DoubleSweet in month windows,
// ValentineDay in its fixed week, and the monthly calendar's prizes and button.
//
// Sections: windows · Watering · Fertilizer · DoubleSweet · ValentineDay · calendar.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Clock.h"
#include "engine/Prefs.h"
#include "foundation/helpers/GameHooks.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"

namespace {

// The calendar's unlock level: entry 33 of the map's item table (-1 without one).
int MonthlyCalendarLevel() {
    return GameHooks::Map().GetItemLevel(33);
}

using engine::Prefs;

constexpr int kTwoDays = 172800;

// Seconds value used for the stamps that get saved; the month windows are measured against
// engine::Clock::Now() instead, so the two should not be mixed in one subtraction.
int64_t Now() {
    return M_Functions::GetTimeStampToInt64();
}

// Packs year and month into one comparable integer: June 2020 gives 2020 * 100 + 6 = 202006.
int CurrentMonth() {
    const engine::Clock::Date d = engine::Clock::Today();
    return d.year * 100 + d.month;
}

// Whole seconds from `now` (local) to local midnight of day 1 of month yyyymm (cut toward
// zero).
int64_t SecondsUntilMonth(int yyyymm, double now) {
    // Unpacks yyyymm again: 202005 gives year 2020 and month 5. The result is positive before that
    // midnight and negative after it; because of the cut, less than a second on either side yields
    // 0.
    const double at = engine::Clock::FromDate(yyyymm / 100, yyyymm % 100, 1);
    return static_cast<int64_t>(std::trunc(at - now));
}
int64_t SecondsUntilMonth(int yyyymm) {
    return SecondsUntilMonth(yyyymm, engine::Clock::Now());
}

// True also when the activity has no record, so callers can treat a missing event and a locked one
// alike.
bool BelowUnlock(ActivityName name) {
    const ActivityInfo* info = GameHooks::Activities().GetActivityInfo(name);
    // Without its record the event cannot run.
    return info == nullptr || M_GameData::getLastLevel() < info->unlockLevel;
}

int ClampSeconds(int64_t v) {
    // Narrows a 64-bit difference to int without wrapping. The limits are symmetric, so the sign
    // survives, which matters to callers that read a negative result as time already over.
    return static_cast<int>(std::clamp<int64_t>(v, -2147483647, 2147483647));
}

// The month window of a stamped event: its time left, stamping the start and sending
// ":Start" the first time it is found open. Each new candy asks for two windows, mostly long
// ended: the clock is read once, and an ended window's start is not worked out.
int StampedWindow(ActivityName name, int start, int end, std::string_view startKey) {
    const double now = engine::Clock::Now();
    const int64_t b = SecondsUntilMonth(end, now);
    // The end is tested first so that a finished window skips the second date calculation. For a
    // window from 202004 to 202005, noon on 30 April leaves b = 43200 and a negative start
    // distance, so an unlocked event is open.
    if (b <= 0 || SecondsUntilMonth(start, now) > 0 || BelowUnlock(name)) return 0;
    // A stamp of 0 means this run has not been announced. Writing the stamp before returning keeps
    // ":Start" to one event per run; the event's Reset method puts 0 back and so allows the next
    // one.
    if (M_GameData::GetStamp(startKey) == 0) {
        M_GameData::SetStamp(startKey, Now());
        GameHooks::Platform().GAEvent(M_Functions::Event_Count_Activity + EnumName(name) +
                                      ":Start");
    }
    return ClampSeconds(b);
}

} // namespace

// ---- Watering -------------------------------------------------------------------------------

int M_GameData::WateringMonthStartTime() {
    return Prefs::GetInt("WateringMonthStartTime", 202004);
}
void M_GameData::WateringMonthStartTime(int yyyymm) {
    Prefs::SetInt("WateringMonthStartTime", yyyymm);
}
int M_GameData::WateringMonthEndTime() {
    // ResetWateringActivity saves the current month plus one, so a December reset stores a value
    // such as 202013. That is why the end month passes through CheckYearMonthValid on reading
    // while the start month does not.
    return CheckYearMonthValid(Prefs::GetInt("WateringMonthEndTime", 202005));
}
void M_GameData::WateringMonthEndTime(int yyyymm) {
    Prefs::SetInt("WateringMonthEndTime", yyyymm);
}
int64_t M_GameData::GetWateringStartTime() {
    return GetStamp("WateringActivityStartTime");
}
void M_GameData::SetWateringStartTime(int64_t stamp) {
    SetStamp("WateringActivityStartTime", stamp);
}
int M_GameData::GetWateringDropCount() {
    return Prefs::GetInt("WateringDropCount", 0);
}
void M_GameData::SetWateringDropCount(int n) {
    Prefs::SetInt("WateringDropCount", n);
}
void M_GameData::AddWateringDropCount() {
    SetWateringDropCount(GetWateringDropCount() + 1);
}
M_GameData::WaterTree M_GameData::GetWateringTreeGrowthState() {
    // Saved as the enumerator's integer value, so reordering or renumbering WaterTree would change
    // what existing saves mean.
    return static_cast<WaterTree>(Prefs::GetInt("WaterTreeState", 0));
}
void M_GameData::SetWateringTreeGrowthState(WaterTree state) {
    Prefs::SetInt("WaterTreeState", static_cast<int>(state));
}
int M_GameData::GetWateringTreeTotalExp() {
    return Prefs::GetInt("WateringTreeTotalExp", 0);
}
void M_GameData::SetWateringTreeTotalExp(int exp) {
    Prefs::SetInt("WateringTreeTotalExp", exp);
}
bool M_GameData::GetWateringPrize() {
    return GetFlagIsOne("WateringClaimPrize", 0);
}
void M_GameData::SetWateringPrize(bool taken) {
    SetFlag("WateringClaimPrize", taken);
}
// Total experience needed to reach a stage, summed from the first `stage` entries: stage 2 adds
// entries 0 and 1. Zero or a negative stage gives 0, and a stage past the table gives the sum of
// the whole table.
int M_GameData::GetNeedWateringExp(int stage) {
    int sum = 0;
    for (int i = 0; i < stage && i < static_cast<int>(m_GrowthExp.size()); ++i)
        sum += m_GrowthExp[static_cast<std::size_t>(i)];
    return sum;
}
int M_GameData::GetWateringTimeLeftInSeconds() {
    // Not a pure read: the first call inside an open window saves the start stamp and sends the
    // start event. The key must be the one GetWateringStartTime and SetWateringStartTime use, or a
    // reset would not rearm it.
    return StampedWindow(ActivityName::Watering, WateringMonthStartTime(), WateringMonthEndTime(),
                         "WateringActivityStartTime");
}
// Clears the player's progress and moves the window to the current month, from its first day up to
// the first day of the next. Zeroing the start stamp lets StampedWindow announce the new run.
void M_GameData::ResetWateringActivity() {
    SetWateringDropCount(0);
    SetWateringTreeGrowthState(WaterTree::Sapling);
    SetWateringTreeTotalExp(0);
    SetWateringPrize(false);
    SetWateringStartTime(0);
    Prefs::SetInt("MonthlyActivityCalendar_Watering", 0);
    // Read once so both ends of the window come from the same month even if midnight passes
    // between the two writes.
    const int month = CurrentMonth();
    WateringMonthStartTime(month);
    WateringMonthEndTime(month + 1);
}

// ---- Fertilizer -----------------------------------------------------------------------------

int M_GameData::FertilizerMonthStartTime() {
    return Prefs::GetInt("FertilizerMonthStartTime", 202005);
}
void M_GameData::FertilizerMonthStartTime(int yyyymm) {
    Prefs::SetInt("FertilizerMonthStartTime", yyyymm);
}
int M_GameData::FertilizerMonthEndTime() {
    return CheckYearMonthValid(Prefs::GetInt("FertilizerMonthEndTime", 202006));
}
void M_GameData::FertilizerMonthEndTime(int yyyymm) {
    Prefs::SetInt("FertilizerMonthEndTime", yyyymm);
}
int64_t M_GameData::GetFertilizerStartTime() {
    return GetStamp("FertilizerActivityStartTime");
}
void M_GameData::SetFertilizerStartTime(int64_t stamp) {
    SetStamp("FertilizerActivityStartTime", stamp);
}
int M_GameData::GetFertilizerCount() {
    return Prefs::GetInt("FertilizerCount", 0);
}
void M_GameData::SetFertilizerCount(int n) {
    Prefs::SetInt("FertilizerCount", n);
}
void M_GameData::AddFertilizerCount() {
    SetFertilizerCount(GetFertilizerCount() + 1);
}
int M_GameData::GetFlowersFertilizerCount(int flower) {
    // One entry per flower, so flower 3 is kept under "FlowersFertilizer_3".
    // ResetFertilizerActivity clears numbers 1 to 9; a wider range of flowers needs that loop
    // widened too.
    return Prefs::GetInt("FlowersFertilizer_" + std::to_string(flower), 0);
}
void M_GameData::SetFlowersFertilizerCount(int flower, int n) {
    Prefs::SetInt("FlowersFertilizer_" + std::to_string(flower), n);
}
int M_GameData::GetFlowersCombinationReward(int line) {
    return Prefs::GetInt("FlowersCombinationReward_" + std::to_string(line), 0);
}
void M_GameData::SetFlowersCombinationReward(int line, int state) {
    Prefs::SetInt("FlowersCombinationReward_" + std::to_string(line), state);
}
bool M_GameData::IsFlowerLineComplete(int line) {
    if (line < 1 || line > static_cast<int>(m_kRewardCombination.size())) return false;
    // Each flower in the line needs a count of at least 3; one flower at 2 is enough to fail the
    // line.
    for (int flower : m_kRewardCombination[static_cast<std::size_t>(line - 1)])
        if (GetFlowersFertilizerCount(flower) <= 2) return false;
    return true;
}
int M_GameData::GetFertilizerTimeLeftInSeconds() {
    return StampedWindow(ActivityName::Fertilizer, FertilizerMonthStartTime(),
                         FertilizerMonthEndTime(), "FertilizerActivityStartTime");
}
void M_GameData::ResetFertilizerActivity() {
    SetFertilizerCount(0);
    // Per-flower and per-line entries have separate keys, so each must be written back to 0 or old
    // progress would carry into the new run.
    for (int flower = 1; flower <= 9; ++flower)
        SetFlowersFertilizerCount(flower, 0);
    for (int line = 1; line <= 8; ++line)
        SetFlowersCombinationReward(line, 0);
    SetFertilizerStartTime(0);
    Prefs::SetInt("MonthlyActivityCalendar_Fertilizer", 0);
    const int month = CurrentMonth();
    FertilizerMonthStartTime(month);
    FertilizerMonthEndTime(month + 1);
}

// ---- DoubleSweet ----------------------------------------------------------------------------

int M_GameData::DoubleSweetMonthStartTime() {
    return Prefs::GetInt("DoubleSweetMonthStartTime", 202006);
}
void M_GameData::DoubleSweetMonthStartTime(int yyyymm) {
    Prefs::SetInt("DoubleSweetMonthStartTime", yyyymm);
}
int M_GameData::DoubleSweetMonthEndTime() {
    return CheckYearMonthValid(Prefs::GetInt("DoubleSweetMonthEndTime", 202007));
}
void M_GameData::DoubleSweetMonthEndTime(int yyyymm) {
    Prefs::SetInt("DoubleSweetMonthEndTime", yyyymm);
}
int64_t M_GameData::DoubleSweetEndTimeStamp() {
    return GetStamp("DoubleSweetEndTimeStamp");
}
void M_GameData::DoubleSweetEndTimeStamp(int64_t stamp) {
    SetStamp("DoubleSweetEndTimeStamp", stamp);
}
int M_GameData::DoubleSweetHaveGetPrize() {
    return Prefs::GetInt("DoubleSweetHaveGetPrize", 0);
}
void M_GameData::DoubleSweetHaveGetPrize(int taken) {
    Prefs::SetInt("DoubleSweetHaveGetPrize", taken);
}
int M_GameData::DoubleSweetStage() {
    return Prefs::GetInt("DoubleSweetStage", 0);
}
void M_GameData::DoubleSweetStage(int stage) {
    Prefs::SetInt("DoubleSweetStage", stage);
}
int M_GameData::DoubleSweetLaunchSkillTime() {
    return Prefs::GetInt("DoubleSweetLaunchSkillTime", 0);
}
// Saves the launch count and asks for the event's window when the new count lands on a threshold.
// The match is exact, so a count that jumps over a threshold does not raise the flag.
void M_GameData::DoubleSweetLaunchSkillTime(int launches) {
    for (int threshold : m_NeedSkillTimes)
        if (launches == threshold) bNeedShowDoubleSweetUI = true;
    Prefs::SetInt("DoubleSweetLaunchSkillTime", launches);
}
int M_GameData::GetDoubleSweetLeftTimeOfMonthSeconds() {
    // Unlike StampedWindow, this saves nothing and sends nothing; it just measures the month. Both
    // 0 and a negative distance to the end come out as 0, meaning closed.
    const int64_t a = SecondsUntilMonth(DoubleSweetMonthStartTime());
    const int64_t b = SecondsUntilMonth(DoubleSweetMonthEndTime());
    if (a > 0 || BelowUnlock(ActivityName::DoubleSweet) || b < 0) return 0;
    return ClampSeconds(b);
}
// The sign carries the state: positive is time left in the player's own 48 hours, negative means
// those hours are over while the month is still open, and 0 means no open month (or the exact
// second of expiry). A hundred seconds past the end gives -100.
int M_GameData::GetDoubleSweetLeftTimeInSeconds() {
    if (GetDoubleSweetLeftTimeOfMonthSeconds() == 0) return 0;
    int64_t end = DoubleSweetEndTimeStamp();
    if (end == 0) { // the player's 48 hours start now
        bNeedShowDoubleSweetUI = true;
        // A new run must not inherit a claimed prize, so the mark is cleared together with setting
        // the end stamp. The launch count is left alone here; ResetDoubleSweetActivity clears it.
        DoubleSweetHaveGetPrize(0);
        end = Now() + kTwoDays;
        DoubleSweetEndTimeStamp(end);
        GameHooks::Platform().GAEvent(M_Functions::Event_Count_Activity + "DoubleSweet:Start");
    }
    return ClampSeconds(end - Now());
}
bool M_GameData::IsInDoubleSweetActivityTime() {
    // Kept in a local because the call may start the 48 hours, and both tests below must judge the
    // same value.
    const int t = GetDoubleSweetLeftTimeInSeconds();
    if (t > 0) return true;
    if (t == 0) return false;
    // After the 48 hours the event stays active just for a player who reached the first threshold
    // and has not taken the prize.
    return DoubleSweetHaveGetPrize() == 0 && DoubleSweetLaunchSkillTime() >= m_NeedSkillTimes[0];
}
bool M_GameData::CanReceiveDoubleSweetReward() {
    // Collecting opens once the personal 48 hours have run out and lasts until the month closes,
    // when t becomes 0 and the answer turns false.
    const int t = GetDoubleSweetLeftTimeInSeconds();
    if (t >= 0 || DoubleSweetHaveGetPrize() != 0) return false;
    return DoubleSweetLaunchSkillTime() >= m_NeedSkillTimes[0];
}
void M_GameData::ResetDoubleSweetActivity() {
    bNeedShowDoubleSweetUI = false;
    // An end stamp of 0 makes the next GetDoubleSweetLeftTimeInSeconds call in an open month start
    // a fresh 48 hours.
    DoubleSweetEndTimeStamp(0);
    DoubleSweetHaveGetPrize(0);
    DoubleSweetStage(0);
    DoubleSweetLaunchSkillTime(0);
    Prefs::SetInt("MonthlyActivityCalendar_DoubleSweet", 0);
    const int month = CurrentMonth();
    DoubleSweetMonthStartTime(month);
    DoubleSweetMonthEndTime(month + 1);
}

// ---- ValentineDay ---------------------------------------------------------------------------

int M_GameData::GetValentineDayProgress() {
    return Prefs::GetInt("ValentineDayProgress", 0);
}
void M_GameData::SetValentineDayProgress(int hearts) {
    Prefs::SetInt("ValentineDayProgress", hearts);
}
int M_GameData::GetValentineDayPrize(int i) {
    return Prefs::GetInt("ValentineDayPrize_" + std::to_string(i), 0);
}
void M_GameData::SetValentineDayPrize(int i) {
    Prefs::SetInt("ValentineDayPrize_" + std::to_string(i), 1);
}
int M_GameData::GetValentineDayFreeToolTime() {
    return Prefs::GetInt("ValentineDayFreeToolTime", 0);
}
void M_GameData::SetValentineDayFreeToolTime(int n) {
    Prefs::SetInt("ValentineDayFreeToolTime", n);
}
int M_GameData::GetValentineDayTimeLeftInSeconds() {
    // The window is tied to 2020, from midnight on 8 February up to midnight on 15 February. At
    // noon on the 14th, b is 43200; outside the week the method returns 0.
    const int64_t a = static_cast<int64_t>(
        std::trunc(engine::Clock::FromDate(2020, 2, 8) - engine::Clock::Now()));
    const int64_t b = static_cast<int64_t>(
        std::trunc(engine::Clock::FromDate(2020, 2, 15) - engine::Clock::Now()));
    if (a > 0 || BelowUnlock(ActivityName::ValentineDay) || b < 0) return 0;
    return ClampSeconds(b);
}

// ---- monthly calendar -----------------------------------------------------------------------

int M_GameData::GetMonthlyActivityPrize(int i) {
    // The refresh time is part of the key, so when it changes the prizes read as untaken without
    // clearing old entries. SetMonthlyActivityPrize must build the identical key, including the
    // spelling "Rewad", which existing saves contain.
    return Prefs::GetInt("MonthlyActivityRewad_" +
                             std::to_string(MonthlyActivityCalendarRefreshTime()) +
                             std::to_string(i),
                         0);
}
void M_GameData::SetMonthlyActivityPrize(int i) {
    Prefs::SetInt("MonthlyActivityRewad_" + std::to_string(MonthlyActivityCalendarRefreshTime()) +
                      std::to_string(i),
                  1);
}
bool M_GameData::CanShowMonthlyActivityCalendarBtn() {
    return getLastLevel() >= MonthlyCalendarLevel();
}
bool M_GameData::IsNewShowMonthlyActivityCalendarBtn() {
    // Equality limits the "new" state to the moment the unlock level itself is the last one; later
    // levels still show the button through CanShowMonthlyActivityCalendarBtn.
    return getIsOpenNewLevel() && getLastLevel() == MonthlyCalendarLevel();
}
