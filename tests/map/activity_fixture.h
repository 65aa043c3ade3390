/*
 * Builds activity records and publishes them to the shared Activity_Config before a test opens the
 * map. A test edits the fixture's config member and then calls OpenMap, which writes the groups to
 * the singleton, loads the map and runs one frame. SetUp has applied the defaults already, so an
 * edit made after OpenMap stays out of the singleton until Apply runs again. TearDown resets the
 * saved runtime values and the singleton, so one test's groups don't reach the next.
 */
#pragma once
// A map scene with the activity hub and a small activity configuration: every activity locked
// until a test unlocks it, one activity a day unless a test asks for more.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/ActivityManage.h"
#include "activities/Activity_Config.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/StandIn.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "map/HeadInMap.h"
#include "map/MapScene.h"
#include "map/Map_Sources.h"
#include "map/MapsManager.h"
#include "support/SceneFixture.h"
#include "ui/LevelSceneUi.h"
#include "ui/TitleScene.h"

namespace activity_test {

// Far above level 12, where the hub tests open the map. Info(ActivityName::Ice, 1, 48) lowers it
// to unlock the entry.
constexpr int kLocked = 999;

inline ActivityInfo Info(ActivityName name, int unlock = kLocked, float hours = 48, int power = 10,
                         bool inMonth = true) {
    ActivityInfo i;
    i.name = name;
    i.unlockLevel = unlock;
    i.duration = hours;
    i.power = power;
    i.bShowInMonth = inMonth;
    i.totalLevel = 10;
    i.mapGroupNum = 3;
    // Two reward steps, and the hub tests count on that: the second claim ends a run, and index 2
    // lies past the last step.
    i.rewardGroups = {ActivityRewardGroup{1, 3, {{ActivityRewardType::Gold, 10}}},
                      ActivityRewardGroup{1, 10, {{ActivityRewardType::Gold, 20}}}};
    return i;
}

// The configuration's groups, each entry in the order the draw reads them.
struct Config {
    // Tests unlock Ice by assigning solo[0], so it has to stay the first entry.
    std::vector<ActivityInfo> solo{Info(ActivityName::Ice), Info(ActivityName::Pearl),
                                   Info(ActivityName::RichMan)};
    std::vector<ActivityInfo> energy{Info(ActivityName::Empty), Info(ActivityName::OneWin),
                                     Info(ActivityName::TotalWin)};
    ActivityInfo delicious = Info(ActivityName::DeliciousCandy);
    ActivityInfo eggs = Info(ActivityName::LuckyEggs);
    ActivityInfo boom = Info(ActivityName::CandyBoom);
    std::vector<ActivityInfo> other{Info(ActivityName::Joker), Info(ActivityName::LilySale),
                                    Info(ActivityName::ChallengeUnFullLevel)};
    // Records only looked up by name (the month events).
    std::vector<ActivityInfo> month;
    std::vector<int> count{1};

    // Single records become groups of one, and an empty month still gives a Totalize group, just
    // without entries.
    void Apply() const {
        auto group = [](ActivityGroupType t, const std::vector<ActivityInfo>& infos) {
            ActivityGroup g;
            g.groupType = t;
            for (const ActivityInfo& i : infos)
                g.activityInfos.push_back(ActivityInfoContainer{i});
            return g;
        };
        Activity_Config& c = Activity_Config::Inst();
        c.SetGroups(
            {group(ActivityGroupType::Solo, solo), group(ActivityGroupType::Energy, energy),
             group(ActivityGroupType::Linear, {delicious}),
             group(ActivityGroupType::Stable, {eggs}), group(ActivityGroupType::Random, {boom}),
             group(ActivityGroupType::Other, other), group(ActivityGroupType::Totalize, month)});
        c.activityRefreshCount = count;
        // Keeps this list as long as count, with 1 in each place: a count of {1, 2} gives {1, 1}.
        c.activityRefreshCountPower.assign(count.size(), 1);
    }
};

class ActivityMap : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        engine::StandIns::Reset();
        FixedStart(3);
        QuietMap({30, 30, 30, 30}, 9999);
        Vals::Inst()._GoldChestStartLevel = 9999;
        config.Apply();
    }
    void TearDown() override {
        M_GameData::ResetRuntimeValues();
        Activity_Config::ResetInstance();
        MapFixture::TearDown();
    }
    static void Seconds(float s) {
        // Adding 0.5 rounds to the nearest frame, so a float product just under a whole number
        // loses none: 0.2 s gives 12.5, cut to 12 frames.
        for (int i = 0, n = static_cast<int>(s * 60 + 0.5f); i < n; ++i)
            engine::Engine::Tick(1.0f / 60.0f);
    }
    // The map at `level` (its start runs the daily draw and the pop-up chain).
    MapsManager& OpenMap(int level) {
        // Applied again because tests change config after SetUp, and the map needs the new groups
        // when it starts.
        config.Apply();
        OpenMapAt(level);
        engine::Engine::Tick(1.0f / 60.0f);
        return *MapsManager::_inst;
    }
    static ActivityManage& Hub() { return *ActivityManage::instance(); }
    static int Today() { return M_Functions::GetTodaysDate(); }
    // Noon is the default, which keeps a test away from the day's turn. SetDay(20000, 86400 - 60)
    // is one minute before day 20000 ends.
    static void SetDay(int day, int secondOfDay = 12 * 3600) {
        engine::Clock::Set(86400.0 * day + secondOfDay);
    }
    Config config;
};

} // namespace activity_test
