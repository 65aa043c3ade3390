// Daily rewards, ad timers and the rate-us gate: the daily bonus, a joker day's gold chests,
// the victory extras, rewarded-video cooldowns, gold for video, the map gift level, the first
// free pre-level gift and when to ask for a store rating.
//
// Sections: daily bonus · gold chests · victory extras · video pacing · gold for video ·
// others · rate-us.
#include <algorithm>
#include <string>

#include "engine/Prefs.h"
#include "foundation/helpers/GameHooks.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"

namespace {

using engine::Prefs;

int Today() {
    return M_Functions::GetTodaysDate();
}

int64_t Now() {
    return M_Functions::GetTimeStampToInt64();
}

// The enum's number is part of the key, so reordering AdsCDType would hand one kind's saved
// cooldown to another.
std::string CDKey(AdsCDType kind) {
    return "RewardAdsCDTime" + std::to_string(static_cast<int>(kind));
}

} // namespace

// ---- daily bonus ----------------------------------------------------------------------------

bool M_GameData::CheckFreeTurnReward() {
    // Needs the start level, a last claim before today and the CanDailyBonusShow switch. A claim
    // day in the future, left by a clock set forward, keeps the bonus closed until that day has
    // passed.
    return getLastLevel() >= Vals::Inst()._dailyBonusStartLevel && GetTurnRewardTime() < Today() &&
           CanDailyBonusShow;
}

void M_GameData::SetDailyBonusClaimed() {
    SetTurnRewardTime(Today());
}

int M_GameData::GetTurnRewardTime() {
    return Prefs::GetInt("TurnRewardTime", 0);
}

void M_GameData::SetTurnRewardTime(int day) {
    Prefs::SetInt("TurnRewardTime", day);
}

int M_GameData::GetDailyBonusID() {
    return Prefs::GetInt("DailyBonusID", 0);
}

// Storing the id also claims today's bonus, so CheckFreeTurnReward answers false for the rest of
// the day.
void M_GameData::SetDailyBonusID(int id) {
    SetDailyBonusClaimed();
    Prefs::SetInt("DailyBonusID", id);
}

// BonusBoxCount must not exceed the nine places of the array. Places beyond the count stay 0.
std::array<int, 9> M_GameData::GetBonusTypes() {
    std::array<int, 9> types{};
    for (int box = 0; box < M_Functions::BonusBoxCount; ++box)
        types[static_cast<std::size_t>(box)] = Prefs::GetInt("BonusTypes" + std::to_string(box), 0);
    return types;
}

void M_GameData::SetBonusTypes(int box, BonusType type) {
    Prefs::SetInt("BonusTypes" + std::to_string(box), static_cast<int>(type));
}

void M_GameData::ResetBonusTypes() {
    for (int box = 0; box < M_Functions::BonusBoxCount; ++box)
        SetBonusTypes(box, BonusType::Null);
}

// ---- gold chests of a joker day -------------------------------------------------------------

int M_GameData::GoldChestTimerInDay() {
    // Holds a day number, not a duration: the day whose chests are running, or 0 for none.
    return Prefs::GetInt("GoldChestTimerInDay", 0);
}

void M_GameData::GoldChestTimerInDay(int day) {
    Prefs::SetInt("GoldChestTimerInDay", day);
}

// The default of -10 lies below every real level, so it marks a start that was never set.
int M_GameData::goldChestStartLevel() {
    return Prefs::GetInt("goldChestStartLevel", -10);
}

void M_GameData::goldChestStartLevel(int level) {
    Prefs::SetInt("goldChestStartLevel", level);
}

int M_GameData::goldChestTakeState() {
    return Prefs::GetInt("goldChestTakeState", -1);
}

void M_GameData::goldChestTakeState(int state) {
    Prefs::SetInt("goldChestTakeState", state);
}

