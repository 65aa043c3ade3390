// Offers, VIP and no-ads: the advertisement switch, the VIP state and its perks, the timed
// offers of the map's top bar (novice, weekly, summer skin sale, gold pack), the piggy bank
// and the holiday award.
//
// Sections: ads · VIP · novice · weekly · summer skin sale · piggy bank · gold pack · award.
#include <algorithm>
#include <string>

#include "engine/Debug.h"
#include "engine/Prefs.h"
#include "foundation/helpers/GameHooks.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"

namespace {

using engine::Prefs;

constexpr int kTwoDays = 172800;
constexpr int kSevenDays = 604800;
// Both limits count from GoldPackStartTime: a pack is on offer during the first hour, and a new
// cycle may begin once more than 72000 seconds have passed.
constexpr int kPackHour = 3600;
constexpr int kPackCycle = 72000; // 20 hours

int64_t Now() {
    return M_Functions::GetTimeStampToInt64();
}

// Keeps 64-bit results inside int range with their sign. AddGoldenPigCoinNum uses it for coins as
// well, so its limits are not just about time.
int ClampSeconds(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, -2147483647, 2147483647));
}

} // namespace

// ---- ads ------------------------------------------------------------------------------------

bool M_GameData::GetIsPlayAds() {
    // Ads count as on until a save says otherwise, but the IsVersion_CN switch overrides the saved
    // flag.
    return GetFlagNonZero("Dazev3_IsPlayAds", 1) && !M_Functions::IsVersion_CN;
}

void M_GameData::SetIsPlayAds(bool on) {
    if (!on) {
        // The same stamp starts the unlimited-lives window: a running window restarts now
        // with its saved length.
        SetNoAdsTimeStamp();
        GameHooks::Platform().showAdBanner(false, true);
    }
    SetFlag("Dazev3_IsPlayAds", on);
}

void M_GameData::SetNoAdsTimeStamp() {
    SetStampNow("Dazev3_UnlimitedLivesTimeStamp");
}

// Returns the raw text so that CheckNoAdsTimeLeft can tell an absent stamp, which reads as empty,
// from a saved one.
std::string M_GameData::GetNoAdsTimeStamp() {
    return Prefs::GetString("Dazev3_UnlimitedLivesTimeStamp", "");
}

// Returns true when ads are on again and false while the no-ads period still runs. Reaching the
// end also switches the saved flag, so this is more than a query.
bool M_GameData::CheckNoAdsTimeLeft() {
    const std::string text = GetNoAdsTimeStamp();
    if (!text.empty()) {
        const int64_t left = ParseStamp(text) + m_NoAdsTime - Now();
        if (left > 0) {
            // With the clock behind the stamp, the time left would exceed the full period.
            // Stamping again cuts it back to m_NoAdsTime.
            if (left > m_NoAdsTime) SetNoAdsTimeStamp(); // the clock went back
            return false;
        }
    }
    SetIsPlayAds(true);
    return true;
}

// ---- VIP ------------------------------------------------------------------------------------

VIPState M_GameData::GetVIPState() {
    return static_cast<VIPState>(Prefs::GetInt("VIPState", 0));
}

void M_GameData::SetVIPState(VIPState state) {
    Prefs::SetInt("VIPState", static_cast<int>(state));
}

bool M_GameData::IsVIPPlayer() {
    // Every state other than Not_Subscribed counts as VIP, so a new enumerator would gain the
    // perks too, including the heart limit of 7 instead of 5.
    return GetVIPState() != VIPState::Not_Subscribed;
}

int M_GameData::GetIsReceivedVIPRewarding() {
    return Prefs::GetInt("VIPRewardState", 0);
}

void M_GameData::SetIsReceivedVIPRewarding(int value) {
    Prefs::SetInt("VIPRewardState", value);
}

bool M_GameData::IsVIP199UpdateShowed() {
    return GetFlagIsOne("IsVIP199UpdateNoticeShow", 0);
}

void M_GameData::IsVIP199UpdateShowed(bool shown) {
    SetFlag("IsVIP199UpdateNoticeShow", shown);
}

int M_GameData::ShowVipTimeInDay() {
    return Prefs::GetInt("ShowVipTimerInDay", 0);
}

