// The window's walk through the activities, drawn offscreen: the map with every activity's
// button, then each activity made live and its pop-up opened by the hub (the solo ladders, the
// energy tracks, the collection events, the day events, the month events and the calendar),
// with rewards of every kind so that every item icon shows, and every solo activity's levels. Every
// picture drawn must come from the art set: one drawn as its name label fails the walk. A
// screenshot of each scene is written to "art_walk/" under the build's test output.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "activities/ActivityManage.h"
#include "activities/ActivityPopupBase.h"
#include "activities/Activity_Config.h"
#include "engine/Object.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "map/activity_fixture.h"
#include "art_walk.h"
#include "level_open.h"
#include "offscreen.h"
#include "ui/Popup_RewardTips.h"
#include "ui/RewardClaimPopup.h"

namespace {

using activity_test::Info;
using RT = ActivityRewardType;

// Reward steps paying one of every kind, so that each kind's icon is drawn somewhere.
std::vector<ActivityRewardGroup> EveryKind(int steps) {
    // The order matters, because each step takes the next three kinds. Step 0 pays Gold, Lollipop
    // and Rocket; four steps fill 12 slots and so cover all ten kinds, while three steps stop
    // before Step.
    const RT kinds[] = {RT::Gold,        RT::Lollipop,  RT::Rocket,     RT::FlyingSaucer,
                        RT::Heart,       RT::FreeHeart, RT::PreItemCol, RT::PreItemCross,
                        RT::PreItemFive, RT::Step};
    std::vector<ActivityRewardGroup> out;
    for (int i = 0; i < steps; ++i) {
        ActivityRewardGroup g{3, 1 + i, {}};
        // Wraps around after the tenth kind: step 3 starts at index 9 with Step and goes on with
        // Gold and Lollipop. The amounts grow with the step, so neighbouring steps show different
        // numbers.
        for (int k = 0; k < 3; ++k)
            g.rewardPairGroup.push_back({kinds[(3 * i + k) % 10], 5 + i});
        out.push_back(g);
    }
    return out;
}

// Adds to the activity map fixture a configuration in which the activities have rewards, and one
// camera that serves a whole walk. The tests ask the camera about labels once, at their end,
// instead of after each shot.
class ActivityArtWalk : public activity_test::ActivityMap {
protected:
    void SetUp() override {
        // The base fixture goes first; the settings below then replace parts of its configuration.
        ActivityMap::SetUp();
        auto live = [](ActivityName n, int steps) {
            ActivityInfo i = Info(n, 1, 72);
            i.rewardGroups = EveryKind(steps);
            return i;
        };
        config.solo = {live(ActivityName::Ice, 10), live(ActivityName::Pearl, 10),
                       live(ActivityName::RichMan, 10)};
        // The empty first entry takes index 0, so that index 1 is OneWin and index 2 is TotalWin,
        // the numbers the walk passes to its energy track cases.
        config.energy = {Info(ActivityName::Empty), live(ActivityName::OneWin, 4),
                         live(ActivityName::TotalWin, 3)};
        config.delicious = live(ActivityName::DeliciousCandy, 6);
        config.eggs = live(ActivityName::LuckyEggs, 11);
        config.eggs.totalLevel = 16;
        config.boom = live(ActivityName::CandyBoom, 3);
        config.boom.totalLevel = 3;
        config.other = {live(ActivityName::Joker, 1), live(ActivityName::LilySale, 1),
                        live(ActivityName::ChallengeUnFullLevel, 1)};
        config.month = {live(ActivityName::Watering, 1), live(ActivityName::Fertilizer, 8),
                        live(ActivityName::ValentineDay, 3), live(ActivityName::DoubleSweet, 3)};
        M_GameData::SetRefreshActivityDay(Today()); // the walk starts each activity itself
    }

    // Destroys the root object of each open activity pop-up, not just the component, so that the
    // whole window goes. The short wait lets the scene run on before the next step.
    static void CloseEveryPopup() {
        for (ActivityPopupBase* p : engine::GameObject::FindObjectsOfType<ActivityPopupBase>())
            engine::DestroyImmediate(p->RootObject());
        Seconds(0.2f);
    }

    void Shoot(const std::string& shot) { camera.Shoot(shot); }
    void ExpectNoLabels() const { camera.ExpectNoLabels(); }