// Prepares a new set of chests and tells whether the first one lies on the map of the last level.
// It doesn't store the day; RefreshJoker does that.
bool M_GameData::CheckGoldChestReady() {
    const int last = getLastLevel();
    const Vals& vals = Vals::Inst();
    // Needs the start level, at least ten levels left, as 500 - 491 = 9 is refused and 500 - 490 =
    // 10 passes, and no chest day stored for today or later.
    if (last < vals._GoldChestStartLevel || vals._totalLevelCount - last <= 9 ||
        GoldChestTimerInDay() >= Today())
        return false;
    // Stored before the map test below, because GoldChestLevels works from the saved start. Both
    // writes therefore stay even when the method then answers false.
    goldChestStartLevel(last + 1);
    goldChestTakeState(0);
    return GetMapIdFromMapLevel(GoldChestLevels()[0]) == GetMapIdFromMapLevel(last);
}

// Below level 100 the offsets are 0, 4 and 8, from 100 on 0, 4 and 7. A start of 31 gives 31, 35
// and 39 if GetChestLevel moves none of them; each is moved on its own.
std::array<int, 3> M_GameData::GoldChestLevels() {
    const int s = goldChestStartLevel();
    return {GetChestLevel(s), GetChestLevel(s + 4),
            GetChestLevel(getLastLevel() < 100 ? s + 8 : s + 7)};
}

int M_GameData::GetChestLevel(int level) {
    // Never on a level that introduces an item or opens a map.
    while (GameHooks::Map().HasLevelIcon(level) || IsFirstLevelInMap(level))
        ++level;
    return level;
}

// True during the stored day itself, whereas CheckGoldChestReady wants that day to lie in the
// past.
bool M_GameData::CheckGoldChestCanShow() {
    return getLastLevel() >= Vals::Inst()._GoldChestStartLevel && GoldChestTimerInDay() == Today();
}

int M_GameData::GoldChestTimeLeft() {
    if (!CheckGoldChestCanShow()) return 0;
    // Seconds to the last second of the timestamp's day. One hour into it the remainder is 3600
    // and the result 82799; at the last second it is 0.
    return static_cast<int>(86399 - Now() % 86400);
}

std::string M_GameData::GetGoldChestTimerInfo() {
    return M_Functions::GetTimerInHMS(GoldChestTimeLeft());
}

// ---- victory extras -------------------------------------------------------------------------

void M_GameData::CheckVictoryReward() {
    // The refill runs once per day number. With >= a clock set back gives no second refill.
    if (GetVictoryDayTime() >= Today()) return;
    SetVictoryDayTime(Today());
    SetVictoryHeartTime(2);
    SetVictoryGoldTime(2);
}

int M_GameData::GetVictoryDayTime() {
    return Prefs::GetInt("VictoryDayTime", 0);
}

void M_GameData::SetVictoryDayTime(int day) {
    Prefs::SetInt("VictoryDayTime", day);
}

int M_GameData::GetVictoryHeartTime() {
    // The same 2 that CheckVictoryReward fills in, so a new player has the full count before the
    // first check.
    return Prefs::GetInt("VictoryHeartTime", 2);
}

void M_GameData::SetVictoryHeartTime(int n) {
    Prefs::SetInt("VictoryHeartTime", n);
}

int M_GameData::GetVictoryGoldTime() {
    return Prefs::GetInt("VictoryGoldTime", 2);
}

void M_GameData::SetVictoryGoldTime(int n) {
    Prefs::SetInt("VictoryGoldTime", n);
}

// ---- rewarded-video pacing ------------------------------------------------------------------

void M_GameData::resetRewardAdsCDTime(AdsCDType kind) {
    // Starts the cooldown from now; it does not end one.
    SetStamp(CDKey(kind), Now());
}

// Returns the seconds left, 0 when a video may play. If the cooldown were 300 seconds, a stamp of
// 1000 read at 1100 would give 200.
int M_GameData::GetRewardAdsCDTime(AdsCDType kind) {
    const int64_t stamp = GetStamp(CDKey(kind));
    // No stamp means no video of this kind was recorded, so there is nothing to wait for.
    if (stamp == 0) return 0;
    const int64_t passed = Now() - stamp;
    // Without this exit a stamp in the future would give a wait longer than the whole cooldown.
    if (passed < 0) return 0; // the clock went back
    if (passed <= M_Functions::AdsCDTimeInSeconds)
        return static_cast<int>(stamp + M_Functions::AdsCDTimeInSeconds - Now());
    return 0;
}

