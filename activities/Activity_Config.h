#pragma once

// The activity configuration: every timed activity's group, draw weight, unlock level, length,
// reward steps and level folder, loaded once from the asset "LevelRes/Activity_Config" and then
// only read, except that a reward pick may turn a configured Heart reward into a Lollipop
// reward for good (see GetRewards).
//
// The asset is JSON:
//
//   {"activityRefreshCount": [1, 2], "activityRefreshCountPower": [8, 2],
//    "activityGroups": [{"groupType": "Solo", "activityInfos": [
//        {"name": "Ice", "power": 10, "unlockLevel": 12, "duration": 72, "rewardTime": 0,
//         "isReplaceHeart": false, "totalLevel": 10, "mapFloderName": "Ice",
//         "mapGroupNum": 3, "calendarNormalIcon": "Calendar_Ice",
//         "calendarLockIcon": "Calendar_Ice_Lock", "bShowInMonth": true,
//         "rewardGroups": [{"RewardCount": 2, "RewardLevel": 10,
//                           "rewardPairGroup": [{"type": "Gold", "number": 100}, ...]}]}]}]}
//
// Enumerations are written by member name (or number). A missing field keeps its default; a
// field of the wrong kind, an unknown name or a bad group is logged and skipped, so one slip
// in the asset costs that value, not the whole configuration.

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/enums/ActivityInfo.h"

class Activity_Config {
public:
    // The configuration, loaded from its asset on first use. Without the asset the error
    // "no Activity_Config pfb" is logged and the configuration holds no activity.
    static Activity_Config& Inst();
    // Forgets the loaded configuration: the next Inst loads the asset again (tests).
    static void ResetInstance();

    // Possible sizes of a day's draw and their weights.
    std::vector<int> activityRefreshCount{1, 2};
    std::vector<int> activityRefreshCountPower{8, 2};

    // The entries of the first group of that type; empty when no group has it.
    const std::vector<ActivityInfoContainer>& GetActivityGroup(ActivityGroupType type) const;
    // The first record of that name, searching the groups and their entries in order (cached);
    // none when no group holds it.
    ActivityInfo* GetActivityInfo(ActivityName name);

    // What reward step `index` of the activity pays now: the configured rewards when the step
    // pays them all, else RewardCount of them drawn at random with distinct types. While the
    // player has more than 4 hearts or unlimited lives a Heart reward is left out, or, with
    // isReplaceHeart, becomes a Lollipop reward in the configured record itself. Empty past the
    // last step or without a record.
    std::vector<ActivityReward> GetRewards(ActivityName name, int index);
    std::vector<ActivityReward> GetRewards(ActivityInfo* activityInfo, int index);
    // Whether a reward step of the activity is reached at that level.
    bool IsRewardLevel(ActivityName name, int level);

    // Reads a configuration from the asset's JSON text, replacing this one; false (with the
    // error logged) when the text is no JSON object.
    bool LoadJson(std::string_view text);
    // Replaces the groups (and forgets the cached look-ups, which point into them).
    void SetGroups(std::vector<ActivityGroup> groups);
    const std::vector<ActivityGroup>& Groups() const { return activityGroups; }

    // Solo level ids carry their level group as one decimal digit: a tenth group would read a
    // normal level's file.
    static constexpr int kMaxMapGroupNum = 9;

private:
    Activity_Config() = default;
    void Load();
    // A solo entry's mapGroupNum outside 1..9 is a configuration error, read as 9.
    void CheckMapGroups();

    std::vector<ActivityGroup> activityGroups;
    // The look-ups found so far, by name (none: not yet found), in room of their own: a won
    // level's end asks for several.
    std::array<ActivityInfo*, static_cast<std::size_t>(ActivityName::MAX)> Dic_ActivityInfos{};
};
