// The daily activity draw. There is no activity server: once per local day the map closes what
// has ended, counts what still runs and fills the day up to a drawn number of activities by
// weighted picks among those unlocked and due, preferring the ones not yet finished this month.
// Beside it a month event (watering or fertilizer) starts whenever none runs.
#include <algorithm>
#include <string>

#include "activities/ActivityManage.h"
#include "activities/Activity_Config.h"
#include "engine/Debug.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "map/MapsManager.h"

namespace {

// May be null, so each later use of the hub tests it. Where a state has to survive without a hub,
// the code writes it to the saved data instead.
ActivityManage* Hub() {
    return ActivityManage::instance();
}

std::int64_t Now() {
    return M_Functions::GetTimeStampToInt64();
}

// Returns a pointer into the config's own group, or null when the group has no entry k. Callers
// therefore test the pointer before reading a level or duration.
const ActivityInfo* Entry(ActivityGroupType group, std::size_t k) {
    const auto& g = Activity_Config::Inst().GetActivityGroup(group);
    return k < g.size() ? &g[k].activityInfo : nullptr;
}

// A day event may be drawn again once its start day plus its days of duration lie before today
// (compared in floats, as the saved start days always were).
bool DayEventDue(const char* dayKey, const ActivityInfo& info, int today) {
    // The duration is in hours, hence the division by 24. With a saved start day of 100 and 48
    // hours, 102 < today first holds on day 103, so the event rests on its closing day. A key that
    // was never saved reads as day 0.
    const auto start = static_cast<float>(engine::Prefs::GetInt(dayKey, 0));
    return start + info.duration / 24.0f < static_cast<float>(today);
}

// The list must not be empty: with size 0 the clamp's upper bound would be -1, below its lower
// one. Both callers check this, one by capping its moves at the list size, the other in its loop
// condition.
int PickByPower(const std::vector<ActivityInfoContainer>& list) {
    std::vector<int> weights;
    weights.reserve(list.size());
    for (const auto& c : list)
        weights.push_back(c.activityInfo.power);
    // The clamp turns an index outside the list, such as -1, into a usable one.
    const int k = M_Functions::GetIndexByWeight(weights);
    return std::clamp(k, 0, static_cast<int>(list.size()) - 1);
}

bool IsSolo(ActivityName n) {
    return n == ActivityName::Ice || n == ActivityName::Pearl || n == ActivityName::RichMan;
}

// Empty counts as an energy track here, so once an energy track is picked it would also be dropped
// from the pool.
bool IsEnergy(ActivityName n) {
    return n == ActivityName::Empty || n == ActivityName::OneWin || n == ActivityName::TotalWin;
}

} // namespace

