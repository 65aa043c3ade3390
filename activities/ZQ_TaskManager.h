#pragma once
// The task counters: one per-level buffer of play counters that the board, the clearing code,
// the blockers and the level pop-ups add to; a won level commits it (to the running
// collection activities and to the saved all-time and daily counters), a lost or left level
// throws it away. The same persistent manager carries the won level's pending fly-in records
// from the level scene to the map.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/enums/EnumInfo.h"

namespace engine {
struct Sprite;
}

// The counter kinds; the number indexes the buffer, the name is part of the saved keys.
enum class ZQ_TaskDataType : std::int32_t {
    PlayTimes = 0,
    Collect_Item_G = 1,
    Collect_Item_Y = 2,
    Collect_Item_B = 3,
    Collect_Item_R = 4,
    Collect_Item_V = 5,
    Collect_Item_O = 6,
    Collect_Item_Bless = 7,
    Collect_Item_Key = 8,
    Collect_Item_Specail = 9,
    Collect_Item_Book = 10,
    Collect_Item_Dragon = 11,
    Collect_Item_Cookie = 12,
    Collect_Donut = 13,
    Collect_DeriveBox = 14,
    Collect_CookieDog = 15,
    Collect_PearlShell = 16,
    Collect_Macaroon = 17,
    Collect_CookieClown = 18,
    Collect_IceCream = 19,
    Collect_Item_All = 20,
    Collect_Color_Bomb = 21,
    Collect_Bomb = 22,
    Collect_Oneshot_Item_All = 23,
    Create_Explosion_Five = 24,
    Create_Explosion_Cross = 25,
    Create_Explosion_Row = 26,
    Create_Explosion_Column = 27,
    Create_Explosion_FourMatch = 28,
    Create_Item_Multy = 29,
    Combo = 30,
    CollectStar = 31,
    LevelPass = 32,
    UseCoins = 33,
    Collect_BirdEgg = 34,
    Collect_Doughnut = 35,
    Collect_Jelly = 36,
    Collect_CookieMaker = 37,
    Collect_IceBear = 38,
    Collect_GemBox = 39,
    Collect_YellowFlower = 40,
    Collect_CocoFlower = 41,
    Collect_GopherCandy = 42,
    Collect_Jam = 43,
    Collect_Item_Multy = 44,
    Collect_Watering = 45,
    Collect_Lamp = 46,
    Collect_Fertilizer = 47,
    Collect_Skill = 48,
};

template <> struct EnumInfo<ZQ_TaskDataType> {
    static constexpr std::array<std::pair<ZQ_TaskDataType, std::string_view>, 49> members = {{
        {ZQ_TaskDataType::PlayTimes, "PlayTimes"},
        {ZQ_TaskDataType::Collect_Item_G, "Collect_Item_G"},
        {ZQ_TaskDataType::Collect_Item_Y, "Collect_Item_Y"},
        {ZQ_TaskDataType::Collect_Item_B, "Collect_Item_B"},
        {ZQ_TaskDataType::Collect_Item_R, "Collect_Item_R"},
        {ZQ_TaskDataType::Collect_Item_V, "Collect_Item_V"},
        {ZQ_TaskDataType::Collect_Item_O, "Collect_Item_O"},
        {ZQ_TaskDataType::Collect_Item_Bless, "Collect_Item_Bless"},
        {ZQ_TaskDataType::Collect_Item_Key, "Collect_Item_Key"},
        {ZQ_TaskDataType::Collect_Item_Specail, "Collect_Item_Specail"},
        {ZQ_TaskDataType::Collect_Item_Book, "Collect_Item_Book"},
        {ZQ_TaskDataType::Collect_Item_Dragon, "Collect_Item_Dragon"},
        {ZQ_TaskDataType::Collect_Item_Cookie, "Collect_Item_Cookie"},
        {ZQ_TaskDataType::Collect_Donut, "Collect_Donut"},
        {ZQ_TaskDataType::Collect_DeriveBox, "Collect_DeriveBox"},
        {ZQ_TaskDataType::Collect_CookieDog, "Collect_CookieDog"},
        {ZQ_TaskDataType::Collect_PearlShell, "Collect_PearlShell"},
        {ZQ_TaskDataType::Collect_Macaroon, "Collect_Macaroon"},
        {ZQ_TaskDataType::Collect_CookieClown, "Collect_CookieClown"},
        {ZQ_TaskDataType::Collect_IceCream, "Collect_IceCream"},
        {ZQ_TaskDataType::Collect_Item_All, "Collect_Item_All"},
        {ZQ_TaskDataType::Collect_Color_Bomb, "Collect_Color_Bomb"},
        {ZQ_TaskDataType::Collect_Bomb, "Collect_Bomb"},
        {ZQ_TaskDataType::Collect_Oneshot_Item_All, "Collect_Oneshot_Item_All"},
        {ZQ_TaskDataType::Create_Explosion_Five, "Create_Explosion_Five"},
        {ZQ_TaskDataType::Create_Explosion_Cross, "Create_Explosion_Cross"},
        {ZQ_TaskDataType::Create_Explosion_Row, "Create_Explosion_Row"},
        {ZQ_TaskDataType::Create_Explosion_Column, "Create_Explosion_Column"},
        {ZQ_TaskDataType::Create_Explosion_FourMatch, "Create_Explosion_FourMatch"},
        {ZQ_TaskDataType::Create_Item_Multy, "Create_Item_Multy"},
        {ZQ_TaskDataType::Combo, "Combo"},
        {ZQ_TaskDataType::CollectStar, "CollectStar"},
        {ZQ_TaskDataType::LevelPass, "LevelPass"},
        {ZQ_TaskDataType::UseCoins, "UseCoins"},
        {ZQ_TaskDataType::Collect_BirdEgg, "Collect_BirdEgg"},
        {ZQ_TaskDataType::Collect_Doughnut, "Collect_Doughnut"},
        {ZQ_TaskDataType::Collect_Jelly, "Collect_Jelly"},
        {ZQ_TaskDataType::Collect_CookieMaker, "Collect_CookieMaker"},
        {ZQ_TaskDataType::Collect_IceBear, "Collect_IceBear"},
        {ZQ_TaskDataType::Collect_GemBox, "Collect_GemBox"},
        {ZQ_TaskDataType::Collect_YellowFlower, "Collect_YellowFlower"},
        {ZQ_TaskDataType::Collect_CocoFlower, "Collect_CocoFlower"},
        {ZQ_TaskDataType::Collect_GopherCandy, "Collect_GopherCandy"},
        {ZQ_TaskDataType::Collect_Jam, "Collect_Jam"},
        {ZQ_TaskDataType::Collect_Item_Multy, "Collect_Item_Multy"},
        {ZQ_TaskDataType::Collect_Watering, "Collect_Watering"},
        {ZQ_TaskDataType::Collect_Lamp, "Collect_Lamp"},
        {ZQ_TaskDataType::Collect_Fertilizer, "Collect_Fertilizer"},
        {ZQ_TaskDataType::Collect_Skill, "Collect_Skill"},
    }};
};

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
    static void addDataToPlayerPrefs_open(const std::string& name, int count);
    static std::string TaskKey(ZQ_TaskDataType type, bool isDaily);

    // Appends the record unless that same record is listed already.
    void AddAddFlyProcessData(std::shared_ptr<AddFlyProcessData> data);
    void ClearAddFlyProcessData() { addFlyProcessDatas.clear(); }
    // Applies the victory's double choice to the pending records of data's kind.
    void addAddFlyProcessCount(const AddFlyProcessData& data);

private:
    ZQ_TaskManager() = default;
};
