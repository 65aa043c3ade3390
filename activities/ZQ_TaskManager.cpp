/*
 * Gathers play counts in memory during a level and settles them when it ends. AddData and SetData
 * write to the buffer alone; PushData(true) first feeds the running collection activities from it,
 * then folds each counter into two saved values, and both forms of PushData end by clearing it.
 * AddDataForce skips the buffer and writes the saved values at once. Their keys come from a table
 * built at compile time. The pending fly-in records are shared pointers, so a later double choice
 * changes their counts in place.
 */
#include "activities/ZQ_TaskManager.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "activities/ActivitySignals.h"
#include "engine/Debug.h"
#include "engine/Prefs.h"
#include "foundation/saved/M_GameData.h"

namespace {

// The answer comes back through the signal's argument. If no listener sets it, it stays false and
// counting goes on as normal.
bool InBonusPhase() {
    bool harvest = false;
    ActivitySignals::bonusPhaseAsked().Invoke(harvest);
    return harvest;
}

// Counters that keep their largest value instead of a sum.
bool KeepsMaximum(int i) {
    using T = ZQ_TaskDataType;
    return i == static_cast<int>(T::Collect_Oneshot_Item_All) || i == static_cast<int>(T::Combo) ||
           i == static_cast<int>(T::CollectStar) || i == static_cast<int>(T::LevelPass);
}

} // namespace

namespace {

// A counter's saved key, "TaskData_" (or "TaskData_Daily_") and the counter's name, written
// out when the program is compiled: a won level reads and writes every counter twice.
struct CounterKey {
    // The daily prefix takes 15 characters, which leaves 49 for the name. A longer name writes
    // past the array during constant evaluation, so the build fails rather than the key being cut.
    std::array<char, 64> text{};
    std::size_t size = 0;

    constexpr CounterKey(std::string_view prefix, std::string_view name) {
        for (char c : prefix)
            text[size++] = c;
        for (char c : name)
            text[size++] = c;
    }
    constexpr std::string_view view() const { return {text.data(), size}; }
};

constexpr std::string_view CounterName(int value) {
    for (const auto& [member, name] : EnumInfo<ZQ_TaskDataType>::members)
        if (static_cast<int>(member) == value) return name;
    return {}; // every counter in the table has a name (checked below)
}

constexpr int kCounters = ZQ_TaskManager::TaskDataLength;

// The first index is the counter's number and the second picks the key: 0 for all-time, 1 for
// daily. TaskKey relies on this order.
template <std::size_t... I> constexpr auto CounterKeys(std::index_sequence<I...>) {
    return std::array<std::array<CounterKey, 2>, sizeof...(I)>{
        {{CounterKey("TaskData_", CounterName(static_cast<int>(I))),
          CounterKey("TaskData_Daily_", CounterName(static_cast<int>(I)))}...}};
}

constexpr auto kCounterKeys = CounterKeys(std::make_index_sequence<kCounters>{});

constexpr bool EveryCounterNamed() {
    for (int i = 0; i < kCounters; ++i)
        if (CounterName(i).empty()) return false;
    return true;
}
static_assert(EveryCounterNamed(), "a task counter without a name has no saved key");

} // namespace

// For a counter in the table the view points into static storage and stays valid for the whole
// run. For another type it points into a string that the next such call on the same thread
// overwrites, so use it before asking for a second key.
std::string_view ZQ_TaskManager::TaskKey(ZQ_TaskDataType type, bool isDaily) {
    const int i = static_cast<int>(type);
    if (i >= 0 && i < TaskDataLength)
        return kCounterKeys[static_cast<std::size_t>(i)][isDaily ? 1 : 0].view();
    // A type outside the table: its key made for this call.
    thread_local std::string other;
    other = (isDaily ? "TaskData_Daily_" : "TaskData_") + EnumName(type);
    return other;
}

// The type indexes the buffer without a range check, so it must be one of the table's counters.
void ZQ_TaskManager::AddData(ZQ_TaskDataType type, int count, bool isHarvestValid) {
    if (InBonusPhase() && !isHarvestValid) return;
    TaskData_Buffer[type] += count;
}

void ZQ_TaskManager::SetData(ZQ_TaskDataType type, int count, bool isHarvestValid) {
    if (InBonusPhase() && !isHarvestValid) return;
    // With 5 in the buffer, a count of 3 changes nothing and 8 replaces it. A cleared counter
    // stands at 0, so a negative count is never stored.
    if (TaskData_Buffer[type] < count) TaskData_Buffer[type] = count;
}

// The bonus phase is not asked about here, and since the buffer is not involved, a level lost
// afterwards does not take the count back.
void ZQ_TaskManager::AddDataForce(ZQ_TaskDataType type, int count) {
    addDataToPlayerPrefs_open(TaskKey(type, false), count);
    addDataToPlayerPrefs_open(TaskKey(type, true), count);
    TaskData_DataChange[type] += count;
}

// Reads the saved value, 0 if none was written; what the current level has gathered shows up only
// after PushData(true).
int ZQ_TaskManager::GetTaskData(ZQ_TaskDataType type, bool isDaily) const {
    return engine::Prefs::GetInt(TaskKey(type, isDaily), 0);
}

void ZQ_TaskManager::addDataToPlayerPrefs_open(std::string_view name, int count) {
    engine::Prefs::SetInt(name, engine::Prefs::GetInt(name, 0) + count);
}