void M_GameData::ShowVipTimeInDay(int day) {
    Prefs::SetInt("ShowVipTimerInDay", day);
}

bool M_GameData::rwHasCheapOffer() {
    // The flag defaults to set, so the offer appears on reaching the VIP start level and lasts
    // until the flag is cleared.
    return getLastLevel() >= Vals::Inst()._VIPStartLevel && GetFlagIsOne("rwHasCheapOffer", 1);
}

void M_GameData::rwHasCheapOffer(bool has) {
    SetFlag("rwHasCheapOffer", has);
}

// ---- novice offer ---------------------------------------------------------------------------

bool M_GameData::IsNewPlayerForNovice() {
    // Decided once and then saved: 0 is undecided, 1 new, 2 not new. A player first asked about at
    // level 10 stays new at level 25, while one first asked about at level 30 stays excluded.
    int state = Prefs::GetInt("IsNewPlayerForNovice", 0);
    if (state == 0) {
        state = getLastLevel() < 25 ? 1 : 2;
        Prefs::SetInt("IsNewPlayerForNovice", state);
    }
    return state == 1;
}

int M_GameData::IsAlreadyBuyNovice() {
    return Prefs::GetInt("IsAlreadyBuyNovice", 0);
}

void M_GameData::IsAlreadyBuyNovice(int value) {
    Prefs::SetInt("IsAlreadyBuyNovice", value);
}

int64_t M_GameData::NoviceEndTimeStamp() {
    return GetStamp("NoviceEndTimeStamp");
}

void M_GameData::NoviceEndTimeStamp(int64_t stamp) {
    SetStamp("NoviceEndTimeStamp", stamp);
}

int M_GameData::GetNoviceLeftTimeInSeconds() {
    int64_t end = NoviceEndTimeStamp();
    // The 48 hours begin with the first call, not with the install or the level reached. Later
    // calls reuse the saved end, and the result goes negative once it has passed.
    if (end == 0) {
        end = Now() + kTwoDays;
        NoviceEndTimeStamp(end);
    }
    return ClampSeconds(end - Now());
}

bool M_GameData::CanShowNoviceActivity() {
    // The time check comes last on purpose: it starts the countdown, which would otherwise run
    // down before the player reaches level 25 and can see the offer.
    return IsNewPlayerForNovice() && getLastLevel() >= 25 && IsAlreadyBuyNovice() == 0 &&
           GetNoviceLeftTimeInSeconds() > 0;
}

// ---- weekly offer ---------------------------------------------------------------------------

int64_t M_GameData::WeeklyActivityWeekdays() {
    return GetStamp("WeeklyActivityWeekdays");
}

void M_GameData::WeeklyActivityWeekdays(int64_t week) {
    SetStamp("WeeklyActivityWeekdays", week);
}

int64_t M_GameData::WeeklyEndTimeStamp() {
    return GetStamp("WeeklyEndTimeStamp");
}

void M_GameData::WeeklyEndTimeStamp(int64_t stamp) {
    SetStamp("WeeklyEndTimeStamp", stamp);
}

int M_GameData::IsAlreadyBuyWeekly() {
    return Prefs::GetInt("IsAlreadyBuyWeekly", 0);
}

void M_GameData::IsAlreadyBuyWeekly(int value) {
    Prefs::SetInt("IsAlreadyBuyWeekly", value);
}

int M_GameData::GetWeeklyLeftTimeInSeconds() {
    const int64_t week = GetWeekNumberNow();
    // The first call in a different week clears the purchase and opens 48 hours from that moment,
    // wherever in the week it falls.
    if (WeeklyActivityWeekdays() != week) {
        WeeklyActivityWeekdays(week);
        IsAlreadyBuyWeekly(0);
        WeeklyEndTimeStamp(Now() + kTwoDays);
    }
    return ClampSeconds(WeeklyEndTimeStamp() - Now());
}

bool M_GameData::CanShowWeeklyActivity() {
    // The time must be asked before the purchase flag, because that call clears last week's
    // purchase. The level test in front keeps a player at level 50 or below from starting the
    // countdown.
    return getLastLevel() > 50 && GetWeeklyLeftTimeInSeconds() > 0 && IsAlreadyBuyWeekly() == 0;
}

// ---- summer skin sale -----------------------------------------------------------------------