int M_GameData::GetPreGiftAdsCount() {
    return Prefs::GetInt("PreGiftAdsTime", 0);
}

void M_GameData::UsePreGiftAds() {
    const int count = GetPreGiftAdsCount() + 1;
    Prefs::SetInt("PreGiftAdsTime", count);
    // The cooldown starts with use 99999 and is restarted by each later use until
    // ResetPreGiftAdsCount sets the count back.
    if (count > 99998) resetRewardAdsCDTime(AdsCDType::Ads_PreGift);
}

void M_GameData::ResetPreGiftAdsCount() {
    Prefs::SetInt("PreGiftAdsTime", 0);
}

int M_GameData::GetPreGiftRefreshDate() {
    return Prefs::GetInt("lastPregiftRefreshDate", 0);
}

void M_GameData::SetPreGiftRefreshDate(int day) {
    Prefs::SetInt("lastPregiftRefreshDate", day);
}

// ---- gold for video -------------------------------------------------------------------------

int64_t M_GameData::GetTimeLong() {
    // A different scale from Now(). lastGoldPlayTime is written and read with this clock, and
    // mixing the two would give a meaningless wait.
    return GetYearOneSecondsNow();
}

// Reading the countdown also starts the new day, so the count and prize flag from yesterday last
// until something calls this.
int M_GameData::GoldAdsTimeCountDownInSeconds() {
    const int today = Today();
    // Any change of date counts, backward too. The zeroed play time puts the end of the delay far
    // in the past, so the first video of a day needs no wait.
    if (Prefs::GetInt("lastGoldPlayDate", 0) != today) {
        Prefs::SetInt("lastGoldPlayDate", today);
        Prefs::SetString("lastGoldPlayTime", "0");
        SetGoldAdsCount(0);
        SetGoldAdsPrizeGot(0);
    }
    const int64_t last = GetStamp("lastGoldPlayTime");
    int64_t c = 0;
    // Below the daily limit the wait runs from the last play: with a delay of 5 minutes, 100
    // seconds after it, 200 are left. At the limit the wait lasts for the rest of the day.
    if (GetGoldAdsCount() < GoldAdsMaxCount)
        c = last + static_cast<int64_t>(Vals::Inst()._goldAdsDelayTimeInMin) * 60 - GetTimeLong();
    else
        c = M_Functions::GetTimeLastToday();
    // A delay already over turns negative and becomes 0, the value IsGoldAdsReady tests for. The
    // upper bound keeps the cast to int in range.
    return static_cast<int>(std::clamp<int64_t>(c, 0, 2147483647));
}

bool M_GameData::IsGoldAdsReady() {
    return getLastLevel() >= Vals::Inst()._goldAdsStartLevel &&
           GoldAdsTimeCountDownInSeconds() == 0;
}

// Passing false starts the delay from now; passing true does nothing. The day's count is raised
// separately through SetGoldAdsCount.
void M_GameData::IsGoldAdsReady(bool ready) {
    if (!ready) SetStamp("lastGoldPlayTime", GetTimeLong());
}

int M_GameData::GetGoldAdsCount() {
    return Prefs::GetInt("GoldAdsCount", 0);
}

void M_GameData::SetGoldAdsCount(int n) {
    Prefs::SetInt("GoldAdsCount", n);
}

bool M_GameData::HasGoldAdsPrizeGot() {
    return GetFlagIsOne("GoldAdsPrize", 0);
}

void M_GameData::SetGoldAdsPrizeGot(int got) {
    Prefs::SetInt("GoldAdsPrize", got);
}

// ---- others ---------------------------------------------------------------------------------

int M_GameData::GetDoubleMoneyAdsShowDay() {
    return Prefs::GetInt("DoubleMoneyAdsShowDay", 0);
}

void M_GameData::SetDoubleMoneyAdsShowDay(int day) {
    Prefs::SetInt("DoubleMoneyAdsShowDay", day);
}

