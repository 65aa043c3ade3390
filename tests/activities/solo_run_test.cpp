// A solo run end to end through the scenes, headless: the map with an Ice run drawn, Play on
// the Ice pop-up, the activity level from its folder played by the board's automatic step, back
// on the map to the next step (a win) or to the same step (a loss); a loss after a spent heart
// met on the map resets the ladder; the last step's payment through the map's gift box and pack
// closes the run and stamps the month.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "activities/ActivityIce.h"
#include "activities/ActivityManage.h"
#include "activities/Activity_Config.h"
#include "activities/ZQ_TaskManager.h"
#include "board/M_GamePlay.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "engine/Ui.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "level/LevelManager.h"
#include "map/MapScene.h"
#include "map/MapsManager.h"
#include "platform/AIManager.h"
#include "shop/PopupOnceMore.h"
#include "shop/PopupPackInMap.h"
#include "support/Frames.h"
#include "support/PlatformSeen.h"
#include "ui/BuyMovesManager.h"
#include "ui/LevelScene.h"
#include "ui/LevelSceneUi.h"
#include "ui/PopupManager_Fail.h"
#include "ui/PopupManager_Victory.h"
#include "ui/TitleScene.h"

namespace {

using testkit::ActiveScene;
using testkit::Frames;
using testkit::ReachScene;

template <class T> T* Find() {
    return engine::GameObject::FindObjectOfType<T>();
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SoloRun : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::Debug::SetEnabled(false);
        engine::Prefs::OpenInMemory();
        M_GameData::ResetRuntimeValues();
        engine::Random::InitState(1);
        engine::Clock::Set(engine::Clock::FromDate(2026, 3, 10, 12, 0, 0));
        Activity_Config::ResetInstance();
        const int level = 30;
        for (int l = 1; l <= level; ++l)
            M_GameData::guideEnd(l);
        M_GameData::IsPrivacyProvided(true);
        M_GameData::HasGiftAdsGuided(true);
        engine::Prefs::SetInt("ShowFirstDialogKey", 1);
        M_GameData::CanDailyBonusShow = false;
        M_GameData::ShowVipTimeInDay(M_Functions::GetTodaysDate());
        engine::Prefs::SetInt(M_Functions::LastLevel, level);
        engine::Prefs::SetInt("MapLevel", level);
        M_GameData::GameMapID(M_GameData::GetMapIdFromMapLevel(level) - 1);
        M_GameData::setHeart(5);
        // An Ice run drawn today, group 0, three days left; nothing else due today.
        M_GameData::SetRefreshActivityDay(
            static_cast<int>(M_Functions::GetTimeStampToInt64() / 86400));
        engine::Prefs::SetInt("CurrentActivityIndex", 0);
        engine::Prefs::SetInt("ActivityIsEnd", 0);
        engine::Prefs::SetInt("ActivityMap0", 0);
        M_GameData::SetActivityLevel(1);
        M_GameData::SetActivityEndTimeStamp(M_Functions::GetTimeStampToInt64() + 3 * 86400);
        PlatformSeen::VideoReady(false);
        TitleScene::Register();
        MapScene::Register();
        LevelSceneUi::Register();
    }
    void TearDown() override {
        // The played level's counters stay with the process-wide task manager: they go.
        ZQ_TaskManager& tasks = ZQ_TaskManager::GetInstance();
        tasks.ResetDataBuffer();
        tasks.TaskData_DataChange.clear();
        tasks.ClearAddFlyProcessData();
        AIRunConfig::IsAIRunUseStep = false;
        M_GameData::ResetRuntimeValues();
        Activity_Config::ResetInstance();
        PlatformSeen::VideoReady(true);
        engine::Clock::UseSystemClock();
        engine::Engine::Reset();
    }
    // The map, its curtain open and its chain run; the solo pop-up the chain opened, or one
    // opened by the button.
    ActivityIce* MapWithIcePopup() {
        Frames(150);
        if (ActivityIce* p = Find<ActivityIce>()) return p;
        ActivityManage* hub = ActivityManage::instance();
        if (!hub) return nullptr;
        hub->OpenActivityPopup(true);
        Frames(30);
        return Find<ActivityIce>();
    }
    // Plays the level scene's board to its end; true when it was won.
    static bool PlayToTheEnd() {
        AIRunConfig::IsAIRunUseStep = true;
        bool won = false, lost = false;
        for (long i = 0; i < 60L * 60 * 20 && !won && !lost; ++i) {
            Frames(1);
            M_GamePlay* gp = M_GamePlay::Instance.get();
            if (!gp) break;
            gp->isAiLocalPlay = true;
            if (BuyMovesManager* offer = BuyMovesManager::inst.get(); offer && !offer->isEnd)
                offer->InActivityFail();
            won = static_cast<bool>(PopupManager_Victory::_inst);
            lost = Find<PopupManager_Fail>() != nullptr;
        }
        AIRunConfig::IsAIRunUseStep = false;
        EXPECT_TRUE(won || lost) << "the activity level ended";
        return won;
    }
    // The level's end pop-up's way back to the map.
    static void BackToTheMap(bool won) {
        for (int i = 0; i < 20 * 60 && ActiveScene() != MapScene::kName; ++i) {
            if (i % 30 == 0) {
                if (won) {
                    if (PopupManager_Victory* v = PopupManager_Victory::_inst.get())
                        v->ui_btnClose();
                } else if (PopupManager_Fail* f = Find<PopupManager_Fail>()) {
                    f->OnButtonClick("TryAgain"); // in an activity level it leaves for the map
                }
            }
            Frames(1);
        }
    }
};

