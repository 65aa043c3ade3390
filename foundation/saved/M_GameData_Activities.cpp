// Activity slots and energy activities: the solo and energy slots the daily draw fills, the
// day of that draw, the month's record of finished activities and the once-a-day pop-up flags.
#include <algorithm>
#include <string>

#include "engine/Clock.h"
#include "engine/Prefs.h"
#include "foundation/helpers/GameHooks.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/saved/M_GameData.h"

namespace {

using engine::Prefs;

int GetInt(const char* key, int def) {
    return Prefs::GetInt(key, def);
}
void SetInt(const char* key, int value) {
    Prefs::SetInt(key, value);
}
// A missing key reads as 0, so a flag that was never saved is false. Only the exact value 1 counts
// as true; a stored 2 reads as false too.
bool IsOne(const char* key) {
    return Prefs::GetInt(key, 0) == 1;
}

// The step text carries its own colon, as in ":Start", because the name and the step are joined
// with nothing between them.
void SendActivityEvent(const std::string& name, const char* step) {
    GameHooks::Platform().GAEvent(M_Functions::Event_Count_Activity + name + step);
}

// Two kinds of key share this prefix: one finished flag per activity name, and the key ending in
// "Current", which holds the name finished last.
const std::string kCalendar = "MonthlyActivityCalendar_";

} // namespace

// ---- solo slot --------------------------------------------------------------------------------

int M_GameData::GetActivityIndex() {
    // -1 stands for no stored activity, since 0 is a valid index.
    return GetInt("CurrentActivityIndex", -1);
}

// The start event goes out on every call, even when the same index is stored again, so call this
// when an activity starts and not to rewrite a value.
void M_GameData::SetActivityIndex(int index) {
    SendActivityEvent(EnumName(static_cast<ActivityName>(index)), ":Start");
    SetInt("CurrentActivityIndex", index);
}

int M_GameData::GetActivityMap(int index) {
    return Prefs::GetInt("ActivityMap" + std::to_string(index), -1);
}

// The map comes first and the index second. Both are int, so the compiler won't catch swapped
// arguments, and the value would land under another index's key.
void M_GameData::SetActivityMap(int map, int index) {
    Prefs::SetInt("ActivityMap" + std::to_string(index), map);
}

// Levels count from 1 here, so a player with nothing saved starts on level 1 and not 0.
int M_GameData::GetActivityLevel() {
    return GetInt("ActivityLevel", 1);
}

void M_GameData::SetActivityLevel(int level) {
    SetInt("ActivityLevel", level);
}

bool M_GameData::GetIsInActivity() {
    return IsOne("IsInActivity");
}

void M_GameData::SetIsInActivity(bool value) {
    SetFlag("IsInActivity", value);
}

bool M_GameData::GetActivityWin() {
    return IsOne("ActivityWin");
}

void M_GameData::SetActivityWin(bool value) {
    SetFlag("ActivityWin", value);
}

bool M_GameData::GetActivityIsEnd() {
    return IsOne("ActivityIsEnd");
}

// Takes an int, but GetActivityIsEnd answers true for 1 and for no other value.
void M_GameData::SetActivityIsEnd(int value) {
    SetInt("ActivityIsEnd", value);
}

int64_t M_GameData::GetActivityEndTimeStamp() {
    return GetStamp("ActivityEndTimeStamp");
}

void M_GameData::SetActivityEndTimeStamp(int64_t stamp) {
    SetStamp("ActivityEndTimeStamp", stamp);
}

// The clamped form of GetActivityCountdownLong. With an end stamp of 1000 and a clock of 1060 this
// gives 0, while the long form gives -60.
int64_t M_GameData::GetActivityCountdown() {
    return std::max<int64_t>(0, GetActivityCountdownLong());
}

// Goes negative once the end has passed, which tells a caller how long ago that was. Use
// GetActivityCountdown where a negative time would do harm.
int64_t M_GameData::GetActivityCountdownLong() {
    return GetActivityEndTimeStamp() - M_Functions::GetTimeStampToInt64();
}

