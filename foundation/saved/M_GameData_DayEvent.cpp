// Day events: DeliciousCandy, LuckyEggs, CandyBoom, Joker, LilySale and ChallengeUnFullLevel,
// started by the daily draw for whole days; the list of levels won with one or two stars; the
// re-arming of the offers' pop-ups after a failed level.
//
// Sections: the star list · day windows · DeliciousCandy · LuckyEggs · CandyBoom · LilySale ·
// ChallengeUnFullLevel · after a failed level.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Debug.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "foundation/helpers/GameHooks.h"
#include "foundation/helpers/Common_Expand.h"

#include "foundation/tuning/M_Functions.h"
#include "foundation/saved/M_GameData.h"

// Builds the list anew from the saved stars and drops what was in it, so it can be called again at
// any time.
void M_GameData::ConstructUnFullStarLevelData() {
    m_UnFullStarLevelList.clear();
    const int last = getLastLevel();
    // Room for every level up to the newest, as the list takes the level won at its end.
    m_UnFullStarLevelList.reserve(static_cast<std::size_t>(std::max(last, 0)) + 1);
    const bool testMode = M_Functions::IsTestMod();
    // The newest level itself is left out, as the loop stops before last.
    for (int level = 1; level < last; ++level) {
        const int stars = getLevelStar(level);
        // No stars means not won, so 0 is skipped. Test mode lets 0 in as well, which gives
        // testers levels to challenge without playing them.
        if (stars == 1 || stars == 2 || (testMode && stars < 3))
            m_UnFullStarLevelList.push_back(level);
    }
}

// Keeps each level in the list once. New ones go to the end, so the list need not be in level
// order.
void M_GameData::AddCanChallengeLevel(int level) {
    auto& list = m_UnFullStarLevelList;
    if (std::find(list.begin(), list.end(), level) == list.end()) list.push_back(level);
}

// A level that isn't in the list leaves it unchanged.
void M_GameData::RemoveCanChallengeLevel(int level) {
    auto& list = m_UnFullStarLevelList;
    list.erase(std::remove(list.begin(), list.end(), level), list.end());
}

// ---- day events ---------------------------------------------------------------------------------

namespace {

using engine::Prefs;

// Callers cut the number down with a modulo, such as % 6 for an item or % 2 for a colour.
int Draw() {
    return engine::Random::Range(0, 10000);
}

int Today() {
    return M_Functions::GetTodaysDate();
}

// May be null when there is no configuration for the name, so test it before use.
const ActivityInfo* Info(ActivityName name) {
    return GameHooks::Activities().GetActivityInfo(name);
}

// Without configuration the answer is 0, which makes the loops over eggs do nothing.
int TotalLevel(ActivityName name) {
    const ActivityInfo* info = Info(name);
    return info ? info->totalLevel : 0;
}

// The Refresh methods call this last, after their data is saved, so that whatever ActivityStarted
// sets off finds the new event's state.
void Started(ActivityName name) {
    GameHooks::Platform().GAEvent(M_Functions::Event_Count_Activity + EnumName(name) + ":Start");
    GameHooks::Activities().ActivityStarted(name);
}

// Seconds to local midnight at the start of day active + whole days of the event; 0 while
// locked or over. The three collecting events never run past the day after their start.
int DayWindow(ActivityName name, const char* dayKey, bool complete) {
    const ActivityInfo* info = Info(name);
    // A missing configuration and a player below the unlock level both look like an event that
    // isn't running.
    if (!info || M_GameData::getLastLevel() < info->unlockLevel) return 0;
    const int a = Prefs::GetInt(dayKey, 0);
    // The duration is in hours and part days are dropped: 72 gives 3 and 36 gives 1.
    const int n = static_cast<int>(std::floor(info->duration / 24.0f));
    const int t = Today();
    if (a + n < t) return 0;
    const bool collecting = name == ActivityName::DeliciousCandy ||
                            name == ActivityName::LuckyEggs || name == ActivityName::CandyBoom;
    // Started on day 100, a collecting event is closed on day 102 even if its configured length
    // would reach further.
    if (collecting && a + 1 < t) return 0;
    if (complete) return 0;
    // Whole days after today, plus the rest of today. With start 100 and 3 days, day 101 gives one
    // full day, 86400, plus the time to midnight; day 102 gives the time to midnight alone.
    return (a + n - t - 1) * 86400 + M_Functions::GetTimeLastToday();
}

} // namespace