TEST_F(SoloRun, StepOnePlaysItsFolderLevelAndTheMapShowsWhatCameOfIt) {
    engine::SceneManager::LoadScene(MapScene::kName);
    ActivityIce* ice = MapWithIcePopup();
    ASSERT_NE(ice, nullptr);
    Frames(60);
    ice->playButtonClick();
    ASSERT_TRUE(ReachScene(LevelScene::kName, 10)) << "the curtain loads the activity level";
    EXPECT_TRUE(M_GameData::GetIsInActivity());
    EXPECT_EQ(M_GameData::getMapLevel(false), 110001);
    const LevelFileText file = FindLevelFileText(110001);
    ASSERT_TRUE(file.found);
    EXPECT_EQ(file.text, ReadFile(engine::Resources::root() / "Maps/Ice/10001.txt"))
        << "the level comes from the Ice folder";
    const bool won = PlayToTheEnd();
    BackToTheMap(won);
    ASSERT_EQ(ActiveScene(), MapScene::kName);
    Frames(2);
    EXPECT_FALSE(M_GameData::GetIsInActivity()) << "the map took the level back";
    ActivityIce* again = MapWithIcePopup();
    ASSERT_NE(again, nullptr) << "the chain shows the run again";
    Frames(4 * 60);
    EXPECT_EQ(M_GameData::GetActivityLevel(), won ? 2 : 1);
    EXPECT_TRUE(again->playButton->activeSelf());
    EXPECT_LT(
        (again->step->position() - again->level[won ? 1 : 0]->transform().position()).magnitude(),
        0.01f)
        << "the marker stands on the step to play";
}

TEST_F(SoloRun, ALossAfterASpentHeartSendsTheLadderBackToStepOne) {
    // Back from step 4, lost after the first swap.
    M_GameData::SetActivityLevel(4);
    M_GameData::SetIsInActivity(true);
    M_GameData::SetActivityWin(false);
    M_GameData::SetActivityIsUseHeart(true);
    engine::SceneManager::LoadScene(MapScene::kName);
    ActivityIce* ice = MapWithIcePopup();
    ASSERT_NE(ice, nullptr);
    EXPECT_EQ(M_GameData::GetActivityLevel(), 1) << "the map put the ladder back";
    EXPECT_EQ(ice->activityLevel, 4) << "the view starts on the lost step";
    Frames(6 * 60);
    EXPECT_TRUE(ice->canPlay);
    EXPECT_TRUE(ice->playButton->activeSelf());
    EXPECT_LT((ice->step->position() - ice->level[0]->transform().position()).magnitude(), 0.01f);
}

