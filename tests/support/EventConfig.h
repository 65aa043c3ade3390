#pragma once
// Activity configurations for the tests of the event rules.
//
//   testsupport::AllEvents(48);            // every activity unlocked from level 1, two days
//   testsupport::RunningToday("LilySaleActivityDay");

#include <cstdint>

#include "activities/Activity_Config.h"
#include "engine/Clock.h"
#include "engine/Prefs.h"
#include "foundation/saved/M_GameData.h"

namespace testsupport {

// Every activity in one Other group, unlocked from level 1 and lasting `hours`.
inline void AllEvents(float hours, int totalLevel = ActivityInfo{}.totalLevel) {
    ActivityGroup group;
    group.groupType = ActivityGroupType::Other;
    for (int i = 0; i < static_cast<int>(ActivityName::MAX); ++i) {
        ActivityInfoContainer c;
        c.activityInfo.name = static_cast<ActivityName>(i);
        c.activityInfo.unlockLevel = 1;
        c.activityInfo.duration = hours;
        c.activityInfo.totalLevel = totalLevel;
        group.activityInfos.push_back(c);
    }
    Activity_Config::Inst().SetGroups({group});
}

// The day event whose start day is saved under `dayKey` runs from today.
inline void RunningToday(const char* dayKey) {
    engine::Prefs::SetInt(dayKey,
                          M_GameData::DayNumber(static_cast<std::int64_t>(engine::Clock::Now())));
}

} // namespace testsupport
