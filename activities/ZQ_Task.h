#pragma once
// The tasks: a task names its goals (a counter and how far it must go) and its rewards by id,
// as the task tables "LevelRes/TaskInfos/request", "reward" and "quest" hold them. A task
// record is made anew from the tables each time one is asked for (ZQ_TaskManager::GetTask);
// the day's lists reuse the records they built before (ZQ_TaskManager::DailyTask).
//
// A goal id tells its counter by its ten-thousands (the kind) and its remainder (the
// sub-kind); a reward id tells its kind the same way. A task id tells where the task belongs:
// 10000..10999 normal daily, 15000..15999 hard daily, 20000..20999 growth, 30000..30999 medal;
// every id up to 19999 is measured on the counters since the last daily draw.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "activities/ZQ_TaskDataType.h"
#include "rules/Collections.h"
#include "engine/Render.h"
#include "foundation/enums/EnumInfo.h"

enum class ZQ_TaskType : std::int32_t {
    Normal = 0,
    Daily_Normal = 1,
    Daily_Hard = 2,
    Growth = 3,
    Medal = 4,
};

template <> struct EnumInfo<ZQ_TaskType> {
    static constexpr std::array<std::pair<ZQ_TaskType, std::string_view>, 5> members = {{
        {ZQ_TaskType::Normal, "Normal"},
        {ZQ_TaskType::Daily_Normal, "Daily_Normal"},
        {ZQ_TaskType::Daily_Hard, "Daily_Hard"},
        {ZQ_TaskType::Growth, "Growth"},
        {ZQ_TaskType::Medal, "Medal"},
    }};
};

enum class ZQ_Task_State : std::int32_t {
    Normal = 0,     // goals open
    ClaimReady = 1, // every goal met
    Complete = 2,   // recorded as done
};

enum class ZQ_Task_RequestType : std::int32_t {
    Null = 0,
    PlayTimes = 1,
    CollectItem = 2,
    CreateItem = 3,
    Combo = 4,
    CollectStar = 5,
    LevelPass = 6,
    UseCoins = 7,
};

enum class ZQ_Task_ReqwardType : std::int32_t {
    Reward_Gold = 0,
    Reward_Heart = 1,
    Reward_FreeHeart = 2,
    Reward_Tool_Hammer = 3,
    Reward_Tool_FlyBroom = 4,
    Reward_Tool_MagicCap = 5,
    Reward_Tool_ExchangeItems = 6,
    Reward_Tool_ResetAllItems = 7,
    Reward_FreeTool_Hammer = 8,
    Reward_FreeTool_FlyBroom = 9,
    Reward_FreeTool_MagicCap = 10,
    Reward_FreeTool_ExchangeItems = 11,
    Reward_FreeTool_ResetAllItems = 12,
};

// One goal of a task: the counter it reads and the count it needs.
struct ZQ_Task_Request {
    int ID = 0;
    std::string Describe;
    ZQ_TaskDataType DataType = ZQ_TaskDataType::PlayTimes;
    ZQ_Task_RequestType Type = ZQ_Task_RequestType::Null;
    Collections SubType_Collections{};
    int Count = 0;
    engine::SpriteRef Icon;
    bool isComplete = false;
    bool isDaily = false;
};

// One reward of a task (Count is minutes for the timed kinds).
struct ZQ_Task_Reward {
    int ID = 0;
    std::string Describe;
    ZQ_Task_ReqwardType Type = ZQ_Task_ReqwardType::Reward_Gold;
    int Count = 0;
    int TimeInSeconds = 0;
    engine::SpriteRef Icon;
};

class ZQ_Task {
public:
    int ID = 0;
    int Valid_Level = 0; // drawn once the last opened level reaches it
    int Next_Task = 0;   // the task after this one in its chain; 0 for none
    std::string SpriteName;
    std::string Name = "task name?";
    std::string Describe = "task describe?";
    std::string Str_Requests; // "goal id*count,..."
    std::string Str_Rewards;  // "reward id*count,..."
    engine::SpriteRef Icon;
    std::vector<ZQ_Task_Request> RequestList;
    std::vector<ZQ_Task_Reward> RewardList;
    std::shared_ptr<ZQ_Task> task_Next;
    ZQ_Task_State State = ZQ_Task_State::Normal;
    bool isDaily = false;

    // Builds the goal and reward lists and the state from the cells. A cell that names a goal
    // or reward the tables lack, or that does not read as "id*count" pairs, throws
    // std::runtime_error naming the task and the pair.
    void InitTask();
    void GetRequests();
    void GetRewards();
    // State and each goal's isComplete from the saved counters, over the goals listed.
    void MeasureRequests();

private:
    // The goal list from the cell, every goal open.
    void ReadRequests();
};
