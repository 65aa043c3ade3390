#pragma once

// The records of the activity configuration: groups of activities with their unlock levels,
// lengths, level counts and reward steps. Saved state reads them (through the activities'
// hooks); the activities module fills them from its asset.

#include <string>
#include <vector>

#include "foundation/enums/ActivityName.h"
#include "foundation/enums/ActivityReward.h"

enum class ActivityGroupType : int {
    Solo = 0,
    Stable = 1,
    Linear = 2,
    Totalize = 3,
    Random = 4,
    Energy = 5,
    Other = 6,
};

struct ActivityRewardGroup {
    int RewardCount = 0;
    int RewardLevel = 0;
    std::vector<ActivityReward> rewardPairGroup;
};

struct ActivityInfo {
    ActivityName name = ActivityName::Empty;
    int unlockLevel = 0;   // the last level needed
    float duration = 0.0f; // hours a drawn activity lasts
    int totalLevel = 0;
    std::vector<ActivityRewardGroup> rewardGroups;
    std::string mapFloderName; // folder of the activity's level files under "LevelRes/Maps/"
    bool bShowInMonth = false;  // listed in the monthly calendar
};

struct ActivityInfoContainer {
    ActivityInfo activityInfo;
};

struct ActivityGroup {
    ActivityGroupType groupType = ActivityGroupType::Other;
    std::vector<ActivityInfoContainer> activityInfos;
};