// The day key must be the same text the Refresh method writes. Completion closes this window at
// once, whatever time is left.
int M_GameData::GetDeliciousCandyTimeLeftInSeconds() {
    return DayWindow(ActivityName::DeliciousCandy, "DeliciousCandyActiveDay",
                     IsDeliciousCandyComplete());
}
int M_GameData::GetLuckyEggsTimeLeftInSeconds() {
    return DayWindow(ActivityName::LuckyEggs, "LuckyEggsActiveDay", IsLuckyEggsComplete());
}
// CandyBoom has no completion flag, as filling one target leads to the next, so time alone closes
// it.
int M_GameData::GetCandyBoomTimeLeftInSeconds() {
    return DayWindow(ActivityName::CandyBoom, "CandyBoomActiveDay", false);
}
int M_GameData::GetLilySaleTimeLeftInSeconds() {
    return DayWindow(ActivityName::LilySale, "LilySaleActivityDay", false);
}
int M_GameData::GetChallengeUnFullTimeLeftInSeconds() {
    return DayWindow(ActivityName::ChallengeUnFullLevel, "ChallengeUnFullLevelActivityDay", false);
}

// Day 0 lies so far back that DayWindow sees the event as over. Level, count and target list stay
// saved until the next refresh.
void M_GameData::CleanDeliciousCandy() {
    Prefs::SetInt("DeliciousCandyActiveDay", 0);
}
void M_GameData::CleanLuckyEggs() {
    Prefs::SetInt("LuckyEggsActiveDay", 0);
}
void M_GameData::CleanCandyBoom() {
    Prefs::SetInt("CandyBoomActiveDay", 0);
}

// The day is worked out from the timestamp, 86400 seconds to a day. CheckGoldChestCanShow compares
// this number with today's to show the chests.
void M_GameData::RefreshJoker() {
    GoldChestTimerInDay(static_cast<int>(M_Functions::GetTimeStampToInt64() / 86400));
    Started(ActivityName::Joker);
}

// ---- DeliciousCandy ---------------------------------------------------------------------------

int M_GameData::DeliciousCandyLevel() {
    return Prefs::GetInt("DeliciousCandyLevel", 0);
}
// Moving to another stage also empties the count, so set the stage first and any collected items
// after it. Stages run from 0 to 5, and 6 means that all are done.
void M_GameData::DeliciousCandyLevel(int stage) {
    Prefs::SetInt("DeliciousCandyLevel", stage);
    DeliciousCandyCollectCount(0);
    if (stage == 6) FinishActivityForMonth(ActivityName::DeliciousCandy);
}
int M_GameData::DeliciousCandyCollectCount() {
    return Prefs::GetInt("DeliciousCandyCollectCount", 0);
}
void M_GameData::DeliciousCandyCollectCount(int n) {
    Prefs::SetInt("DeliciousCandyCollectCount", n);
}
// One digit per stage, as refreshDeliciousCandyTargetList writes them. "35" would give 3 and 5;
// other characters are skipped.
std::vector<int> M_GameData::GetDeliciousCandyTargetList() {
    std::vector<int> list;
    for (char c : Prefs::GetString("DeliciousCandyTargetList", "012345"))
        if (c >= '0' && c <= '9') list.push_back(c - '0');
    return list;
}
// Makes a new order of the six items. The first is one that the last level contains, so that the
// player can start collecting it; the others follow at random.
void M_GameData::refreshDeliciousCandyTargetList() {
    std::vector<int> candidates{0, 1, 2, 3, 4, 5};
    int b = Draw() % 6;
    int tried = 0;
    // Tries the items in a ring from a random start: from 4 it goes on to 5, 0, 1, 2 and 3. After
    // the sixth miss it settles for item 0, which keeps the loop finite.
    while (!isLastLevelContainsItem(b)) {
        if (++tried >= 6) {
            engine::Debug::LogError("没有找到活动起始元件？");
            b = 0;
            break;
        }
        b = (b + 1) % 6;
    }
    std::string order;
    while (true) {
        order += static_cast<char>('0' + b);
        // Taking the used item out is what makes each digit appear once, and it also ends the loop
        // after six rounds.
        candidates.erase(std::remove(candidates.begin(), candidates.end(), b), candidates.end());
        if (candidates.empty()) break;
        // The clamp keeps the index inside the list even if the draw returns the size itself.
        b = candidates[static_cast<std::size_t>(
            std::clamp(M_Functions::RandomInt(static_cast<int>(candidates.size())), 0,
                       static_cast<int>(candidates.size()) - 1))];
    }
    engine::Debug::Log("新元件顺序：" + order);
    Prefs::SetString("DeliciousCandyTargetList", order);
}
bool M_GameData::IsDeliciousCandyComplete() {
    return GetFlagIsOne("IsDeliciousCandyComplete", 0);
}
void M_GameData::IsDeliciousCandyComplete(bool complete) {
    // Must run before the flag is stored, as DayWindow returns 0 for a completed event. With more
    // than a day left the start moves back by one day; a second call finds 0 and doesn't move it
    // again.
    if (complete && GetDeliciousCandyTimeLeftInSeconds() > 86400)
        Prefs::SetInt("DeliciousCandyActiveDay", Prefs::GetInt("DeliciousCandyActiveDay", 0) - 1);
    SetFlag("IsDeliciousCandyComplete", complete);
}
bool M_GameData::IsDeliciousCandyPopupReadyShow() {
    return GetFlagIsOne("IsDeliciousCandyPopupReadyShow", 0);
}
void M_GameData::IsDeliciousCandyPopupReadyShow(bool ready) {
    SetFlag("IsDeliciousCandyPopupReadyShow", ready);
}
// Gives 30, 50, 70, 90, 110 and 130 for stages 0 to 5. A stage outside that range gets 30.
int M_GameData::GetDeliciousCandyNeedCountByLevel(int stage) {
    return stage >= 0 && stage <= 5 ? stage * 20 + 30 : 30;
}
// Works out the need with the same formula as the stages: at stage 2, 35 collected out of 70 gives
// 0.5. Extra items are held at 1.
float M_GameData::DeliciousCandyCollectRate() {
    const float rate = static_cast<float>(DeliciousCandyCollectCount()) /
                       static_cast<float>(DeliciousCandyLevel() * 20 + 30);
    return std::clamp(rate, 0.0f, 1.0f);
}
void M_GameData::RefreshDeliciousCandy(int day) {
    engine::Debug::Log("重新刷新活动deliciousCandy");
    Prefs::SetInt("DeliciousCandyActiveDay", day);
    // Cleared before the start is announced, or the time left would still read as 0 from the last
    // run.
    SetFlag("IsDeliciousCandyComplete", false);
    // This call sets the collected count to 0 as well.
    DeliciousCandyLevel(0);
    refreshDeliciousCandyTargetList();
    Started(ActivityName::DeliciousCandy);
}