int M_GameData::GetActivityNextRewardIndex() {
    return GetInt("ActivityNextRewardIndex", 0);
}

void M_GameData::SetActivityNextRewardIndex(int index) {
    SetInt("ActivityNextRewardIndex", index);
}

// The key has no "Activity" in it, unlike the energy slot's ActivityEnergyIsTakePrize. Changing
// the text would lose the saved flag.
bool M_GameData::GetActivityTakePrize() {
    return IsOne("IsTakePrize");
}

void M_GameData::SetActivityTakePrize(bool value) {
    SetFlag("IsTakePrize", value);
}

int64_t M_GameData::getActivityChallengeStartTime() {
    return GetStamp("ChallengeStartTime");
}

void M_GameData::setActivityChallengeStartTime(int64_t stamp) {
    SetStamp("ChallengeStartTime", stamp);
}

// ---- energy slot ------------------------------------------------------------------------------

int M_GameData::GetActivityEnergyIndex() {
    return GetInt("CurrentActivityEnergyIndex", -1);
}

// A negative index empties the slot. It names no activity, so it is stored without a start event.
void M_GameData::SetActivityEnergyIndex(int index) {
    if (index >= 0) SendActivityEvent(EnumName(static_cast<ActivityEnergyName>(index)), ":Start");
    SetInt("CurrentActivityEnergyIndex", index);
}

// Defaults to 0 and not to -1 as GetActivityEnergyIndex does, so 0 can also mean that nothing was
// saved yet.
int M_GameData::GetActivityEnergyBefIndex() {
    return GetInt("CurrentActivityEnergyBefIndex", 0);
}

void M_GameData::SetActivityEnergyBefIndex(int index) {
    SetInt("CurrentActivityEnergyBefIndex", index);
}

bool M_GameData::GetIsInActivityEnergy() {
    return IsOne("IsInActivityEnergy");
}

void M_GameData::SetIsInActivityEnergy(bool value) {
    SetFlag("IsInActivityEnergy", value);
}

bool M_GameData::GetIsFirstIntoActivityEnergy() {
    return IsOne("IsFirstIntoActivityEnergy");
}

void M_GameData::SetIsFirstIntoActivityEnergy(bool value) {
    SetFlag("IsFirstIntoActivityEnergy", value);
}

bool M_GameData::GetActivityEnergyIsEnd() {
    return IsOne("ActivityEnergyIsEnd");
}

void M_GameData::SetActivityEnergyIsEnd(int value) {
    SetInt("ActivityEnergyIsEnd", value);
}

int64_t M_GameData::GetActivityEnergyEndTimeStamp() {
    return GetStamp("ActivityEnergyEndTimeStamp");
}

void M_GameData::SetActivityEnergyEndTimeStamp(int64_t stamp) {
    SetStamp("ActivityEnergyEndTimeStamp", stamp);
}

// Zero once the end stamp is reached; unlike the solo slot there is no variant that shows how far
// past the end the clock is.
int64_t M_GameData::GetActivityEnergyCountdown() {
    return std::max<int64_t>(0,
                             GetActivityEnergyEndTimeStamp() - M_Functions::GetTimeStampToInt64());
}

bool M_GameData::GetActivityEnergyTakePrize() {
    return IsOne("ActivityEnergyIsTakePrize");
}

void M_GameData::SetActivityEnergyTakePrize(bool value) {
    SetFlag("ActivityEnergyIsTakePrize", value);
}

int M_GameData::GetActivityEnergyOneWinBefLv() {
    return GetInt("ActivityEnergyOneWinBefLv", 0);
}

void M_GameData::SetActivityEnergyOneWinBefLv(int value) {
    SetInt("ActivityEnergyOneWinBefLv", value);
}