// Returns true while a solo run takes up one of the day's activities, which also keeps the draw
// from offering another. On the way it settles a level the player has just come back from: a loss
// may reset the run, a win or a set take-prize flag asks for the pop-up through
// isNeedOpenActivityPopup.
bool MapsManager::UpdateActivity() {
    ActivityManage* hub = Hub();
    if (!Vals::Inst().haveActivity) {
        if (hub)
            hub->CloseActivity();
        else
            M_GameData::SetActivityIsEnd(1);
        return false;
    }
    // Runs before the index and end flag are read, and on every call that gets past the switch
    // above, even when no run is active.
    M_GameData::UpdateHeart();
    const int index = M_GameData::GetActivityIndex();
    if (index < 0 || M_GameData::GetActivityIsEnd()) return false;
    const std::int64_t now = Now();
    const std::int64_t end = M_GameData::GetActivityEndTimeStamp();
    auto showButton = [hub] {
        if (hub) hub->ChangeActivityButtonState(true);
    };
    if (M_GameData::GetIsInActivity()) {
        // Back from a solo level.
        M_GameData::SetIsInActivity(false);
        if (!M_GameData::GetActivityWin()) {
            if (now >= end) return false;
            isNeedOpenActivityPopup = true;
            showButton();
            // No heart was used, so the run keeps its level and only the pop-up is asked for.
            if (!M_GameData::GetActivityIsUseHeart()) return true;
            // A heart was spent on the lost level: the run goes back to its start.
            if (hub) hub->activityIsFail = true;
            showButton();
            M_GameData::SetActivityIsUseHeart(false);
            // Index 2 keeps its progress as a point in the prefs that starts at 0, the others as a
            // level that starts at 1. The old value is copied to lastActivityLevel before the
            // reset, as it could not be read afterwards.
            if (index == 2) {
                lastActivityLevel = engine::Prefs::GetInt("LastPoint_RichMan", 0);
                engine::Prefs::SetInt("LastPoint_RichMan", 0);
            } else {
                lastActivityLevel = M_GameData::GetActivityLevel();
                M_GameData::SetActivityLevel(1);
            }
            return true;
        }
        engine::Prefs::SetInt("CompleteLastLevel_RichMan", 1);
        // A win after the end time still counts while the take-prize flag is set; without the flag
        // an expired run ends here.
        if (now >= end && !M_GameData::GetActivityTakePrize()) return false;
        showButton();
        isNeedOpenActivityPopup = true;
        return true;
    }
    if (now >= end) return false;
    if (!M_GameData::GetActivityTakePrize()) {
        // The saved index doubles as the position in the Solo group, so reordering that group
        // would check a running activity against another one's level count.
        const ActivityInfo* info = Entry(ActivityGroupType::Solo, static_cast<std::size_t>(index));
        // The level is the next one to play: with totalLevel 10, level 10 keeps the run open and
        // level 11 means all are done, so it closes. If the config has no entry for the index, the
        // run stays open until its end time.
        if (info && M_GameData::GetActivityLevel() > info->totalLevel) {
            if (hub)
                hub->CloseActivity();
            else
                M_GameData::SetActivityIsEnd(1);
            return false;
        }
        showButton();
        return true;
    }
    showButton();
    isNeedOpenActivityPopup = true;
    return true;
}

// Tells whether an energy track takes up one of the day's activities. On false the caller closes
// the track and sets its index to -1, so the next call already stops at the index check.
bool MapsManager::UpdateActivityEnergy() {
    ActivityManage* hub = Hub();
    if (!Vals::Inst().haveActivityEnergy) {
        if (hub) {
            hub->CloseActivityEnergy();
        } else {
            // Without a hub the three saved flags are reset by hand, so that the track does not
            // come back on a later call.
            M_GameData::SetIsInActivityEnergy(false);
            M_GameData::SetActivityEnergyTakePrize(false);
            M_GameData::SetActivityEnergyIsEnd(1);
        }
        return false;
    }
    const int index = M_GameData::GetActivityEnergyIndex();
    if (index < 0 || M_GameData::GetActivityEnergyIsEnd()) return false;
    const bool running = Now() < M_GameData::GetActivityEnergyEndTimeStamp();
    if (M_GameData::GetIsInActivityEnergy()) {
        if (!running) return false;
        if (hub) hub->ChangeActivityEnergyButtonState(true);
        return true;
    }
    // Outside a run, index 0 is not counted even while its time lasts; only a later track blocks
    // the draw.
    return running && index != 0;
}

// Any of these four timers holds back a new month event, so a running Valentine or double-sweet
// event also keeps watering and fertilizer from starting.
bool MapsManager::bHasSprcialActivity() {
    return M_GameData::GetValentineDayTimeLeftInSeconds() > 0 ||
           M_GameData::GetWateringTimeLeftInSeconds() > 0 ||
           M_GameData::GetFertilizerTimeLeftInSeconds() > 0 ||
           M_GameData::GetDoubleSweetLeftTimeOfMonthSeconds() > 0;
}

