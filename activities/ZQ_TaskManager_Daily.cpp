// The day's tasks: one normal and one hard daily task drawn once per local day, the reset of the
// daily counters that goes with the draw, and the growth and medal lists (task chains).
#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>

#include "activities/ZQ_TaskManager.h"
#include "engine/Debug.h"
#include "engine/Prefs.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"

namespace {

constexpr const char* kTodaysDate = "todaysDate";

std::string DailyCompleteKey(int n) {
    return "Task_Daily_" + std::to_string(n);
}

// The saved key of a daily slot, "ID_" + kind + slot, put together in room of its own: the
// kind's name fits a string's own room, the whole key does not (a level's end reads the slots).
class SlotKey {
public:
    SlotKey(ZQ_TaskType type, int index) {
        const std::string kind = EnumName(type);
        const int n = std::snprintf(room_.data(), room_.size(), "ID_%s%d", kind.c_str(), index);
        if (n >= 0 && static_cast<std::size_t>(n) < room_.size())
            key_ = std::string_view(room_.data(), static_cast<std::size_t>(n));
        else
            key_ = long_ = "ID_" + kind + std::to_string(index);
    }
    SlotKey(const SlotKey&) = delete; // the key may point into its own room
    SlotKey& operator=(const SlotKey&) = delete;
    operator std::string_view() const { return key_; } // NOLINT: reads as the key

private:
    std::array<char, 48> room_;
    std::string long_; // a key past the room
    std::string_view key_;
};

} // namespace

ZQ_TaskManager::TaskList* ZQ_TaskManager::GetTasks(ZQ_TaskType type) {
    switch (type) {
    case ZQ_TaskType::Daily_Normal:
        Current_DailyTasks_Normal.clear();
        RefreshDailyTask();
        return &Current_DailyTasks_Normal;
    case ZQ_TaskType::Daily_Hard:
        Current_DailyTasks_Hard.clear();
        RefreshDailyTask();
        return &Current_DailyTasks_Hard;
    case ZQ_TaskType::Growth:
        RebuildChains(Origin_GrowthTasks, Current_GrowthTasks);
        if (engine::Debug::enabled())
            engine::Debug::Log("获取到成长任务：" + std::to_string(Current_GrowthTasks.size()));
        return &Current_GrowthTasks;
    case ZQ_TaskType::Medal:
        if (Current_MedalTasks.size() == Origin_MedalTasks.size()) return &Current_MedalTasks;
        RebuildChains(Origin_MedalTasks, Current_MedalTasks);
        if (engine::Debug::enabled())
            engine::Debug::Log("获取到勋章任务：" + std::to_string(Current_MedalTasks.size()));
        return &Current_MedalTasks;
    default:
        return nullptr;
    }
}

void ZQ_TaskManager::RefreshDailyTask() {
    const std::int64_t period =
        M_Functions::GetTimeStampToInt64() / M_Functions::DailyTaskRefreshTimeInSeconds;
    Current_DailyTasks_Normal.clear();
    Current_DailyTasks_Hard.clear();
    const struct {
        ZQ_TaskType type;
        int slots;
        TaskList& list;
    } kinds[] = {{ZQ_TaskType::Daily_Normal, Count_DailyTask_Normal, Current_DailyTasks_Normal},
                 {ZQ_TaskType::Daily_Hard, Count_DailyTask_Hard, Current_DailyTasks_Hard}};
    if (engine::Prefs::GetInt(kTodaysDate, 0) < period) {
        // A new day: its counters start from 0 and its tasks are drawn.
        ResetDailyTaskState();
        engine::Prefs::SetInt(kTodaysDate, static_cast<int>(period));
        chosen_.clear();
        for (const auto& kind : kinds)
            for (int i = 0; i < kind.slots; ++i) {
                const int id = GetDailyTaskID(kind.type, chosen_);
                if (id != 0) AddDailyTask(id, kind.list);
                SetDailyTaskID(kind.type, i, id);
                if (id != 0) chosen_.push_back(id);
            }
        return;
    }
    // The same day (or a clock set back): the day's tasks from their saved ids. A slot saved
    // as 0 had nothing to draw.
    for (const auto& kind : kinds)
        for (int i = 0; i < kind.slots; ++i) {
            const int id = GetDailyTaskID(kind.type, i);
            if (id != 0 && !GetIsTaskComplete(id)) AddDailyTask(id, kind.list);
        }
}