int64_t M_GameData::SkinEndTimeStamp_Summer() {
    return GetStamp("SkinSaleEndTimeStamp_Summer");
}

void M_GameData::SkinEndTimeStamp_Summer(int64_t stamp) {
    SetStamp("SkinSaleEndTimeStamp_Summer", stamp);
}

int M_GameData::SkinRecordActivityCode_Summer() {
    return Prefs::GetInt("SkinSaleActivityRecord_Summer", 0);
}

void M_GameData::SkinRecordActivityCode_Summer(int code) {
    Prefs::SetInt("SkinSaleActivityRecord_Summer", code);
}

int M_GameData::GetSkinSaleLeftTimeInSeconds_Summer() {
    // Changing SkinSaleActivityCode_Summer opens a new seven-day sale for each player at their
    // first call; while the code matches, the saved end stands.
    if (SkinRecordActivityCode_Summer() != SkinSaleActivityCode_Summer) {
        SkinRecordActivityCode_Summer(SkinSaleActivityCode_Summer);
        SkinEndTimeStamp_Summer(Now() + kSevenDays);
    }
    return ClampSeconds(SkinEndTimeStamp_Summer() - Now());
}

bool M_GameData::CanShowSkinSale_Summer() {
    return getLastLevel() > 60 && GetSkinSaleLeftTimeInSeconds_Summer() > 0;
}

// ---- piggy bank -----------------------------------------------------------------------------

int64_t M_GameData::GoldenPigBuyTimeWeekly() {
    // The key is spelled "GoldenPigBy", unlike the method name; existing saves use it, so the
    // reader and the writer must both keep it.
    return GetStamp("GoldenPigByTimeWeekly");
}

void M_GameData::GoldenPigBuyTimeWeekly(int64_t week) {
    SetStamp("GoldenPigByTimeWeekly", week);
}

int M_GameData::IsAlreadyBuyGoldenPigWeekly() {
    return Prefs::GetInt("IsAlreadyBuyGoldenPigWeekly", 0);
}

void M_GameData::IsAlreadyBuyGoldenPigWeekly(int value) {
    Prefs::SetInt("IsAlreadyBuyGoldenPigWeekly", value);
}

// Rolls the piggy bank over to a new week, dropping both the purchase mark and the coins gathered.
// The button checks below do not call it, so it has to run before them for last week's purchase to
// be forgotten.
void M_GameData::CheckGoldenPigNewWeek() {
    const int64_t week = GetWeekNumberNow();
    if (GoldenPigBuyTimeWeekly() == week) return;
    GoldenPigBuyTimeWeekly(week);
    IsAlreadyBuyGoldenPigWeekly(0);
    SetGoldenPigCoinNum(0);
}

bool M_GameData::CanShowGoldenPigBtn() {
    return getLastLevel() >= Vals::Inst()._goldenPigLevel && IsAlreadyBuyGoldenPigWeekly() == 0;
}

bool M_GameData::IsNewShowGoldenPigBtn(bool newLevel) {
    return newLevel && getLastLevel() == Vals::Inst()._goldenPigLevel &&
           IsAlreadyBuyGoldenPigWeekly() == 0;
}

int M_GameData::GetGoldenPigCoinNum() {
    return Prefs::GetInt("GoldenPigCoinNum", 0);
}

void M_GameData::SetGoldenPigCoinNum(int coins) {
    Prefs::SetInt("GoldenPigCoinNum", coins);
}

void M_GameData::AddGoldenPigCoinNum(int coins) {
    // Added in 64 bits and then clamped, so a full bank stays full: 2147483600 plus 100 is held at
    // 2147483647 instead of overflowing.
    SetGoldenPigCoinNum(ClampSeconds(static_cast<int64_t>(GetGoldenPigCoinNum()) + coins));
}

void M_GameData::SetIsDestroyGoldenPigBtn(bool destroyed) {
    SetFlag("isDestroyGoldenPigBtn", destroyed);
}

bool M_GameData::GetIsDestroyGoldenPigBtn() {
    return GetFlagIsOne("isDestroyGoldenPigBtn", 0);
}

// ---- gold pack ------------------------------------------------------------------------------

int M_GameData::GetTodaysGoldPackTimes() {
    // Absent means two packs, which is how deleting the key in GetIsGoldPackReady refills the
    // cycle.
    return Prefs::GetInt("TodaysGoldPackTimes", 2);
}