int M_GameData::GetActivityEnergyOneWinCurLv() {
    return GetInt("ActivityEnergyOneWinCurLv", 0);
}

// Reaching 4 completes the activity. The month's record takes it once, because
// FinishActivityForMonth ignores a name already recorded, but the complete event is sent on each
// call with 4.
void M_GameData::SetActivityEnergyOneWinCurLv(int lv) {
    if (lv == 4) {
        FinishActivityForMonth(ActivityName::OneWin);
        SendActivityEvent(EnumName(ActivityEnergyName::OneWin), ":Complete");
    }
    // The stored level stops at 4: a value of 6 is saved as 4.
    SetInt("ActivityEnergyOneWinCurLv", std::min(lv, 4));
}

// -1 means no reward step is waiting. From 0 upward the value is an index into the activity's
// reward groups.
int M_GameData::GetActivityEnergyOneWinGetReward() {
    return GetInt("ActivityEnergyOneWinGetReward", -1);
}

// Steps stop at 3, the fourth group counted from 0. There is no lower bound, so that -1 can be
// stored to clear the waiting step.
void M_GameData::SetActivityEnergyOneWinGetReward(int value) {
    SetInt("ActivityEnergyOneWinGetReward", std::min(value, 3));
}

int M_GameData::GetActivityEnergyTotalWinBefLv() {
    return GetInt("ActivityEnergyTotalWinBefLv", 0);
}

void M_GameData::SetActivityEnergyTotalWinBefLv(int value) {
    SetInt("ActivityEnergyTotalWinBefLv", value);
}

int M_GameData::GetActivityEnergyTotalWinCurLv() {
    return GetInt("ActivityEnergyTotalWinCurLv", 0);
}

// Caps the level at 20 and does nothing else; completion has its own flag, set through
// SetActivityEnergyTotalWinComplete.
void M_GameData::SetActivityEnergyTotalWinCurLv(int value) {
    SetInt("ActivityEnergyTotalWinCurLv", std::min(value, 20));
}

bool M_GameData::GetActivityEnergyTotalWinComplete() {
    return IsOne("ActivityEnergyTotalWinComplete");
}

void M_GameData::SetActivityEnergyTotalWinComplete(int value) {
    SetInt("ActivityEnergyTotalWinComplete", value);
}

// All three must hold: the energy slot is running, OneWin is the activity in it, and a reward step
// of 0 or more is waiting.
bool M_GameData::GetIsHaveMapsActivtyEnergyReward() {
    return GetIsInActivityEnergy() &&
           GetActivityEnergyIndex() == static_cast<int>(ActivityEnergyName::OneWin) &&
           GetActivityEnergyOneWinGetReward() >= 0;
}

std::vector<ActivityReward> M_GameData::GetMapsActivtyEnergyReward() {
    // Callers test GetIsHaveMapsActivtyEnergyReward first; an index or step outside the
    // configuration answers no rewards.
    const auto& energy = GameHooks::Activities().GetActivityGroup(ActivityGroupType::Energy);
    const int index = GetActivityEnergyIndex();
    const int step = GetActivityEnergyOneWinGetReward();
    // The index is tested before energy is subscripted. -1, the value of an empty slot, leaves
    // here with an empty list.
    if (index < 0 || index >= static_cast<int>(energy.size())) return {};
    const auto& groups = energy[static_cast<std::size_t>(index)].activityInfo.rewardGroups;
    // The same test for the step, whose default is -1. The result is returned by value, so the
    // caller may change its list without touching the configuration.
    if (step < 0 || step >= static_cast<int>(groups.size())) return {};
    return groups[static_cast<std::size_t>(step)].rewardPairGroup;
}

// ---- daily draw -------------------------------------------------------------------------------

int M_GameData::GetRefreshActivityDay() {
    // -1 is lower than any real day number, so a player without a saved draw can't be taken for
    // one who had it today.
    return GetInt("ActivityRefreshNew", -1);
}

