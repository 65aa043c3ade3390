#pragma once

// Stand-in for the activity configuration: the records and look-ups the foundation and the
// board read. Its groups start empty; the activities module fills them from its asset.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/enums/ActivityInfo.h"
#include "engine/StandIn.h"

class Activity_Config {
public:
    static Activity_Config& Inst() {
        static Activity_Config config;
        return config;
    }

    // The record of an activity from any group, cached; none when no group holds it.
    const ActivityInfo* GetActivityInfo(ActivityName name) {
        STAND_IN("Activity_Config.GetActivityInfo");
        if (auto it = Dic_ActivityInfos.find(name); it != Dic_ActivityInfos.end())
            return it->second;
        for (const ActivityGroup& group : activityGroups)
            for (const ActivityInfoContainer& c : group.activityInfos)
                if (c.activityInfo.name == name) return Dic_ActivityInfos[name] = &c.activityInfo;
        return nullptr;
    }

    // The activities of the first group of that type; empty when none matches.
    const std::vector<ActivityInfoContainer>& GetActivityGroup(ActivityGroupType type) const {
        STAND_IN("Activity_Config.GetActivityGroup");
        for (const ActivityGroup& group : activityGroups)
            if (group.groupType == type) return group.activityInfos;
        static const std::vector<ActivityInfoContainer> none;
        return none;
    }

    // Replaces the groups (and forgets cached look-ups, which point into them).
    void SetGroups(std::vector<ActivityGroup> groups) {
        STAND_IN("Activity_Config.SetGroups");
        activityGroups = std::move(groups);
        Dic_ActivityInfos.clear();
    }

    const std::vector<ActivityGroup>& Groups() const { return activityGroups; }

private:
    Activity_Config() = default;
    std::vector<ActivityGroup> activityGroups;
    std::map<ActivityName, const ActivityInfo*> Dic_ActivityInfos;
};
