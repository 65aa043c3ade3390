// The activity hub: the solo run's end stamp and level groups, the end of a run claimed before
// its time, taps, the hub's own payment and the activity level behind the curtain.
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "activities/ActivityLuckyEggs.h"
#include "level/LevelManager.h"
#include "map/activity_fixture.h"
#include "ui/LoadingManager.h"
#include "ui/RewardClaimPopup.h"

namespace {

using activity_test::ActivityMap;
using activity_test::Info;

class ActivityHub : public ActivityMap {};

TEST_F(ActivityHub, ASoloRunEndsDurationHoursAfterItsDaysMidnightAndCyclesItsLevelGroups) {
    OpenMap(12);
    SetDay(20000, 86400 - 60); // 23:59
    Hub().RefreshActivity(Info(ActivityName::Ice, 1, 24), 0);
    // The run's 24 hours count from the midnight that began day 20000, not from the call. At 86340
    // s into the day, 86400 - 86340 leaves 60 s.
    EXPECT_EQ(M_GameData::GetActivityEndTimeStamp() - M_Functions::GetTimeStampToInt64(), 60);
    EXPECT_EQ(M_GameData::GetActivityMap(0), 0) << "the first run plays group 0";
    // Three more runs, each taking the next level group. Info sets mapGroupNum to 3, so group 2 is
    // followed by 0.
    for (int expected : {1, 2, 0}) {
        Hub().RefreshActivity(Info(ActivityName::Ice, 1, 24), 0);
        EXPECT_EQ(M_GameData::GetActivityMap(0), expected);
    }
    EXPECT_TRUE(Hub().activityButton->activeSelf());
}

TEST_F(ActivityHub, TheLastIceStepClaimedInTimeStampsTheCalendarOnceAMonth) {
    config.solo[0] = Info(ActivityName::Ice, 1, 48);
    OpenMap(12);
    // Taken as a baseline, so the check below holds whatever stamps the saved data already
    // carries.
    const int stamps = M_GameData::MonthlyActivityCalendarStamp();
    for (int run = 0; run < 2; ++run) {
        // A new run starts over at the first step with the ended flag cleared, which is why the
        // second pass needs two claims again.
        Hub().RefreshActivity(config.solo[0], 0);
        Hub().ReceivedRewardCallBack(); // step 1 of 2
        EXPECT_FALSE(M_GameData::GetActivityIsEnd());
        Hub().ReceivedRewardCallBack(); // the last one
        EXPECT_TRUE(M_GameData::GetActivityIsEnd()) << run;
        EXPECT_FALSE(Hub().activityButton->activeSelf());
        // Both passes expect stamps + 1, because finishing the same activity twice in a month must
        // not count twice.
        EXPECT_EQ(M_GameData::MonthlyActivityCalendarStamp(), stamps + 1) << "run " << run;
        EXPECT_TRUE(M_GameData::IsActivityHaveFinished(ActivityName::Ice));
    }
}

TEST_F(ActivityHub, TwoQuickTapsOpenOnePopUp) {
    config.eggs = Info(ActivityName::LuckyEggs, 1, 48);
    OpenMap(12);
    M_GameData::RefreshLuckyEggs(Today());
    Seconds(0.5f); // the chain's own opening has come and gone
    // The map's own pop-up chain may have opened the eggs already. That one is closed and given a
    // second to go, or the count at the end would include it.
    if (auto* opened = engine::GameObject::FindObjectOfType<ActivityLuckyEggs>())
        opened->ClosePopupBase();
    Seconds(1.0f);
    ASSERT_TRUE(engine::GameObject::FindObjectsOfType<ActivityLuckyEggs>().empty());
    // No frame runs between the two taps, so the second arrives before the engine has ticked on
    // the first.
    Hub().ActivityLuckyEggsButtonClick();
    Hub().ActivityLuckyEggsButtonClick();
    Seconds(0.2f);
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<ActivityLuckyEggs>().size(), 1u);
}