void M_GameData::SetRefreshActivityDay(int day) {
    SetInt("ActivityRefreshNew", day);
}

// ---- the month's finished record --------------------------------------------------------------

bool M_GameData::IsActivityHaveFinished(ActivityName name) {
    return Prefs::GetInt(kCalendar + EnumName(name), 0) != 0;
}

// Writes the record without testing whether the activity is in it already, and asks for the
// calendar pop-up each time. FinishActivityForMonth holds that test and also adds the stamp.
void M_GameData::SetActivityFinished(ActivityName name) {
    isOpenMonthlyActivityCalendarPopup = true;
    Prefs::SetString(kCalendar + "Current", EnumName(name));
    Prefs::SetInt(kCalendar + EnumName(name), 1);
}

// Reads through the overload without arguments and writes through the one that takes a value.
void M_GameData::AddActivityStamp() {
    MonthlyActivityCalendarStamp(MonthlyActivityCalendarStamp() + 1);
}

int M_GameData::MonthlyActivityCalendarStamp() {
    return GetInt("MonthlyActivityCalendarStamp", 0);
}

void M_GameData::MonthlyActivityCalendarStamp(int value) {
    SetInt("MonthlyActivityCalendarStamp", value);
}

// Holds the month as year * 100 + month, or 0 before the first check.
int M_GameData::MonthlyActivityCalendarRefreshTime() {
    return GetInt("MonthlyActivityCalendarRefreshTime", 0);
}

void M_GameData::MonthlyActivityCalendarRefreshTime(int yyyymm) {
    SetInt("MonthlyActivityCalendarRefreshTime", yyyymm);
}

// The test must come first. SetActivityFinished sets the flag it reads, and a second pass would
// add another stamp for the same activity.
void M_GameData::FinishActivityForMonth(ActivityName name) {
    if (IsActivityHaveFinished(name)) return;
    AddActivityStamp();
    SetActivityFinished(name);
}

// Starts a new month's record and returns true when it did. Run it before reading the stamps or
// flags, or last month's values are still there.
bool M_GameData::CheckAndClearState() {
    const engine::Clock::Date today = engine::Clock::Today();
    // March 2024 gives 202403 and January 2025 gives 202501, so plain integer comparison follows
    // the calendar across years.
    const int month = today.year * 100 + today.month;
    // With >= a clock set back to an earlier month keeps the record. A first run reads 0 and goes
    // on to clear.
    if (MonthlyActivityCalendarRefreshTime() >= month) return false;
    MonthlyActivityCalendarRefreshTime(month);
    MonthlyActivityCalendarStamp(0);
    ClearAllActivityFinishedState();
    return true;
}

// Walks the enum by number, so it relies on the values from Ice to DoubleSweet being consecutive.
// An activity added outside that range would keep its flag from month to month.
void M_GameData::ClearAllActivityFinishedState() {
    for (int i = static_cast<int>(ActivityName::Ice);
         i <= static_cast<int>(ActivityName::DoubleSweet); ++i)
        Prefs::SetInt(kCalendar + EnumName(static_cast<ActivityName>(i)), 0);
}

// ---- once-a-day pop-up flags ------------------------------------------------------------------

bool M_GameData::CanShowCurrentActivityFirstOfDay(int64_t leftTime, const std::string& word) {
    // An activity with no time left gets no pop-up, whatever day is stored.
    if (leftTime <= 0) return false;
    // The word gives each pop-up its own key. The test is "not today" and not "before today", so a
    // stored day in the future doesn't block the pop-up.
    return Prefs::GetInt("ShowActivityUIFirst" + word, 0) != M_Functions::GetTodaysDate();
}

// Call it with the same word once the pop-up was shown; CanShowCurrentActivityFirstOfDay changes
// nothing itself.
void M_GameData::SetShowCurrentActivityFirstOfDay(const std::string& word) {
    Prefs::SetInt("ShowActivityUIFirst" + word, M_Functions::GetTodaysDate());
}