void MapsManager::RefreshSpecialActivity() {
    // At most one of the two starts, each with the same chance if both are unlocked. If neither is
    // unlocked the list stays empty and the next call tries again.
    if (!bHasSprcialActivity()) {
        activityList.clear();
        const int last = M_GameData::getLastLevel();
        for (ActivityName name : {ActivityName::Watering, ActivityName::Fertilizer}) {
            const ActivityInfo* info = Activity_Config::Inst().GetActivityInfo(name);
            if (info && last >= info->unlockLevel) activityList.push_back(name);
        }
        if (!activityList.empty()) {
            // The result is used as an index without a clamp, which relies on Range leaving out
            // its upper bound.
            const int k = engine::Random::Range(0, static_cast<int>(activityList.size()));
            if (activityList[static_cast<std::size_t>(k)] == ActivityName::Watering)
                M_GameData::ResetWateringActivity();
            else
                M_GameData::ResetFertilizerActivity();
        }
    }
    // The buttons are set after the start above, so an event begun in this call shows at once. The
    // start itself does not need the hub.
    ActivityManage* hub = Hub();
    if (!hub) return;
    hub->SetValentineDayActivityOpen(M_GameData::GetValentineDayTimeLeftInSeconds() > 0);
    // A button goes away when the time is up or, for these two, as soon as the prize is taken or
    // the event finished, though the timer may still hold back a new one.
    hub->SetWateringTreeActivityOpen(M_GameData::GetWateringTimeLeftInSeconds() > 0 &&
                                     !M_GameData::GetWateringPrize());
    hub->SetFertilizerActivityOpen(M_GameData::GetFertilizerTimeLeftInSeconds() > 0 &&
                                   !M_GameData::IsActivityHaveFinished(ActivityName::Fertilizer));
    hub->SetDoubleSweetActivityOpen(M_GameData::IsInDoubleSweetActivityTime());
}