void ZQ_TaskManager::AddDailyTask(int id, TaskList& list) {
    std::shared_ptr<ZQ_Task> task;
    try {
        task = DailyTask(id);
    } catch (const std::exception& e) {
        engine::Debug::LogError(e.what());
    }
    // An id the table lacks (logged by GetTask) or a task that cannot be built is no entry.
    if (task) list.push_back(std::move(task));
}

int ZQ_TaskManager::GetDailyTaskID(ZQ_TaskType type, const std::vector<int>& exclude) {
    const std::vector<int>* pool = type == ZQ_TaskType::Daily_Normal ? &Pool_DailyTasks_Normal
                                   : type == ZQ_TaskType::Daily_Hard ? &Pool_DailyTasks_Hard
                                                                     : nullptr;
    if (!pool) return 0;
    // The draw is made among the ids that may be drawn, so it always ends.
    const int last = M_GameData::getLastLevel();
    std::vector<int>& eligible = eligible_;
    eligible.clear();
    for (int id : *pool) {
        if (std::find(exclude.begin(), exclude.end(), id) != exclude.end()) continue;
        const auto it = Dic_AllTasks.find(id);
        if (it != Dic_AllTasks.end() && it->second.Valid_Level <= last) eligible.push_back(id);
    }
    if (eligible.empty()) {
        engine::Debug::LogWarning("no " + EnumName(type) + " task to draw at level " +
                                  std::to_string(last) + " (pool of " +
                                  std::to_string(pool->size()) + "); the slot stays empty today");
        return 0;
    }
    return eligible[static_cast<std::size_t>(
        M_Functions::RandomInt(static_cast<int>(eligible.size())))];
}

void ZQ_TaskManager::SetDailyTaskID(ZQ_TaskType type, int index, int ID) {
    engine::Prefs::SetInt(SlotKey(type, index), ID);
}

int ZQ_TaskManager::GetDailyTaskID(ZQ_TaskType type, int index) {
    return engine::Prefs::GetInt(SlotKey(type, index), 0);
}

void ZQ_TaskManager::ResetDailyTaskState() {
    for (int n = 0; engine::Prefs::GetInt(DailyCompleteKey(n), 0) > 9999; ++n)
        engine::Prefs::SetInt(DailyCompleteKey(n), 0);
    for (int i = 0; i < TaskDataLength; ++i)
        engine::Prefs::DeleteKey(TaskKey(static_cast<ZQ_TaskDataType>(i), true));
}

bool ZQ_TaskManager::GetIsTaskComplete(int ID) {
    if (ID < 10000 || ID > 19999)
        return engine::Prefs::GetInt("Task_" + std::to_string(ID), 0) != 0;
    for (int n = 0;; ++n) {
        const int done = engine::Prefs::GetInt(DailyCompleteKey(n), 0);
        if (done == 0) return false;
        if (done == ID) return true;
    }
}

void ZQ_TaskManager::RebuildChains(const std::vector<int>& origins, TaskList& list) {
    list.clear();
    const int last = M_GameData::getLastLevel();
    for (int origin : origins) {
        std::shared_ptr<ZQ_Task> task;
        try {
            task = GetTask(origin);
            // Along the chain past the tasks done; a chain that comes back on itself stops after
            // as many steps as there are tasks.
            for (std::size_t steps = 0; task && task->State == ZQ_Task_State::Complete &&
                                        task->Next_Task != 0 && steps < Dic_AllTasks.size();
                 ++steps) {
                std::shared_ptr<ZQ_Task> next = GetTask(task->Next_Task);
                if (!next) break;
                task->task_Next = next;
                task = std::move(next);
            }
        } catch (const std::exception& e) {
            engine::Debug::LogError(e.what());
            continue;
        }
        if (task && task->State != ZQ_Task_State::Complete && task->Valid_Level <= last)
            list.push_back(std::move(task));
    }
}