int M_GameData::GetDoubleMoneyAdsShowTimes() {
    return Prefs::GetInt("DoubleMoneyAdsShowTimes", 0);
}

void M_GameData::SetDoubleMoneyAdsShowTimes(int n) {
    Prefs::SetInt("DoubleMoneyAdsShowTimes", n);
}

bool M_GameData::GetBuyMovesIsLookAds() {
    return GetFlagIsOne("BuyMovesIsLookAds", 0);
}

void M_GameData::SetBuyMovesIsLookAds(int value) {
    Prefs::SetInt("BuyMovesIsLookAds", value);
}

int M_GameData::GiftLevel() {
    // The prefix is part of the saved key; the setter must use the same text.
    return Prefs::GetInt("dazev3_giftLevel", 0);
}

void M_GameData::GiftLevel(int level) {
    Prefs::SetInt("dazev3_giftLevel", level);
}

bool M_GameData::rwIsFirstGift() {
    // Defaults to 1, so the first gift counts as still to come until false is stored.
    return GetFlagIsOne("rIsFirstGift", 1);
}

void M_GameData::rwIsFirstGift(bool first) {
    SetFlag("rIsFirstGift", first);
}

// ---- rate-us gate ---------------------------------------------------------------------------

bool M_GameData::IsPlayerClickFiveStar() {
    return GetFlagIsOne("FabulousClick5Star", 0);
}

void M_GameData::IsPlayerClickFiveStar(bool gave) {
    SetFlag("FabulousClick5Star", gave);
}

// Brings the run of days up to date, then returns it. With last day 100 and count 2, day 101 gives
// 3, while day 103 gives 0 and day 104 after it gives 1. A second call on the same day changes
// nothing.
int M_GameData::ContinuousPlayingDays() {
    const int today = Today();
    const int last = Prefs::GetInt("lastContinuousPlayingDay", 0);
    const int count = Prefs::GetInt("ContinuousPlayingDays", 0);
    if (today == last + 1) {
        Prefs::SetInt("ContinuousPlayingDays", count + 1);
        Prefs::SetInt("lastContinuousPlayingDay", today);
    } else if (today > last + 1) {
        Prefs::SetInt("lastContinuousPlayingDay", today);
        Prefs::SetInt("ContinuousPlayingDays", 0);
    } else if (today < last) { // the clock went back
        // The stored day is left as it is, so the count stays 0 until the date has moved past it
        // again.
        Prefs::SetInt("ContinuousPlayingDays", 0);
    }
    return Prefs::GetInt("ContinuousPlayingDays", 0);
}

// Accepts 0 alone, as a reset; other values are ignored. Clearing the last day too makes the next
// read take the gap branch, which records that day with a count of 0.
void M_GameData::ContinuousPlayingDays(int days) {
    if (days != 0) return;
    Prefs::SetInt("ContinuousPlayingDays", 0);
    Prefs::SetInt("lastContinuousPlayingDay", 0);
}

// A true answer uses up the chance, since the counters below are written at once. Call it when the
// request can really be shown, not just to look.
bool M_GameData::GetIsReadyToShowFabulous() {
    if (getLastLevel() < 20 || IsPlayerClickFiveStar()) return false;
    // Reading the run also updates it, but players stopped by the line above don't get that far.
    const int days = ContinuousPlayingDays();
    const int shows = Prefs::GetInt("LastFabulousShowTimes", 0);
    const float t = Prefs::GetFloat("Dazev3_TimeStamp", 0.0f);
    // Each earlier request raises the bar. After none there is no wait; after two, 172800 seconds
    // must have passed and the run must be at least 2 days. WinTime must be 2 or more in every
    // case.
    if (t - Prefs::GetFloat("LastFabulousShow", 0.0f) < static_cast<float>(shows) * 86400.0f ||
        Prefs::GetInt("WinTime", 0) < 2 || days < shows)
        return false;
    // Back to 0, so WinTime has to reach 2 again before the next request.
    Prefs::SetInt("WinTime", 0);
    Prefs::SetFloat("LastFabulousShow", t);
    Prefs::SetInt("LastFabulousShowTimes", shows + 1);
    return true;
}
