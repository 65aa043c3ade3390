#pragma once

#include "engine/StandIn.h"

// Stand-in for the task manager: records what the board and the saved state report, so
// tests can read the counts.

#include <cstdint>
#include <map>

// Task counter kinds (only those the callers here use).
enum class ZQ_TaskDataType : std::int32_t {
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
    Collect_IceBear = 38,
    Collect_CocoFlower = 41,
    Collect_GopherCandy = 42,
    Collect_Skill = 48,
    Collect_Item_All = 20,
    Create_Explosion_Five = 24,
    Create_Explosion_Cross = 25,
    Create_Explosion_Row = 26,
    Create_Explosion_Column = 27,
    Create_Explosion_FourMatch = 28,
    Create_Item_Multy = 29,
    Collect_Color_Bomb = 21,
    Collect_Bomb = 22,
    Collect_Oneshot_Item_All = 23,
    UseCoins = 33,
    Collect_Jam = 43,
    Collect_Item_Multy = 44,
    Collect_Watering = 45,
    Collect_Fertilizer = 47,
};

class ZQ_TaskManager {
public:
    static ZQ_TaskManager& GetInstance() {
        static ZQ_TaskManager manager;
        return manager;
    }

    // Adds to this level's buffered counter of the type.
    void AddData(ZQ_TaskDataType type, int count, bool isHarvestValid = false) {
        STAND_IN("ZQ_TaskManager.AddData");
        (void)isHarvestValid;
        levelCounts[type] += count;
    }
    // Raises this level's counter of the type to `count` when that is higher.
    void SetData(ZQ_TaskDataType type, int count) {
        STAND_IN("ZQ_TaskManager.SetData");
        if (levelCounts[type] < count) levelCounts[type] = count;
    }
    // Adds at once to the saved counters of the type.
    void AddDataForce(ZQ_TaskDataType type, int count) {
        STAND_IN("ZQ_TaskManager.AddDataForce");
        forcedCounts[type] += count;
    }

    std::map<ZQ_TaskDataType, long long> levelCounts;
    std::map<ZQ_TaskDataType, long long> forcedCounts;

private:
    ZQ_TaskManager() = default;
};