void ZQ_TaskManager::PushData(bool isAdd) {
    if (isAdd) {
        TaskDataCounts& b = TaskData_Buffer;
        // Each activity below is fed only while its own time is running, and several can take from
        // the same level. They read the buffer, so all of this must come before the reset at the
        // end.
        if (M_GameData::GetDeliciousCandyTimeLeftInSeconds() > 0) {
            const std::vector<int> targets = M_GameData::GetDeliciousCandyTargetList();
            const int stage = M_GameData::DeliciousCandyLevel();
            if (stage >= 0 && stage < static_cast<int>(targets.size())) {
                // The target list holds numbers one below the counter's index: a target of 4 reads
                // counter 5. Both the stage and the resulting index are checked, so a stage past
                // the list or an unknown target adds nothing.
                const int t = targets[static_cast<std::size_t>(stage)] + 1;
                if (t >= 0 && t < TaskDataLength) {
                    M_GameData::DeliciousCandyCollectCount(
                        M_GameData::DeliciousCandyCollectCount() + b[t]);
                    engine::Debug::Log("DeliciousCandy + " + std::to_string(b[t]));
                }
            }
            // Checked after the addition, so the level that fills the goal is also the one that
            // marks the pop-up as ready.
            if (M_GameData::DeliciousCandyCollectRate() >= 1)
                M_GameData::IsDeliciousCandyPopupReadyShow(true);
        }
        if (M_GameData::GetWateringTimeLeftInSeconds() > 0) {
            const int n = b[ZQ_TaskDataType::Collect_Watering];
            M_GameData::SetWateringDropCount(M_GameData::GetWateringDropCount() + n);
            engine::Debug::Log("Watering + " + std::to_string(n));
        }
        if (M_GameData::GetFertilizerTimeLeftInSeconds() > 0) {
            const int n = b[ZQ_TaskDataType::Collect_Fertilizer];
            M_GameData::SetFertilizerCount(M_GameData::GetFertilizerCount() + n);
            engine::Debug::Log("Fertilizer + " + std::to_string(n));
        }
        if (M_GameData::GetCandyBoomTimeLeftInSeconds() > 0) {
            const int n = b[ZQ_TaskDataType::Collect_Item_Multy];
            M_GameData::CandyBoomTargetCollectCount(M_GameData::CandyBoomTargetCollectCount() + n);
            engine::Debug::Log("CandyBoom + " + std::to_string(n));
            if (M_GameData::CandyBoomProgressRate() >= 1)
                M_GameData::IsCandyBoomPopupReadyShow(true);
        }
        for (int i = 0; i < TaskDataLength; ++i) {
            const auto type = static_cast<ZQ_TaskDataType>(i);
            TaskData_DataChange[i] += b[i];
            for (bool daily : {false, true}) {
                const std::string_view key = TaskKey(type, daily);
                const int saved = engine::Prefs::GetInt(key, 0);
                // With 7 saved and 5 from this level, a maximum counter stays at 7 and a summed
                // one becomes 12.
                if (KeepsMaximum(i))
                    engine::Prefs::SetInt(key, std::max(saved, b[i]));
                else
                    engine::Prefs::SetInt(key, saved + b[i]);
            }
        }
    }
    // Clearing after a commit keeps a second PushData from counting the same level twice.
    ResetDataBuffer();
}

void ZQ_TaskManager::AddAddFlyProcessData(std::shared_ptr<AddFlyProcessData> data) {
    if (!data) return;
    // Compares pointers, not contents: two separate records with equal fields are both kept.
    if (std::find(addFlyProcessDatas.begin(), addFlyProcessDatas.end(), data) !=
        addFlyProcessDatas.end())
        return;
    addFlyProcessDatas.push_back(std::move(data));
}

void ZQ_TaskManager::addAddFlyProcessCount(const AddFlyProcessData& data) {
    engine::Debug::Log("addAddFlyProcessCount " + std::string(data._isAdd ? "add " : "set ") +
                       std::to_string(data._addCount));
    if (addFlyProcessDatas.empty()) return;
    // A set replaces the count in every record of that counter and leaves the saved activity
    // counts alone.
    if (!data._isAdd) {
        for (auto& r : addFlyProcessDatas)
            if (r->_zq_FlyItemType != ZQ_FlyItemType::GoldPig && r->_type == data._type)
                r->_addCount = data._addCount;
        return;
    }
    // The GoldPig record is found by its fly-in type, whatever its counter, and only the first one
    // in the list grows.
    if (data._zq_FlyItemType == ZQ_FlyItemType::GoldPig) {
        for (auto& r : addFlyProcessDatas)
            if (r->_zq_FlyItemType == ZQ_FlyItemType::GoldPig) {
                r->_addCount += data._addCount;
                break;
            }
        return;
    }
    for (auto& r : addFlyProcessDatas) {
        if (r->_zq_FlyItemType == ZQ_FlyItemType::GoldPig || r->_type != data._type) continue;
        r->_addCount += data._addCount;
        // These two activities keep their progress in the saved game data, so the extra must go
        // there as well as into the record. Adding 12 to a record of 12 makes it show 24 and
        // raises the saved count by 12.
        if (r->_zq_FlyItemType == ZQ_FlyItemType::RandomActivity)
            M_GameData::CandyBoomTargetCollectCount(M_GameData::CandyBoomTargetCollectCount() +
                                                    data._addCount);
        else if (r->_zq_FlyItemType == ZQ_FlyItemType::DeliciousCandy)
            M_GameData::DeliciousCandyCollectCount(M_GameData::DeliciousCandyCollectCount() +
                                                   data._addCount);
    }
}