void M_GameData::SetTodaysGoldPackTime(int packs) {
    Prefs::SetInt("TodaysGoldPackTimes", packs);
}

int64_t M_GameData::GetGoldPackStartTime() {
    // Reading the start also sets it when it is 0, so the first caller after the key is deleted
    // begins the pack's hour.
    int64_t start = GetStamp("GoldPackStartTime");
    if (start == 0) {
        start = Now();
        SetStamp("GoldPackStartTime", start);
    }
    return start;
}

int M_GameData::GetGoldPackLeftTime() {
    return ClampSeconds(std::max<int64_t>(0, GetGoldPackStartTime() + kPackHour - Now()));
}

int M_GameData::GetGoldPackLevel() {
    int level = Prefs::GetInt("GoldPackLevel", 0);
    if (level == 0) {
        const int last = getLastLevel();
        // Aims five levels ahead but not past the next multiple of 30: from 54 the target is 59,
        // while 56 has remainder 26 and gives 56 + 30 - 26 = 60.
        level = last % 30 > 25 ? last + 30 - last % 30 : last + 5;
    }
    // Saving the target holds it still while the player advances; it is worked out anew after the
    // key is deleted.
    Prefs::SetInt("GoldPackLevel", level);
    return level;
}

bool M_GameData::GetIsGoldPackReady() {
    const int last = getLastLevel();
    // Tested before the start time is read, so an ineligible player does not start the hour. At
    // least two levels must remain after the last one.
    if (last <= 18 || Vals::Inst()._totalLevelCount < last + 2) return false;
    const int64_t passed = Now() - GetGoldPackStartTime();
    // With one pack left, 1000 seconds in is ready and 5000 is not; with none left, both wait.
    // Past 72000 seconds the keys are dropped, and the next read of the start time begins the new
    // hour.
    if (passed < kPackHour && GetTodaysGoldPackTimes() > 0) return true;
    if (passed <= kPackCycle) return false;
    Prefs::DeleteKey("TodaysGoldPackTimes"); // a new cycle
    Prefs::DeleteKey("GoldPackLevel");
    Prefs::DeleteKey("GoldPackStartTime");
    return true;
}

// Letting a pack time out forfeits the rest of the cycle. Otherwise one pack is used up; after the
// last, the start time is kept, so the 20 hours run from when that pack began.
void M_GameData::GoldPackOut(bool isTimeOut) {
    if (isTimeOut) {
        SetTodaysGoldPackTime(0);
        return;
    }
    const int left = GetTodaysGoldPackTimes() - 1;
    SetTodaysGoldPackTime(left);
    if (left > 0) { // the next pack starts a fresh hour at a new level
        Prefs::DeleteKey("GoldPackLevel");
        Prefs::DeleteKey("GoldPackStartTime");
    }
}

// ---- holiday award --------------------------------------------------------------------------

SantaClausAwardType M_GameData::SantaClausAward() {
    // Stored by enumerator name, so renaming one makes older saves unreadable here; such text is
    // logged and treated as Empty.
    const std::string name = Prefs::GetString("SantaClausAward", "Empty");
    if (const auto award = EnumParse<SantaClausAwardType>(name)) return *award;
    engine::Debug::LogError("SantaClausAward: not an award: \"" + name + "\"");
    return SantaClausAwardType::Empty;
}

void M_GameData::SantaClausAward(SantaClausAwardType award) {
    Prefs::SetString("SantaClausAward", EnumName(award));
}

int64_t M_GameData::TempVipEndStamp() {
    return GetStamp("TempVipEndStamp");
}

void M_GameData::TempVipEndStamp(int64_t stamp) {
    SetStamp("TempVipEndStamp", stamp);
}

int M_GameData::AddOneMoveChance() {
    return Prefs::GetInt("AddOneMoveChance", 0);
}

void M_GameData::AddOneMoveChance(int n) {
    Prefs::SetInt("AddOneMoveChance", n);
}

int M_GameData::AddRewardMoveChance() {
    return Prefs::GetInt("AddRewardMoveChance", 0);
}

void M_GameData::AddRewardMoveChance(int n) {
    Prefs::SetInt("AddRewardMoveChance", n);
}