    frontend_test::ArtWalkCamera camera;
};

TEST_F(ActivityArtWalk, EveryActivitysButtonAndPopup) {
    ASSERT_TRUE(camera.ok());
    OpenMap(30);
    Seconds(0.5f);
    // Opening the map may bring up pop-ups by itself; they are removed so that the first shot
    // shows only the window it is named after.
    CloseEveryPopup();
    ActivityManage& hub = Hub();
    // A solo run of `name` under way with three days left, at its second step.
    auto solo = [&hub](ActivityName name) {
        // The run's state is written first and the hub is called after, so that the button and the
        // pop-up are built from it. Reward index 1 is the second step, as the index counts from 0.
        return [&hub, name] {
            engine::Prefs::SetInt("CurrentActivityIndex", static_cast<int>(name));
            engine::Prefs::SetInt("ActivityIsEnd", 0);
            M_GameData::SetActivityEndTimeStamp(M_Functions::GetTimeStampToInt64() + 3 * 86400);
            M_GameData::SetActivityNextRewardIndex(1);
            hub.ChangeActivityButtonState(true);
            return hub.OpenActivityPopup(true);
        };
    };
    // A joined energy track of that index running until tomorrow.
    auto track = [&hub](int index) {
        return [&hub, index] {
            M_GameData::SetActivityEnergyIndex(index);
            M_GameData::SetIsInActivityEnergy(true);
            M_GameData::SetActivityEnergyEndTimeStamp(M_Functions::GetTimeStampToInt64() + 86400);
            M_GameData::SetActivityEnergyOneWinCurLv(2);
            M_GameData::SetActivityEnergyTotalWinCurLv(5);
            hub.ChangeActivityEnergyButtonState(true);
            return hub.OpenActivityEnergyPopup(true);
        };
    };
    // Holds a function instead of a finished pop-up, because the solo cases write the same saved
    // values. Each case must set its state only when its turn comes, or the last one would win for
    // all.
    struct Case {
        const char* shot;
        std::function<ActivityPopupBase*()> open;
    };
    const Case cases[] = {
        {"activity_ice", solo(ActivityName::Ice)},
        {"activity_pearl", solo(ActivityName::Pearl)},
        {"activity_richman", solo(ActivityName::RichMan)},
        {"activity_onewin", track(1)},
        {"activity_totalwin", track(2)},
        {"activity_delicious",
         [&hub] {
             M_GameData::RefreshDeliciousCandy(Today());
             M_GameData::DeliciousCandyLevel(2);
             hub.SetDeliciousCandyActivityOpen(true);
             return hub.OpenDeliciousActivityPopup(true);
         }},
        {"activity_eggs",
         [&hub] {
             M_GameData::RefreshLuckyEggs(Today());
             // The progress is set before the activity is switched on and its pop-up opened, so
             // that the picture shows a ladder under way. The other progress events here follow
             // the same order.
             M_GameData::LuckyEggsLevel(3);
             hub.SetLuckyEggsActivityOpen(true);
             return hub.OpenLuckyEggsActivityPopup(true);
         }},
        {"activity_boom",
         [&hub] {
             M_GameData::RefreshCandyBoom(Today());
             M_GameData::CandyBoomLevel(2);
             M_GameData::CandyBoomTargetCollectCount(30);
             hub.SetCandyBoomActivityOpen(true);
             return hub.OpenCandyBoomActivityPopup(true);
         }},
        {"activity_joker",
         [&hub] {
             hub.SetJokerActivityOpen(true);
             return hub.OpenActivityJokerPopup(true);
         }},
        {"activity_lilysale",
         [&hub] {
             hub.SetLilySaleActivityOpen(true);
             return hub.OpenActivityLilySalePopup(true);
         }},
        {"activity_challenge",
         [&hub] {
             hub.SetChallengeUnFullActivityOpen(true);
             return hub.OpenActivityChallengeUnFullPopup(true);
         }},
        {"activity_watering",
         [&hub] {
             M_GameData::WateringMonthStartTime(202603);
             M_GameData::WateringMonthEndTime(202604);
             M_GameData::SetWateringDropCount(300);
             M_GameData::SetWateringTreeTotalExp(300);
             M_GameData::SetWateringTreeGrowthState(M_GameData::WaterTree{2});
             hub.SetWateringTreeActivityOpen(true);
             return hub.OpenWateringTreePopup(true);
         }},
        {"activity_fertilizer",
         [&hub] {
             M_GameData::FertilizerMonthStartTime(202603);
             M_GameData::FertilizerMonthEndTime(202604);
             M_GameData::SetFertilizerCount(90);
             hub.SetFertilizerActivityOpen(true);
             return hub.OpenFertilizerPopup(true);
         }},
        {"activity_valentine",
         [&hub] {
             M_GameData::SetValentineDayProgress(4);
             hub.SetValentineDayActivityOpen(true);
             return hub.OpenValentineDayPopup(true);
         }},
        {"activity_doublesweet",
         [&hub] {
             hub.SetDoubleSweetActivityOpen(true);
             return hub.OpenDoubleSweetPopup(true);
         }},
    };
    for (const Case& c : cases) {
        // Adds the shot's name to a failure, since all the cases share one loop.
        SCOPED_TRACE(c.shot);
        ActivityPopupBase* p = c.open();
        // Not an assertion that stops the test: if one pop-up does not open, the walk still visits
        // the others.
        EXPECT_NE(p, nullptr) << "the hub opens it";
        // Gives the pop-up time to open before its picture is taken.
        Seconds(2.0f);
        Shoot(c.shot);
        // Without this the next shot would show the earlier pop-ups as well.
        CloseEveryPopup();
    }
    // The tips of a gift box's rewards, and the claim of one of every kind, as they fly.
    std::vector<ActivityReward> kinds;
    // Takes the kinds from the enum's own member list, so a reward kind added there is drawn here
    // without a change to this test.
    for (const auto& [type, name] : EnumInfo<ActivityRewardType>::members)
        kinds.push_back({type, 3});
    Popup_RewardTips::Open(kinds, engine::Vector3{});
    Seconds(1.0f);
    Shoot("activity_reward_tips");
    // The tips are closed through their own type, as the general closing above looks for activity
    // pop-ups.
    for (Popup_RewardTips* t : engine::GameObject::FindObjectsOfType<Popup_RewardTips>())
        engine::DestroyImmediate(&t->gameObject());
    // The item kinds are shown six at a time, 0 to 5, 6 to 11 and 12 to 16, as shots 0, 1 and 2.
    // The 17 is written by hand, so a kind numbered 17 or higher is drawn only if this limit is
    // raised.
    for (int from = 0; from < 17; from += 6) {
        std::vector<RewardClaimItemData> lines;
        for (int k = from; k < from + 6 && k < 17; ++k)
            lines.push_back({static_cast<RewardClaimItemType>(k), 2, k, nullptr});
        RewardClaimPopup* claim = RewardClaimPopup::Create();
        // Stops the test here, because the claim is used on the next line.
        ASSERT_NE(claim, nullptr);
        claim->Init(lines, nullptr, 0.5f, true);
        // The picture is taken while the rewards are on their way; the longer wait after it lets
        // them finish before the next claim is created.
        Seconds(1.6f);
        Shoot("activity_reward_claim_" + std::to_string(from / 6));
        Seconds(8.0f);
    }
    // The calendar of the shipped configuration: every activity's icon, one done.
    Activity_Config::ResetInstance();
    // Marked before the calendar opens, so that one icon appears in its finished state.
    M_GameData::FinishActivityForMonth(ActivityName::Ice);
    ActivityManage::OpenMonthlyActivityCalendarUI(false, false);
    Seconds(3.0f);
    Shoot("activity_calendar");
    // The calendar is held apart from the activity pop-ups, so it is removed through its own
    // handle, if there is one, to clear the map for the last shot.
    if (engine::GameObject* cal = ActivityManage::monthlyActivityObj.get())
        engine::DestroyImmediate(cal);
    Seconds(0.5f);
    // The map with every activity's button up.
    Shoot("activity_buttons");
    // Asked at the very end, so that the buttons shot is covered too.
    ExpectNoLabels();
}

TEST_F(ActivityArtWalk, EverySoloActivitysLevels) {
    ASSERT_TRUE(camera.ok());
    namespace fs = std::filesystem;
    // For each solo activity, the level numbers come from the file names in its map folder, so
    // levels added there join the walk without a change here.
    for (ActivityName name : {ActivityName::Ice, ActivityName::Pearl, ActivityName::RichMan}) {
        const std::string folder(EnumName(name));
        std::vector<int> levels;
        // Files of other types are passed over, because std::stoi throws on a name that does not
        // begin with a number.
        for (const auto& f : fs::directory_iterator(engine::Resources::root() / "Maps" / folder))
            if (f.path().extension() == ".txt")
                levels.push_back(std::stoi(f.path().stem().string()));
        // The directory may list its files in any order; sorting makes the walk run the same way
        // each time.
        std::sort(levels.begin(), levels.end());
        // An empty folder would let the loop below pass without a single picture.
        ASSERT_FALSE(levels.empty()) << folder;
        for (int level : levels) {
            SCOPED_TRACE(folder + " " + std::to_string(level));
            frontend_test::OpenLevel(level);
            // The shipped configuration names each run's folder.
            Activity_Config::ResetInstance();
            engine::Prefs::SetInt("CurrentActivityIndex", static_cast<int>(name));
            // The key is built from the activity's enum number, so each activity has its own
            // entry.
            engine::Prefs::SetInt("ActivityMap" + std::to_string(static_cast<int>(name)), 0);
            // Files are numbered from an offset of 10000, while the saved activity level is not: a
            // file 10003.txt would be stored as level 3.
            M_GameData::SetActivityLevel(level - 10000);
            M_GameData::SetIsInActivity(true);
            // Loaded only after the activity state is complete, so that the scene starts as a
            // level of the activity and not as the plain level prepared by OpenLevel.
            engine::SceneManager::LoadScene(LevelScene::kName);
            frontend_test::Frames(90);
            // Folder and level number together keep the file names of the three activities apart.
            Shoot("activity_level_" + folder + "_" + std::to_string(level));
        }
    }
    ExpectNoLabels();
}

} // namespace
