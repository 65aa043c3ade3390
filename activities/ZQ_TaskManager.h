#pragma once
// The task counters: one per-level buffer of play counters that the board, the clearing code,
// the blockers and the level pop-ups add to; a won level commits it (to the running
// collection activities and to the saved all-time and daily counters), a lost or left level
// throws it away. The same persistent manager carries the won level's pending fly-in records
// from the level scene to the map.
//
// It also holds the task tables (read once, when the manager is made) and the day's tasks: the
// first time a new local day asks for them (a level's victory, its summary or its exit pop-up)
// one normal and one hard daily task are drawn, and the daily counters start again from 0.
// Nothing in the game shows a task or claims one; asking for them is what starts the new day.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "activities/ZQ_Task.h"
#include "activities/ZQ_TaskDataType.h"
#include "foundation/enums/EnumInfo.h"

namespace engine {
struct Sprite;
}

// The map element a pending fly-in record feeds.
enum class ZQ_FlyItemType : std::int32_t {
    Task = 0,
    GoldPig = 1,
    MainActivity = 2,
    OtherActivity = 3,
    DeliciousCandy = 4,
    StableActivity = 5,
    RandomActivity = 6,
    ValentineDay = 7,
    ChallengeUnFull = 8,
    WateringTree = 9,
    Fertilizer = 10,
    SkillTime = 11,
};

// One counter per kind, zero-filled.
class TaskDataCounts {
public:
    static constexpr int kLength = 49;
    std::int32_t& operator[](ZQ_TaskDataType t) { return v_[static_cast<std::size_t>(t)]; }
    std::int32_t operator[](ZQ_TaskDataType t) const { return v_[static_cast<std::size_t>(t)]; }
    std::int32_t& operator[](int i) { return v_[static_cast<std::size_t>(i)]; }
    std::int32_t operator[](int i) const { return v_[static_cast<std::size_t>(i)]; }
    static constexpr int size() { return kLength; }
    void clear() { v_.fill(0); }
    bool empty() const {
        for (std::int32_t x : v_)
            if (x != 0) return false;
        return true;
    }

private:
    std::array<std::int32_t, kLength> v_{};
};

// One pending fly-in of a won level on the map.
struct AddFlyProcessData {
    ZQ_TaskDataType _type = ZQ_TaskDataType::PlayTimes;
    int _addCount = 0;
    int _startCount = 0;
    ZQ_FlyItemType _zq_FlyItemType = ZQ_FlyItemType::Task;
    bool _isAdd = false;
};

// One double offer of the victory pop-up.
struct DouleCollectData {
    std::shared_ptr<const engine::Sprite> _iconSpr;
    int addCount = 0;
    bool isAdd = false;
    ZQ_TaskDataType zQ_TaskDataType = ZQ_TaskDataType::PlayTimes;
    ZQ_FlyItemType zq_FlyItemType = ZQ_FlyItemType::Task;
};

class ZQ_TaskManager {
public:
    static ZQ_TaskManager& GetInstance() {
        static ZQ_TaskManager manager;
        return manager;
    }

    static constexpr int TaskDataLength = TaskDataCounts::kLength;

    // This level's counters.
    TaskDataCounts TaskData_Buffer;
    // Everything committed or forced since the manager was made (shown nowhere).
    TaskDataCounts TaskData_DataChange;
    // The won level's fly-ins waiting for the map, in order.
    std::vector<std::shared_ptr<AddFlyProcessData>> addFlyProcessDatas;

    // Adds to this level's counter, except during the end-of-level bonus phase unless
    // isHarvestValid.
    void AddData(ZQ_TaskDataType type, int count, bool isHarvestValid = false);
    // Raises this level's counter to count (never lowers it), same bonus-phase rule.
    void SetData(ZQ_TaskDataType type, int count, bool isHarvestValid = false);
    // Adds at once to the saved all-time and daily counters.
    void AddDataForce(ZQ_TaskDataType type, int count);
    void ResetDataBuffer() { TaskData_Buffer.clear(); }
    // Commits (won level) or throws away the buffer; either way it starts again empty.
    void PushData(bool isAdd);
    int GetTaskData(ZQ_TaskDataType type, bool isDaily) const;
    static void addDataToPlayerPrefs_open(std::string_view name, int count);
    // The saved key of a counter: "TaskData_" or "TaskData_Daily_" and the type's name.
    static std::string_view TaskKey(ZQ_TaskDataType type, bool isDaily);

    // Appends the record unless that same record is listed already.
    void AddAddFlyProcessData(std::shared_ptr<AddFlyProcessData> data);
    void ClearAddFlyProcessData() { addFlyProcessDatas.clear(); }
    // Applies the victory's double choice to the pending records of data's kind.
    void addAddFlyProcessCount(const AddFlyProcessData& data);