TEST_F(ActivityHub, TheHubPaysAHeartRewardAsHearts) {
    config.solo[0] = Info(ActivityName::Ice, 1, 48);
    OpenMap(12);
    Hub().RefreshActivity(config.solo[0], 0);
    // Starts from a known count, so the reward shows in full: 1 + 2 = 3.
    M_GameData::setHeart(1);
    Hub().ReceiveReward({{ActivityRewardType::Heart, 2}});
    EXPECT_EQ(M_GameData::getHeart(), 3);
    EXPECT_EQ(M_GameData::GetActivityNextRewardIndex(), 1) << "and the step moves on";

    // The hub's gift pack shows the current step; past the last step it only says so.
    Hub().OpenActivityGiftPack();
    EXPECT_NE(engine::GameObject::FindObjectOfType<RewardClaimPopup>(), nullptr);
    // Leaves the first pop-up time to go. If it were still there, the last check couldn't tell it
    // from a new one.
    Seconds(8.0f);
    // The two reward groups have indices 0 and 1, so 2 is one past the end.
    M_GameData::SetActivityNextRewardIndex(2);
    engine::Debug::SetEnabled(true);
    engine::Debug::Capture log;
    Hub().OpenActivityGiftPack();
    EXPECT_TRUE(log.ContainsError("活动奖励数为0？"));
    EXPECT_EQ(engine::GameObject::FindObjectOfType<RewardClaimPopup>(), nullptr);
}

TEST_F(ActivityHub, AnActivityLevelLoadsBehindTheCurtainFromItsFolder) {
    namespace fs = std::filesystem;
    const fs::path shipped = engine::Resources::root();
    // The process id keeps test processes that run side by side out of each other's folders.
    const fs::path root =
        fs::temp_directory_path() / ("fizzlepop_hub_" + std::to_string(::getpid()));
    // A folder left by an earlier run has to go first, since a recursive copy without an overwrite
    // option fails on files that exist.
    fs::remove_all(root);
    fs::copy(shipped, root, fs::copy_options::recursive);
    fs::create_directories(root / "Maps" / "IceLevels");
    // The content is that of ordinary level 1. The test needs a file that loads, not a special
    // layout.
    fs::copy_file(shipped / "Maps" / "1.txt", root / "Maps" / "IceLevels" / "10001.txt");
    engine::Resources::SetRoot(root);
    config.solo[0] = Info(ActivityName::Ice, 1, 48);
    // The name is relative to Maps, so it has to match the directory made above.
    config.solo[0].mapFloderName = "IceLevels";
    M_GameData::SetRefreshActivityDay(Today()); // the map's own draw starts nothing
    OpenMap(12);
    Hub().RefreshActivity(config.solo[0], 0);
    Hub().GoActivityCheckpoint();
    EXPECT_TRUE(M_GameData::GetIsInActivity());
    EXPECT_NE(engine::GameObject::FindObjectOfType<LoadingManager>(), nullptr)
        << "the curtain closes";
    // The call returns before the switch: the curtain is up while the map is still the active
    // scene.
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, MapScene::kName);
    // Waits at most 600 frames, ten seconds of game time, so a load that never finishes fails the
    // assertion below instead of hanging.
    for (int i = 0; i < 600 && engine::SceneManager::GetActiveScene().name != "LevelScene"; ++i)
        engine::Engine::Tick(1.0f / 60.0f);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "LevelScene");
    Seconds(0.2f);
    LevelManager* lm = LevelManager::Instance.get();
    ASSERT_NE(lm, nullptr);
    // The level's number is 100000 above the file's 10001.
    EXPECT_EQ(lm->MapCount, 110001);
    EXPECT_TRUE(lm->isLevelLoaded) << lm->levelLoadError;
    // The scene is taken down before the root goes back and the copy is deleted, so nothing
    // running still depends on the temporary folder.
    engine::Engine::Reset();
    engine::Resources::SetRoot(shipped);
    fs::remove_all(root);
}

} // namespace
