#pragma once

// The records of the activity configuration: groups of activities with their draw weights,
// unlock levels, lengths, reward steps and, for the level series, where their level files lie.
// Saved state reads them through the activities' hooks; the activities module loads them from
// its asset.

#include <string>
#include <vector>

#include "engine/Render.h"
#include "foundation/enums/ActivityName.h"
#include "foundation/enums/ActivityReward.h"
#include "foundation/enums/EnumInfo.h"

enum class ActivityGroupType : int {
    Solo = 0,
    Stable = 1,
    Linear = 2,
    Totalize = 3,
    Random = 4,
    Energy = 5,
    Other = 6,
};

template <> struct EnumInfo<ActivityGroupType> {
    static constexpr std::array<std::pair<ActivityGroupType, std::string_view>, 7> members = {{
        {ActivityGroupType::Solo, "Solo"},
        {ActivityGroupType::Stable, "Stable"},
        {ActivityGroupType::Linear, "Linear"},
        {ActivityGroupType::Totalize, "Totalize"},
        {ActivityGroupType::Random, "Random"},
        {ActivityGroupType::Energy, "Energy"},
        {ActivityGroupType::Other, "Other"},
    }};
};

// One reward step: how many of its candidate rewards it pays and the activity level (or track
// step) that reaches it.
struct ActivityRewardGroup {
    int RewardCount = 0;
    int RewardLevel = 0;
    std::vector<ActivityReward> rewardPairGroup;
};

struct ActivityInfo {
    ActivityName name = ActivityName::Empty;
    int power = 0;         // weight in the daily draw
    int unlockLevel = 0;   // the last level needed
    float duration = 0.0f; // hours a drawn activity lasts
    float rewardTime = 0.0f;
    // Heart rewards become Lollipop rewards while the player's hearts are full enough.
    bool isReplaceHeart = false;
    std::vector<ActivityRewardGroup> rewardGroups;
    int totalLevel = 0;
    std::string mapFloderName; // folder of the activity's level files under "LevelRes/Maps/"
    int mapGroupNum = 0;       // level groups a solo activity cycles through
    engine::SpriteRef calendarNormalIcon;
    engine::SpriteRef calendarLockIcon;
    bool bShowInMonth = true; // listed in the monthly calendar
};

struct ActivityInfoContainer {
    ActivityInfo activityInfo;
};

struct ActivityGroup {
    ActivityGroupType groupType = ActivityGroupType::Other;
    std::vector<ActivityInfoContainer> activityInfos;
};