    // ---- task tables ----------------------------------------------------------------------

    // Where the three tables lie: folder + "request", "reward" and "quest".
    static constexpr std::string_view TaskInfosFolder = "LevelRes/TaskInfos/";

    std::map<int, ZQ_Task_Request> Dic_Requests; // goal id -> goal as read
    std::map<int, ZQ_Task_Reward> Dic_Rewards;   // reward id -> reward as read
    std::map<int, ZQ_Task> Dic_AllTasks;         // task id -> task as read
    std::map<int, ZQ_Task> Dic_GrowthTasks;
    std::map<int, ZQ_Task> DIc_MedalTasks;
    std::vector<int> Pool_DailyTasks_Normal; // in table order
    std::vector<int> Pool_DailyTasks_Hard;

    // Reads the goal, reward and task tables afresh. The first bad row (a missing or unreadable
    // table, a missing column, a cell that is no number, an id read twice) stops the reading
    // with the error logged; what was read before it stays.
    void PhaseTask();
    void PhaseRequest();
    void PhaseReward();
    // A new task record built from the tables; none (logged) for an id the table lacks. Throws
    // std::runtime_error when the task's cells name a goal or reward the tables lack or do not
    // read as pairs.
    std::shared_ptr<ZQ_Task> GetTask(int ID);
    // The goal as read; none (logged) when the table lacks it.
    const ZQ_Task_Request* GetRequest(int ID) const;
    // A new reward record with the table's id and text; none (logged) when the table lacks it.
    std::optional<ZQ_Task_Reward> GetReward(int ID) const;
    // The goal's localised text (its count in place of "${value}") and its counter, by its id.
    static void PhaseRequestItems(ZQ_Task_Request& request);
    // The reward's kind and its text (the count, or hours for the timed kinds), by its id.
    static void PhaseRewardItems(ZQ_Task_Reward& reward);

    // ---- daily, growth and medal tasks ---------------------------------------------------------

    using TaskList = std::vector<std::shared_ptr<ZQ_Task>>;

    int Count_DailyTask_Normal = 1;
    int Count_DailyTask_Hard = 1;
    TaskList Current_DailyTasks_Normal;
    TaskList Current_DailyTasks_Hard;
    TaskList Current_GrowthTasks;
    TaskList Current_MedalTasks;
    // The chains' first task ids of the growth and medal lists; the game lists none.
    std::vector<int> Origin_GrowthTasks;
    std::vector<int> Origin_MedalTasks;

    // The current tasks of that kind; none for Normal. The daily kinds draw a new day's tasks
    // first when the day has changed (see RefreshDailyTask).
    TaskList* GetTasks(ZQ_TaskType type);
    // On a new local day: clears the daily completions and counters, draws the day's tasks and
    // saves their ids; on the same (or an earlier) day: rebuilds the lists from the saved ids.
    void RefreshDailyTask();
    // A random id of the daily pool of that kind whose task is unlocked and not in `exclude`;
    // 0 (logged) when the pool has none, and for a kind that is not daily.
    int GetDailyTaskID(ZQ_TaskType type, const std::vector<int>& exclude);
    // The id saved for a daily slot ("ID_" + kind + slot).
    static void SetDailyTaskID(ZQ_TaskType type, int index, int ID);
    static int GetDailyTaskID(ZQ_TaskType type, int index);
    // Clears the daily completion list and deletes every daily counter.
    static void ResetDailyTaskState();
    static bool GetIsTaskComplete(int ID);

private:
    ZQ_TaskManager();
    void ReadTaskTable();
    // The chain from each origin id to its first task not yet complete, if unlocked.
    void RebuildChains(const std::vector<int>& origins, TaskList& list);
    // Adds the task of a saved or drawn id to a daily list; a task that cannot be built is
    // logged and left out.
    void AddDailyTask(int id, TaskList& list);
    // The daily task's record as GetTask builds it. A record built once is kept, with the
    // texts it was built in, and copied into the room of the one handed out before when
    // nothing holds that any more: the day's lists are asked for at every level's end.
    std::shared_ptr<ZQ_Task> DailyTask(int ID);

public:
    // Builds the kept record of every daily task of the pools that is not done and not kept
    // in the texts of now, so that a level's end, which draws or reads the day's tasks, finds
    // them built. Run as a level is built.
    void KeepDailyTasks();

private:
    struct KeptTask {
        ZQ_Task read;                   // as built from the tables, before measuring
        std::shared_ptr<ZQ_Task> shown; // the record handed out last
        std::uint64_t texts = 0;        // LanguageUtil::TextsVersion() when built
    };
    std::map<int, KeptTask> keptTasks_; // by task id; reading the tables again drops them
    // Room for a day's draw.
    std::vector<int> chosen_;
    std::vector<int> eligible_;
};