// Left before the first swap, or lost with unlimited lives: no heart was spent.
TEST_F(SoloRun, ALevelLeftWithoutASpentHeartKeepsTheStepAndReopensPlain) {
    M_GameData::SetActivityLevel(4);
    M_GameData::SetIsInActivity(true);
    M_GameData::SetActivityWin(false);
    M_GameData::SetActivityIsUseHeart(false);
    engine::SceneManager::LoadScene(MapScene::kName);
    ActivityIce* ice = MapWithIcePopup();
    ASSERT_NE(ice, nullptr);
    EXPECT_EQ(M_GameData::GetActivityLevel(), 4);
    EXPECT_FALSE(M_GameData::GetIsInActivity());
    EXPECT_TRUE(ice->canPlay) << "plain: no sequence runs";
    EXPECT_TRUE(ice->playButton->activeSelf());
    EXPECT_LT((ice->step->position() - ice->level[3]->transform().position()).magnitude(), 0.01f);
}

TEST_F(SoloRun, TheLastStepsPaymentClosesTheRunAndStampsTheMonth) {
    // The victory pop-up of step 10 left its marks.
    M_GameData::SetActivityLevel(11);
    M_GameData::SetActivityTakePrize(true);
    M_GameData::SetActivityWin(true);
    M_GameData::SetIsInActivity(true);
    M_GameData::SetActivityEndTimeStamp(M_Functions::GetTimeStampToInt64() + 3600);
    const int gold = M_GameData::GetPlayerGold();
    engine::SceneManager::LoadScene(MapScene::kName);
    ActivityIce* ice = MapWithIcePopup();
    ASSERT_NE(ice, nullptr);
    Frames(3 * 60);
    MapsManager* map = MapsManager::_inst.get();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->_giftBoxAnim->gameObject().activeSelf()) << "the map's gift box waits";
    EXPECT_FALSE(ice->playButton->activeSelf());
    map->ClickToOpenGift();
    PopupPackInMap* pack = nullptr;
    for (int i = 0;
         i < 10 * 60 && !(pack && pack->Button_OpenNormal && pack->Button_OpenNormal->activeSelf());
         ++i) {
        Frames(1);
        pack = Find<PopupPackInMap>();
    }
    ASSERT_NE(pack, nullptr);
    pack->OnButtonClick(pack->Button_OpenNormal.get());
    engine::Ref<ActivityIce> live(ice);
    // The pack grants the goods and offers them once more; turning that down is the claim.
    for (int i = 0; i < 10 * 60 && !map->m_onceMorePackGo; ++i)
        Frames(1);
    ASSERT_TRUE(map->m_onceMorePackGo);
    EXPECT_EQ(M_GameData::GetActivityNextRewardIndex(), 0) << "not yet claimed";
    Frames(60);
    map->m_onceMorePackGo->GetComponent<PopupOnceMore>()->CloseClick();
    Frames(5 * 60);
    EXPECT_EQ(M_GameData::GetActivityNextRewardIndex(), 1);
    EXPECT_FALSE(M_GameData::GetActivityTakePrize());
    EXPECT_TRUE(M_GameData::GetActivityIsEnd()) << "no group left: the run is closed";
    EXPECT_TRUE(M_GameData::IsActivityHaveFinished(ActivityName::Ice));
    EXPECT_EQ(M_GameData::MonthlyActivityCalendarStamp(), 1);
    EXPECT_FALSE(live) << "the pop-up closed";
    EXPECT_GE(M_GameData::GetPlayerGold(), gold);
}

} // namespace