void MapsManager::RefreshAllActivityNew() {
    ActivityManage* hub = Hub();
    // 1-7: close what has ended and count what runs; these run on every call.
    RefreshSpecialActivity();
    const bool solo = UpdateActivity();
    if (!solo && hub) hub->ChangeActivityButtonState(false);
    const bool energy = UpdateActivityEnergy();
    if (!energy) {
        if (hub) hub->CloseActivityEnergy();
        // With -1 saved, UpdateActivityEnergy returns early until a new track is set.
        M_GameData::SetActivityEnergyIndex(-1);
        if (hub) hub->ChangeActivityEnergyButtonState(false);
    }
    // From here on, open counts what already runs and is later taken off the drawn number. The
    // month events started above are not part of it.
    int open = static_cast<int>(solo) + static_cast<int>(energy);
    if (hub) {
        open += hub->RefreshNewActivityButtonState();
    } else {
        // Without a hub to do the counting, the three saved timers are read directly.
        open += static_cast<int>(M_GameData::GetDeliciousCandyTimeLeftInSeconds() > 0) +
                static_cast<int>(M_GameData::GetLuckyEggsTimeLeftInSeconds() > 0) +
                static_cast<int>(M_GameData::GetCandyBoomTimeLeftInSeconds() > 0);
    }
    const int last = M_GameData::getLastLevel();
    if (M_GameData::GoldChestTimeLeft() >= 1) {
        // The chest counts as running while it has time left, even if its button is hidden because
        // the player has reached the third chest level. The sale and the challenge below work
        // alike: used up, they still fill a place until their time ends.
        ++open;
        if (hub) hub->SetJokerActivityOpen(last < M_GameData::GoldChestLevels()[2]);
    } else if (hub) {
        hub->SetJokerActivityOpen(false);
    }
    if (M_GameData::GetLilySaleTimeLeftInSeconds() >= 1) {
        ++open;
        if (hub) hub->SetLilySaleActivityOpen(M_GameData::LilySaleCanBuyCount() > 0);
    } else if (hub) {
        hub->SetLilySaleActivityOpen(false);
    }
    if (M_GameData::GetChallengeUnFullTimeLeftInSeconds() >= 1) {
        ++open;
        if (hub) hub->SetChallengeUnFullActivityOpen(M_GameData::GetIsGetChallengePrize() == 0);
    } else if (hub) {
        hub->SetChallengeUnFullActivityOpen(false);
    }

    // 8-20: the draw proper, once per local day.
    const int today = M_Functions::GetTodaysDate();
    if (M_GameData::GetRefreshActivityDay() == today) return;
    Activity_Config& config = Activity_Config::Inst();
    // Counts down from what runs: with 2 open and 3 drawn, n is 1; with 2 drawn it is 0 and
    // nothing new starts. An empty count table leaves n at or below 0.
    int n = -open;
    if (!config.activityRefreshCount.empty()) {
        const int k = std::clamp(M_Functions::GetIndexByWeight(config.activityRefreshCountPower), 0,
                                 static_cast<int>(config.activityRefreshCount.size()) - 1);
        n += config.activityRefreshCount[static_cast<std::size_t>(k)];
    }
    if (n <= 0) {
        // The day is marked even though nothing was drawn, so an activity that ends later today is
        // not replaced before tomorrow.
        M_GameData::SetRefreshActivityDay(today);
        return;
    }
    // Two pools: tmpCandidateActivity takes what is unlocked and due, allCandidateActivity holds
    // what the picks are finally made from. Both are members and still hold the last draw, hence
    // the clearing.
    tmpCandidateActivity.clear();
    allCandidateActivity.clear();
    const Vals& vals = Vals::Inst();
    if (!solo && vals.haveActivity)
        for (const auto& c : config.GetActivityGroup(ActivityGroupType::Solo))
            if (c.activityInfo.unlockLevel <= last) tmpCandidateActivity.push_back(c);
    if (!energy && vals.haveActivityEnergy) {
        // Near the game's last levels the energy tracks give way: within the last 30 levels
        // only the first track, and only once the second is unlocked; in the last 20 none.
        const auto& group = config.GetActivityGroup(ActivityGroupType::Energy);
        std::vector<ActivityInfoContainer> e;
        // Starts at 1, so the group's entry 0 is never offered. With 1000 levels in total, a
        // player at 969 gets every unlocked track. From 970 to 979, k = 1 adds nothing and k = 2
        // puts in group[1]. From 980 on the list stays empty.
        for (std::size_t k = 1; k < group.size(); ++k) {
            if (group[k].activityInfo.unlockLevel > last) continue;
            if (last >= vals._totalLevelCount - 20) {
                e.clear();
                break;
            }
            if (last < vals._totalLevelCount - 30) {
                e.push_back(group[k]);
            } else if (k == 2) {
                e.assign(1, group[1]);
                break;
            }
        }
        tmpCandidateActivity.insert(tmpCandidateActivity.end(), e.begin(), e.end());
    }
    struct DayEvent {
        ActivityGroupType group;
        const char* dayKey;
    };
    // Each of these groups is represented by its first entry alone. The key names the pref with
    // the event's last start day.
    for (const DayEvent& d : {DayEvent{ActivityGroupType::Linear, "DeliciousCandyActiveDay"},
                              DayEvent{ActivityGroupType::Stable, "LuckyEggsActiveDay"},
                              DayEvent{ActivityGroupType::Random, "CandyBoomActiveDay"}})
        if (const ActivityInfo* info = Entry(d.group, 0);
            info && last >= info->unlockLevel && DayEventDue(d.dayKey, *info, today))
            tmpCandidateActivity.push_back(ActivityInfoContainer{*info});
    // Asked whatever the level: a new chest day also sets the chests up.
    const bool chestReady = M_GameData::CheckGoldChestReady();
    if (const ActivityInfo* joker = Entry(ActivityGroupType::Other, 0);
        joker && last >= joker->unlockLevel && chestReady)
        tmpCandidateActivity.push_back(ActivityInfoContainer{*joker});
    // The sale goes straight into the final pool, past the monthly sorting below. It is thus not
    // seen by the check for an empty candidate list.
    if (const ActivityInfo* lily = Entry(ActivityGroupType::Other, 1);
        lily && last >= lily->unlockLevel && DayEventDue("LilySaleActivityDay", *lily, today))
        allCandidateActivity.push_back(ActivityInfoContainer{*lily});
    // Needs at least three levels that can be replayed, besides being unlocked and due.
    if (const ActivityInfo* replay = Entry(ActivityGroupType::Other, 2);
        replay && last >= replay->unlockLevel && M_GameData::GetCanChallengeLevelCount() >= 3 &&
        DayEventDue("ChallengeUnFullLevelActivityDay", *replay, today))
        tmpCandidateActivity.push_back(ActivityInfoContainer{*replay});

    // Nothing runs and nothing but the sale is due: the day stays undrawn.
    if (open == 0 && tmpCandidateActivity.empty()) return;
    // Walks backwards, so that erasing entry k does not shift the entries still to be visited.
    for (std::size_t k = tmpCandidateActivity.size(); k-- > 0;) {
        const ActivityInfo& info = tmpCandidateActivity[k].activityInfo;
        if (info.bShowInMonth && !M_GameData::IsActivityHaveFinished(info.name)) {
            allCandidateActivity.push_back(tmpCandidateActivity[k]);
            tmpCandidateActivity.erase(tmpCandidateActivity.begin() +
                                       static_cast<std::ptrdiff_t>(k));
        }
    }
    // A single preferred entry does not win by default: all others join it and the weights decide.
    // Otherwise the pool is filled up only to n. With n = 3 and two preferred, one more is drawn;
    // with four preferred the others stay out.
    if (allCandidateActivity.size() == 1) {
        allCandidateActivity.insert(allCandidateActivity.end(), tmpCandidateActivity.begin(),
                                    tmpCandidateActivity.end());
        tmpCandidateActivity.clear();
    } else if (static_cast<int>(allCandidateActivity.size()) < n) {
        const int moves = std::min(n - static_cast<int>(allCandidateActivity.size()),
                                   static_cast<int>(tmpCandidateActivity.size()));
        for (int m = 0; m < moves; ++m) {
            const int k = PickByPower(tmpCandidateActivity);
            allCandidateActivity.push_back(tmpCandidateActivity[static_cast<std::size_t>(k)]);
            tmpCandidateActivity.erase(tmpCandidateActivity.begin() + k);
        }
    }
    M_GameData::SetRefreshActivityDay(today);
    engine::Debug::Log("allCandidataCount :" + std::to_string(allCandidateActivity.size()));
    for (int picks = 0; picks < n && !allCandidateActivity.empty(); ++picks) {
        const int k = PickByPower(allCandidateActivity);
        // A copy, because the erase on the next line would invalidate a reference. The sameTrack
        // check below reads it too.
        const ActivityInfo info = allCandidateActivity[static_cast<std::size_t>(k)].activityInfo;
        allCandidateActivity.erase(allCandidateActivity.begin() + k);
        engine::Debug::Log("当前刷新的活动 :" + EnumName(info.name));
        switch (info.name) {
        case ActivityName::Ice:
        case ActivityName::Pearl:
        case ActivityName::RichMan:
            // The enum value itself is passed as the number, and the energy case below subtracts 4
            // from it. Renumbering ActivityName would therefore change which activity the hub
            // starts.
            if (hub) hub->RefreshActivity(info, static_cast<int>(info.name));
            break;
        case ActivityName::OneWin:
        case ActivityName::TotalWin:
            if (hub) hub->RefreshActivityEnergy(info, static_cast<int>(info.name) - 4, false);
            break;
        case ActivityName::DeliciousCandy:
            M_GameData::RefreshDeliciousCandy(today);
            break;
        case ActivityName::LuckyEggs:
            M_GameData::RefreshLuckyEggs(today);
            break;
        case ActivityName::CandyBoom:
            M_GameData::RefreshCandyBoom(today);
            break;
        case ActivityName::LilySale:
            M_GameData::RefreshLilySale(today);
            break;
        case ActivityName::ChallengeUnFullLevel:
            M_GameData::RefreshChallengeUnFullActivity(today);
            break;
        case ActivityName::Joker:
            // Nothing is started for the joker here; the pick only raises this flag.
            m_bShowJokerActivity = true;
            break;
        default:
            break;
        }
        // At most one solo run and one energy track a day.
        auto sameTrack = [&info](const ActivityInfoContainer& c) {
            return (IsSolo(info.name) && IsSolo(c.activityInfo.name)) ||
                   (IsEnergy(info.name) && IsEnergy(c.activityInfo.name));
        };
        // The pool can run dry before n picks: with n = 2 and only Ice and Pearl left, picking one
        // removes the other and the loop ends. For a day event neither test matches and nothing is
        // removed.
        std::erase_if(allCandidateActivity, sameTrack);
    }
}