// ---- LuckyEggs --------------------------------------------------------------------------------

int M_GameData::LuckyEggsLevel() {
    return Prefs::GetInt("LuckyEggsLevel", 0);
}
// Holds the number of opened eggs between 0 and the configured total. If the configuration is
// missing, the total counts as 0 and 0 is stored.
void M_GameData::LuckyEggsLevel(int opened) {
    Prefs::SetInt("LuckyEggsLevel",
                  std::clamp(opened, 0, std::max(0, TotalLevel(ActivityName::LuckyEggs))));
}
std::vector<int> M_GameData::GetLuckyEggsState() {
    std::vector<int> states;
    for (int i = 0; i < TotalLevel(ActivityName::LuckyEggs); ++i)
        states.push_back(Prefs::GetInt("LuckyEggsState" + std::to_string(i), 0));
    return states;
}
// Doesn't look at whether egg i is open already. Call it once per egg, or the opened count runs
// ahead of the states.
void M_GameData::OpenLuckyEgg(int i) {
    Prefs::SetInt("LuckyEggsState" + std::to_string(i), 1);
    LuckyEggsLevel(LuckyEggsLevel() + 1);
}
std::vector<int> M_GameData::GetLuckyEggsColor() {
    std::vector<int> colours;
    for (int i = 0; i < TotalLevel(ActivityName::LuckyEggs); ++i)
        colours.push_back(Prefs::GetInt("LuckyEggsColor" + std::to_string(i), 0));
    return colours;
}
// Reading can also write: slots forced open below are saved at once, so later reads and
// LuckyEggsRewardsCount agree with the result.
std::array<int, 6> M_GameData::GetLuckyEggsRewards() {
    std::array<int, 6> slots{};
    int open = 0;
    for (int i = 0; i < 6; ++i) {
        slots[static_cast<std::size_t>(i)] =
            Prefs::GetInt("LuckyEggsRewards" + std::to_string(i), 0);
        open += slots[static_cast<std::size_t>(i)] != 0 ? 1 : 0;
    }
    // Fewer eggs left of the sixteen than closed slots: slots open by force.
    while (16 - LuckyEggsLevel() < 6 - open) {
        const int last = LastLuckyEggsId();
        // The slot drawn last goes first. If there is none, or it is open already, all closed
        // slots are opened in one go.
        if (last < 0 || last > 5 || slots[static_cast<std::size_t>(last)] != 0) {
            for (int i = 0; i < 6; ++i)
                if (slots[static_cast<std::size_t>(i)] == 0) {
                    slots[static_cast<std::size_t>(i)] = 1;
                    Prefs::SetInt("LuckyEggsRewards" + std::to_string(i), 1);
                    ++open;
                }
        } else {
            slots[static_cast<std::size_t>(last)] = 1;
            Prefs::SetInt("LuckyEggsRewards" + std::to_string(last), 1);
            ++open;
        }
    }
    return slots;
}
// The count is read back after the write and may force further slots open, so the gift can become
// ready with fewer than six calls.
void M_GameData::SetLuckyEggsRewardsOpen(int i) {
    Prefs::SetInt("LuckyEggsRewards" + std::to_string(i), 1);
    if (LuckyEggsRewardsCount() == 6) IsLuckyEggsGiftReady(true);
}
int M_GameData::LuckyEggsRewardsCount() {
    int open = 0;
    for (int slot : GetLuckyEggsRewards())
        open += slot != 0 ? 1 : 0;
    return open;
}
bool M_GameData::IsLuckyEggsGiftReady() {
    return GetFlagIsOne("IsLuckyEggsGiftReady", 0);
}
void M_GameData::IsLuckyEggsGiftReady(bool ready) {
    SetFlag("IsLuckyEggsGiftReady", ready);
}
int M_GameData::LastLuckyEggsId() {
    return Prefs::GetInt("LastLuckyEggsId", -1);
}
void M_GameData::LastLuckyEggsId(int id) {
    Prefs::SetInt("LastLuckyEggsId", id);
}
// Picks a closed slot and remembers it for the forced opening, but doesn't open it;
// SetLuckyEggsRewardsOpen does that. Returns -1 if none is closed, and the remembered slot then
// stays as it was.
int M_GameData::GetLuckyEggsRandomRewards() {
    const std::array<int, 6> slots = GetLuckyEggsRewards();
    std::vector<int> closed;
    for (int i = 0; i < 6; ++i)
        if (slots[static_cast<std::size_t>(i)] == 0) closed.push_back(i);
    if (closed.empty()) {
        engine::Debug::LogError("没有可开的？？？");
        return -1;
    }
    const int k = std::clamp(M_Functions::RandomInt(static_cast<int>(closed.size())), 0,
                             static_cast<int>(closed.size()) - 1);
    const int slot = closed[static_cast<std::size_t>(k)];
    LastLuckyEggsId(slot);
    return slot;
}
// The ids are dealt out by RefreshLuckyEggs for positions 0 to 9; other positions read 0.
int M_GameData::GetNormalEggRewardID(int i) {
    return Prefs::GetInt("EggRewardID_" + std::to_string(i), 0);
}
bool M_GameData::IsLuckyEggReady() {
    return GetFlagIsOne("IsLuckyEggReady", 0);
}
void M_GameData::IsLuckyEggReady(bool ready) {
    SetFlag("IsLuckyEggReady", ready);
}
// -1 means nothing is pending, so test the type before using the number.
int M_GameData::LuckyEggsPendingRewardType() {
    return Prefs::GetInt("LuckyEggsPendingRewardType", -1);
}
int M_GameData::LuckyEggsPendingRewardNumber() {
    return Prefs::GetInt("LuckyEggsPendingRewardNumber", 0);
}
// The type goes last because it marks the reward as present; by then its number is in place.
void M_GameData::SetLuckyEggsPendingReward(int type, int number) {
    Prefs::SetInt("LuckyEggsPendingRewardNumber", number);
    Prefs::SetInt("LuckyEggsPendingRewardType", type);
}
// The reverse order of SetLuckyEggsPendingReward: the mark goes first, so a type is never left
// standing beside a cleared number.
void M_GameData::ClearLuckyEggsPendingReward() {
    Prefs::SetInt("LuckyEggsPendingRewardType", -1);
    Prefs::SetInt("LuckyEggsPendingRewardNumber", 0);
}
bool M_GameData::IsLuckyEggsComplete() {
    return GetFlagIsOne("IsLuckyEggsComplete", 0);
}
void M_GameData::IsLuckyEggsComplete(bool complete) {
    // Tested before the flag is set for the same reason as in IsDeliciousCandyComplete: afterwards
    // the time left would be 0.
    if (complete && GetLuckyEggsTimeLeftInSeconds() > 86400)
        Prefs::SetInt("LuckyEggsActiveDay", Prefs::GetInt("LuckyEggsActiveDay", 0) - 1);
    SetFlag("IsLuckyEggsComplete", complete);
}
// Resets eggs, slots, gift flag, colours and reward ids. A pending reward is not touched, so one
// still waiting from an earlier run is kept.
void M_GameData::RefreshLuckyEggs(int day) {
    engine::Debug::Log("重新刷新活动LuckyEggs");
    Prefs::SetInt("LuckyEggsActiveDay", day);
    SetFlag("IsLuckyEggsComplete", false);
    const int n = TotalLevel(ActivityName::LuckyEggs);
    Prefs::SetInt("LuckyEggsLevel", 0);
    for (int i = 0; i < n; ++i)
        Prefs::SetInt("LuckyEggsState" + std::to_string(i), 0);
    for (int i = 0; i < 6; ++i)
        Prefs::SetInt("LuckyEggsRewards" + std::to_string(i), 0);
    IsLuckyEggsGiftReady(false);
    // Gives each egg one of two colours, 0 or 1.
    for (int i = 0; i < n; ++i)
        Prefs::SetInt("LuckyEggsColor" + std::to_string(i), Draw() % 2);
    const std::vector<int> order = Common_Expand::randomList_Int({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    // The position in the returned order becomes the key and the id its value, which
    // GetNormalEggRewardID reads back.
    for (std::size_t i = 0; i < order.size(); ++i)
        Prefs::SetInt("EggRewardID_" + std::to_string(i), order[i]);
    // Without this the forced opening could start from a slot drawn in the previous run.
    LastLuckyEggsId(-1);
    Started(ActivityName::LuckyEggs);
}

// ---- CandyBoom --------------------------------------------------------------------------------

namespace {
// Keeps a size between 1 and the configured total: with a total of 3, 5 becomes 3 and 0 becomes 1.
// Without configuration the result is 1.
int ClampBoomSize(int v) {
    const int n = TotalLevel(ActivityName::CandyBoom);
    return std::min(std::max(1, v), std::max(1, n));
}
} // namespace

int M_GameData::CandyBoomLevel() {
    return Prefs::GetInt("CandyBoomLevel", 0);
}
void M_GameData::CandyBoomLevel(int size) {
    Prefs::SetInt("CandyBoomLevel", ClampBoomSize(size));
}
// 0 means that no next size was drawn yet. The setter stores at least 1, so 0 comes from a missing
// key.
int M_GameData::CandyBoomLevelNext() {
    return Prefs::GetInt("CandyBoomLevelNext", 0);
}
void M_GameData::CandyBoomLevelNext(int size) {
    Prefs::SetInt("CandyBoomLevelNext", ClampBoomSize(size));
}
int M_GameData::CandyBoomTargetCollectCount() {
    return Prefs::GetInt("CandyBoomTargetCollectCount", 0);
}
void M_GameData::CandyBoomTargetCollectCount(int n) {
    Prefs::SetInt("CandyBoomTargetCollectCount", n);
}
bool M_GameData::IsCandyBoomPopupReadyShow() {
    return GetFlagIsOne("IsCandyBoomPopupReadyShow", 0);
}
void M_GameData::IsCandyBoomPopupReadyShow(bool ready) {
    SetFlag("IsCandyBoomPopupReadyShow", ready);
}
// Sizes 1 to 3 need 50, 80 and 120. Any other size is logged and gets 50, so CandyBoomProgressRate
// has no zero to divide by.
int M_GameData::CandyBoomTargetNeedCount() {
    switch (CandyBoomLevel()) {
    case 1:
        return 50;
    case 2:
        return 80;
    case 3:
        return 120;
    default:
        engine::Debug::LogError("活动还没开始？？？");
        return 50;
    }
}
float M_GameData::CandyBoomProgressRate() {
    return std::min(1.0f, static_cast<float>(CandyBoomTargetCollectCount()) /
                              static_cast<float>(CandyBoomTargetNeedCount()));
}
// Moves the size that was announced as next into use, draws a new next one and empties the count.
void M_GameData::refreshCandyBoomActivityData() {
    int c = Draw() % 3 + 1;
    const int next = CandyBoomLevelNext();
    // The first time there is no announced size, so the fresh draw is used instead.
    CandyBoomLevel(next != 0 ? next : c);
    // Read back and not taken from next, as the setter may have clamped it.
    const int current = CandyBoomLevel();
    // Picks one of the two other sizes: from 2, a draw of 0 gives 2 % 3 + 1 = 3 and a draw of 1
    // gives 3 % 3 + 1 = 1. From 3 the results are 1 and 2.
    if (c == current) c = (current + Draw() % 2) % 3 + 1;
    CandyBoomLevelNext(c);
    CandyBoomTargetCollectCount(0);
}
void M_GameData::RefreshCandyBoom(int day) {
    engine::Debug::Log("重新刷新活动");
    Prefs::SetInt("CandyBoomActiveDay", day);
    refreshCandyBoomActivityData();
    Started(ActivityName::CandyBoom);
}

// ---- LilySale ---------------------------------------------------------------------------------

int M_GameData::LilySaleCanBuyCount() {
    return Prefs::GetInt("LilySaleCanBuyCount", 3);
}
// Selling the last one completes the activity for the month. The record takes it once, but the
// event goes out on every call with 0.
void M_GameData::LilySaleCanBuyCount(int n) {
    if (n == 0) {
        FinishActivityForMonth(ActivityName::LilySale);
        GameHooks::Platform().GAEvent(M_Functions::Event_Count_Activity + "LilySale:Complete");
    }
    Prefs::SetInt("LilySaleCanBuyCount", n);
}
void M_GameData::RefreshLilySale(int day) {
    engine::Debug::Log("重新刷新活动LilySale");
    Prefs::SetInt("LilySaleActivityDay", day);
    // Restocks to 3, the same number the getter assumes when nothing is saved.
    LilySaleCanBuyCount(3);
    Started(ActivityName::LilySale);
}

// ---- ChallengeUnFullLevel ---------------------------------------------------------------------

int M_GameData::GetChallengeUnFullLevel(int slot) {
    // 0 means the slot has no level yet. Slots count from 1, as the refresh shows.
    return Prefs::GetInt("ChallengeUnFullLevel_" + std::to_string(slot), 0);
}
void M_GameData::SetChallengeUnFullLevel(int slot, int level) {
    Prefs::SetInt("ChallengeUnFullLevel_" + std::to_string(slot), level);
}
int M_GameData::GetHasChallengeUnFullCount() {
    return Prefs::GetInt("HasChallengeUnFullCount", 0);
}
void M_GameData::SetHasChallengeUnFullCount(int n) {
    // Raised at the moment the number of finished challenges equals the required count.
    if (n == m_ChallengeCount) bCanShowChallengeUnFullLevel = true;
    Prefs::SetInt("HasChallengeUnFullCount", n);
}
int M_GameData::GetCurrentChallengeLevel() {
    return Prefs::GetInt("CurrentChallengeLevel", 0);
}
void M_GameData::SetCurrentChallengeLevel(int level) {
    Prefs::SetInt("CurrentChallengeLevel", level);
}
int M_GameData::GetIsGetChallengePrize() {
    return Prefs::GetInt("ChallengeUnFullLevelPrizeGet", 0);
}
void M_GameData::SetIsGetChallengePrize(int taken) {
    Prefs::SetInt("ChallengeUnFullLevelPrizeGet", taken);
}
void M_GameData::RefreshChallengeUnFullActivity(int day) {
    engine::Debug::Log("重新刷新活动挑战三星活动");
    Prefs::SetInt("ChallengeUnFullLevelActivityDay", day);
    // The prize mark, the three slots and the count are cleared together, so the new run can't
    // pick up results from the last one.
    SetIsGetChallengePrize(0);
    for (int slot = 1; slot <= 3; ++slot)
        SetChallengeUnFullLevel(slot, 0);
    SetHasChallengeUnFullCount(0);
    Started(ActivityName::ChallengeUnFullLevel);
}

// ---- after a failed level ---------------------------------------------------------------------

void M_GameData::OnLevelFailedAction() {
    // A failure re-arms one offer at most, and the novice offer goes first. While isAlreadyFail
    // stays set, later failures pass on to the weekly offer.
    if (CanShowNoviceActivity() && !isAlreadyFail) {
        isAlreadyFail = true;
        isAlreadyShowNovice = false;
        return;
    }
    // Works the same way with its own pair of flags: the first marks the offer as re-armed, and
    // clearing the second lets its pop-up show again.
    if (CanShowWeeklyActivity() && !isAlreadyFailForWeekly) {
        isAlreadyFailForWeekly = true;
        isAlreadyShowWeekly = false;
    }
}
