// Leaving a level: the fail pop-up's counters, hearts and buttons; the quit pop-up's loss rows,
// layout and confirm; every shipped level lost through the real fail pop-up.
#include <gtest/gtest.h>

#include <string>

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
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/text/LanguageManager.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "level/LevelManager.h"
#include "level/LevelSession.h"
#include "map/MapScene.h"
#include "platform/AIManager.h"
#include "platform/Aux_PlatformAndroid.h"
#include "shop/GetMoreManager.h"
#include "foundation/enums/ResourceType.h"
#include "support/EventConfig.h"
#include "support/Frames.h"
#include "support/SceneFixture.h"
#include "ui/BuyMovesManager.h"
#include "ui/ExitLevelManager.h"
#include "ui/LevelScene.h"
#include "ui/LevelSceneUi.h"
#include "ui/PopupCanvas_Start_Bottom.h"
#include "ui/PopupManager.h"
#include "ui/PopupManager_Fail.h"
#include "ui/TitleScene.h"

using testkit::Frames;

namespace {

// Plays a lost or abandoned level through the running level scene and checks what is saved, shown
// and loaded afterwards. A test writes its saved values, enters a level with InLevel(), sets
// run-time state, then opens the fail pop-up with Fail() or the quit pop-up with
// ExitLevelManager::Open(). The pop-ups read that state as they open, so it has to be in place by
// then. Tests with several cases call SetUp() and TearDown() themselves around each case, on top
// of the calls gtest makes, so both must bear being repeated.
class LeaveLevel : public SceneFixture {
protected:
    // The base class goes first because it resets the engine and opens the saved values in memory;
    // guides marked as seen before that would be lost. Loops call this again for a new case, so
    // whatever a case can change and a later one reads has to be set here.
    void SetUp() override {
        SceneFixture::SetUp();
        M_GameData::ResetRuntimeValues();
        Vals::ClearCache();
        engine::Random::InitState(3);
        // The date matters to the tests below: QuitRowsAndLayout opens its monthly events from
        // 202603 to 202604, which holds this day, and the new-day test counts back from it.
        engine::Clock::Set(engine::Clock::FromDate(2026, 3, 10, 12, 0, 0));
        GuidesSeen(60);
        // Tests fill the task buffer by AddData() or by writing to it and then check that it was
        // emptied, so it must start out empty.
        ZQ_TaskManager::GetInstance().ResetDataBuffer();
    }
    // Undoes the activity groups, tuning cache and run-time values first and leaves the engine
    // reset to the base class, the reverse of the order in SetUp().
    void TearDown() override {
        Activity_Config::Inst().SetGroups({});
        Vals::ClearCache();
        M_GameData::ResetRuntimeValues();
        SceneFixture::TearDown();
    }
    // The level number reaches the scene through the saved "MapLevel", so it is written before the
    // load. The ASSERT at the end leaves this helper alone, not the calling test, and is the
    // reason it returns void.
    static void InLevel(int level) {
        engine::Prefs::SetInt("MapLevel", level);
        engine::SceneManager::LoadScene(LevelScene::kName);
        Frames(40);
        ASSERT_NE(M_GamePlay::Instance.get(), nullptr);
    }
    // Needs InLevel() first, since the pop-up's template comes from the running M_GamePlay. The
    // one frame lets the new object set itself up; callers find isSetUp true right after it. The
    // result is null when no pop-up came up.
    static PopupManager_Fail* Fail() {
        engine::Instantiate(*M_GamePlay::Instance->m_PopupCanvas_Fail, engine::Vector3{},
                            engine::Vector3{});
        Frames(1);
        return engine::GameObject::FindObjectOfType<PopupManager_Fail>();
    }
    // A key that was never written reads as 0 here. Where a test has to tell "never saved" from
    // "saved as 0" it asks HasKey() instead.
    static int Int(const std::string& key, int def = 0) { return engine::Prefs::GetInt(key, def); }
};

// Level 3 is lost in each case; whether it counts as the newest level depends on the saved
// LastLevel, 9 or 3.
TEST_F(LeaveLevel, FailCountsTheFailureOfTheNewestLevelOnly) {
    struct Case {
        const char* name;
        int lastLevel, failsBefore, levelFailsBefore, starsBefore;
        int failsAfter, levelFailsAfter, starsAfter;
    };
    // An older level leaves LastLevelFailTimes at 2 and its stars at 2 but still moves
    // LevelFailTime_3 from 1 to 2. The newest level raises both counters and drops its stars from
    // 2 to 0. With both counters at 5, LastLevelFailTimes goes on to 6 while LevelFailTime_3 stays
    // at 5.
    const Case cases[] = {
        {"an older level", 9, 2, 1, 2, 2, 2, 2},
        {"the newest level", 3, 2, 1, 2, 3, 2, 0},
        {"the sixth failure", 3, 5, 5, 0, 6, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts the case from a reset engine. On the first pass this is the second SetUp() in a
        // row, as gtest has already made its own call.
        SetUp();
        engine::Prefs::SetInt(M_Functions::LastLevel, c.lastLevel);
        engine::Prefs::SetInt("LastLevelFailTimes", c.failsBefore);
        engine::Prefs::SetInt("LevelFailTime_3", c.levelFailsBefore);
        engine::Prefs::SetInt("Dazev3_Level3", c.starsBefore);
        // A loss ends the run of wins whichever level was lost: the 3 saved here reads 0
        // afterwards in the older level's case too.
        engine::Prefs::SetInt("WinTime", 3);
        InLevel(3);
        // Buffered after the level is entered, as if collected during play. The loss has to drop
        // these 9 without saving them, hence the check below that the key does not exist rather
        // than that it reads 0.
        ZQ_TaskManager::GetInstance().AddData(ZQ_TaskDataType::Collect_Item_G, 9);
        PopupManager_Fail* f = Fail();
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->isSetUp);
        EXPECT_EQ(f->m_level, 3);
        EXPECT_EQ(Int("LastLevelFailTimes"), c.failsAfter);
        EXPECT_EQ(Int("LevelFailTime_3"), c.levelFailsAfter);
        EXPECT_EQ(M_GameData::getLevelStar(3), c.starsAfter);
        EXPECT_EQ(Int("WinTime"), 0);
        EXPECT_TRUE(ZQ_TaskManager::GetInstance().TaskData_Buffer.empty()) << "discarded";
        EXPECT_FALSE(engine::Prefs::HasKey("TaskData_Collect_Item_G"));
        TearDown();
    }
}

TEST_F(LeaveLevel, FailInAnActivityLevel) {
    for (int activityLevel : {1, 2}) {
        SCOPED_TRACE(activityLevel);
        SetUp();
        InLevel(3);
        // The activity flags go in after the level has loaded, so level 3 is entered as usual and
        // the pop-up meets the activity state when it opens.
        M_GameData::SetIsInActivity(true);
        M_GameData::SetActivityLevel(activityLevel);
        M_GameData::SetActivityWin(true);
        engine::Prefs::SetInt(M_Functions::LastLevel, 3);
        engine::Prefs::SetInt("LastLevelFailTimes", 4);
        PopupManager_Fail* f = Fail();
        // The first activity level counts a failure, which the saved counter keeps only for
        // the newest map level (never an activity level); later ones lose the activity's win.
        EXPECT_EQ(M_GameData::GetActivityWin(), activityLevel == 1);
        // The 4 stands although the saved MapLevel and LastLevel are both 3, which outside an
        // activity would make this a failure of the newest level.
        EXPECT_EQ(Int("LastLevelFailTimes"), 4);
        EXPECT_FALSE(f->adsButton->activeSelf()) << "no extra-moves video in an activity";
        Frames(200);
        f->OnButtonClick("TryAgain"); // acts as Close
        EXPECT_TRUE(f->isEnd);
        EXPECT_TRUE(ReachScene("MapSence"));
        TearDown();
    }
}

// The saved count is the one after the loss, and the pop-up shows one heart more so that the lost
// one can fly off. With 2 left, three images show and the one at index 2 flies; with 0 left, one
// shows and index 0 flies. With 5 the full group takes the place of the single images and nothing
// flies.
TEST_F(LeaveLevel, FailHearts) {
    struct Case {
        int hearts;
        int shown; // heart images shown
        int flown; // the heart that flies, -1 none
    };
    for (const Case c : {Case{5, 0, -1}, Case{2, 3, 2}, Case{0, 1, 0}}) {
        SCOPED_TRACE(c.hearts);
        SetUp();
        engine::Prefs::SetInt(M_Functions::LastLevel, 3);
        InLevel(3);
        // Count, timer and stamp are set together. A new count beside an old stamp could be read
        // as time gone by, and the numbers of the case would no longer hold.
        M_GameData::setHeart(c.hearts);
        M_GameData::setTimer(1700);
        M_GameData::SetTimeStamp(M_GameData::GetHeartStampNow());
        PopupManager_Fail* f = Fail();
        Frames(112); // 0.5 s, the lose entrance and the hearts' own delays
        int shown = 0;
        for (const auto& h : f->Go_Hearts)
            shown += h->activeSelf() ? 1 : 0;
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(f->Go_Heart->activeSelf(), c.flown < 0) << "the full group";
        if (c.flown >= 0) {
            EXPECT_FALSE(f->Button_TryAgain->activeSelf()) << "the heart flies first";
        }
        // The first wait stops while the heart is on its way and TryAgain is held back. This one
        // outlasts the flight, after which the broken heart shows and both buttons are there.
        Frames(150);
        EXPECT_EQ(f->flownHeart, c.flown);
        EXPECT_EQ(f->Go_HeartBreakAnim->activeSelf(), c.flown >= 0);
        EXPECT_TRUE(f->Button_TryAgain->activeSelf());
        EXPECT_TRUE(f->Button_Close->activeSelf());
        TearDown();
    }
}

// While the one-win track runs, the win-streak strip shows under the fail pop-up 0.9 s after
// it opened (in the banner's place) and drains the lost streak; on any other track it stays
// hidden and the banner shows.
TEST_F(LeaveLevel, FailShowsTheWinStreakStripOnTheOneWinTrack) {
    for (int track : {1, 2}) {
        SCOPED_TRACE(track);
        SetUp();
        engine::Prefs::SetInt(M_Functions::LastLevel, 3);
        InLevel(3);
        // Set before Fail(), because the pop-up settles banner or strip as it opens: isBannerShow
        // is checked before any further wait.
        M_GameData::SetActivityEnergyIndex(track);
        M_GameData::SetActivityEnergyOneWinBefLv(3);
        M_GameData::SetActivityEnergyOneWinCurLv(1);
        PopupManager_Fail* f = Fail();
        EXPECT_EQ(f->isBannerShow, track != 1);
        // With the frame run in Fail() this makes 51 frames, 0.85 s at 60 a second. The 10 that
        // follow reach 61, about 1.02 s, so the two checks stand on either side of the 0.9 s.
        Frames(50);
        engine::GameObject* strip = f->_bottomActivityGos.get();
        ASSERT_NE(strip, nullptr);
        EXPECT_FALSE(strip->activeSelf()) << "not before 0.9 s";
        Frames(10);
        EXPECT_EQ(strip->activeSelf(), track == 1);
        auto* b = strip->GetComponent<PopupCanvas_Start_Bottom>();
        ASSERT_NE(b, nullptr);
        if (track == 1) {
            EXPECT_EQ(b->_type, BottomActivityType::Fail);
            // The strip counts steps from 0, so the saved 3 and 1 arrive as 2 and 0, and steps 2
            // and 1 are the ones to drain. The saved "before" value is then brought down to the
            // current 1, which leaves a later strip no loss to show.
            EXPECT_EQ(b->_befLevel, 2);
            EXPECT_EQ(b->_curLevel, 0);
            EXPECT_EQ(M_GameData::GetActivityEnergyOneWinBefLv(), 1) << "the loss is shown once";
            // Group 0 is the one to watch: hidden here and back after the drain. Group 1 is
            // visible from the outset.
            EXPECT_FALSE(b->GroupShown(0));
            EXPECT_TRUE(b->GroupShown(1));
            Frames(60 * 4); // slide-in and the drain of steps 2 and 1
            EXPECT_TRUE(b->GroupShown(0)) << "the lost steps' gifts pop back";
            EXPECT_FALSE(b->StepFilled(1));
            EXPECT_NEAR(b->_posRect->localPosition.y, (2730.0f - 1920.0f) / 2, 0.5f);
            // Close fades the strip with the pop-up.
            f->OnButtonClick("Button_Close");
            Frames(40);
            EXPECT_LT(strip->GetComponent<engine::CanvasGroup>()->alpha, 0.01f);
        } else {
            // With no strip shown, the loss has not been used up, so the saved value keeps its 3.
            EXPECT_EQ(M_GameData::GetActivityEnergyOneWinBefLv(), 3);
        }
        TearDown();
    }
}

TEST_F(LeaveLevel, TryAgainNeedsAHeartOrUnlimitedLivesAndCloseGoesToTheMap) {
    // `leaves` means that the fail pop-up goes away, not that the scene changes: a retry leaves it
    // too but stays in LevelScene. It therefore also decides whether the level-start pop-up or the
    // lives pop-up is expected.
    struct Case {
        const char* button;
        int hearts;
        bool unlimited;
        bool leaves;
        const char* scene;
    };
    const Case cases[] = {
        {"TryAgain", 0, false, false, "LevelScene"}, // the lives pop-up's place; it stays
        {"TryAgain", 0, true, true, "LevelScene"},
        {"TryAgain", 2, false, true, "LevelScene"},
        {"Button_Close", 2, false, true, "MapSence"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + std::to_string(c.hearts));
        SetUp();
        InLevel(3);
        M_GameData::setHeart(c.hearts);
        M_GameData::setTimer(1700);
        M_GameData::SetTimeStamp(M_GameData::GetHeartStampNow());
        // Unlimited lives stand in for a heart. The case with 0 hearts and this stamp retries just
        // as the one with 2 hearts does.
        if (c.unlimited) M_GameData::SetUnlimitedLivesTimeStamp(3600, ResourceItemType::IAP);
        PopupManager_Fail* f = Fail();
        Frames(240);
        // The handler is called directly with the button's name, so the test does not depend on
        // pointer input or on where the button is.
        f->OnButtonClick(c.button);
        EXPECT_EQ(f->isEnd, c.leaves);
        // Made a std::string because comparing two const char pointers would compare addresses,
        // not text.
        if (std::string(c.scene) == "MapSence") {
            EXPECT_TRUE(ReachScene("MapSence"));
        } else {
            Frames(60);
            EXPECT_EQ(Scene(), c.scene);
            // A retry opens the level-start pop-up of the level in its place.
            EXPECT_EQ(engine::GameObject::FindObjectOfType<PopupManager>() != nullptr, c.leaves);
        }
        EXPECT_EQ(engine::GameObject::FindObjectOfType<PopupManager_Fail>() != nullptr, !c.leaves);
        // Without a heart the lives pop-up (the shop's, found through its listener) opens.
        EXPECT_EQ(engine::GameObject::FindObjectOfType<GetMoreManager>() != nullptr, !c.leaves);
        TearDown();
    }
}

TEST_F(LeaveLevel, ExtraMovesVideoRewardsOnce) {
    InLevel(3);
    PopupManager_Fail* f = Fail();
    Frames(240);
    // The click merely asks for the video. Nothing is granted until the test answers, so a waiting
    // video is asserted before AnswerVideo().
    f->OnButtonClick("AdsButton");
    ASSERT_TRUE(Aux_PlatformAndroid::VideoWaiting());
    Aux_PlatformAndroid::AnswerVideo(true, true); // shown and watched: both callbacks
    Frames(20);
    EXPECT_TRUE(f->hasAddStepAdsAwarded);
    // Both callbacks have run by now, and the chance still holds the 3 of a single reward.
    EXPECT_EQ(M_GameData::AddRewardMoveChance(), 3);
    EXPECT_FALSE(f->adsButton->activeSelf());
    EXPECT_TRUE(f->isEnd) << "the retry follows";
}

TEST_F(LeaveLevel, QuitRowsAndLayout) {
    struct Case {
        const char* name;
        int watering, fertilizer, boom;
        bool eggs;
        int rows;
        float height;
    };
    // The rows sit two to a line. Two rows make one line and a height of 920; four make two lines
    // and 1230, so the second line adds 310. Lucky eggs have no amount to lose: their active day
    // alone gives the fourth row.
    const Case cases[] = {
        {"nothing runs", 0, 0, 0, false, 0, 420},
        {"watering and candy boom", 12, 0, 5, false, 2, 920},
        {"four rows", 12, 4, 5, true, 4, 1230},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        testsupport::AllEvents(48);
        // A monthly event runs between two saved year-and-month numbers, and March 2026, the
        // fixture's date, falls in this window. An event the case leaves out gets no window at
        // all.
        if (c.watering) {
            engine::Prefs::SetInt("WateringMonthStartTime", 202603);
            engine::Prefs::SetInt("WateringMonthEndTime", 202604);
        }
        if (c.fertilizer) {
            engine::Prefs::SetInt("FertilizerMonthStartTime", 202603);
            engine::Prefs::SetInt("FertilizerMonthEndTime", 202604);
        }
        if (c.boom) testsupport::RunningToday("CandyBoomActiveDay");
        if (c.eggs) testsupport::RunningToday("LuckyEggsActiveDay");
        engine::Prefs::SetInt(M_Functions::LastLevel, 3);
        InLevel(3);
        // Written straight into the buffer once the level is in and before Open() builds the list
        // from it. A kind the case does not use gets an entry of 0, which must not turn into a
        // row.
        auto& b = ZQ_TaskManager::GetInstance().TaskData_Buffer;
        b[ZQ_TaskDataType::Collect_Watering] = c.watering;
        b[ZQ_TaskDataType::Collect_Fertilizer] = c.fertilizer;
        b[ZQ_TaskDataType::Collect_Item_Multy] = c.boom;
        ExitLevelManager& e = ExitLevelManager::Open();
        Frames(1);
        // An ASSERT, as the checks below index into the list and would read past its end if rows
        // were absent.
        ASSERT_EQ(static_cast<int>(e.exitLevelLoseItemDatas.size()), c.rows);
        EXPECT_FLOAT_EQ(e._bgRect->sizeDelta.y, c.height);
        EXPECT_EQ(e.loseItemsGo->activeSelf(), c.rows > 0);
        if (c.rows > 0) {
            // The watering row is named by its amount, the 12 buffered above, while the candy boom
            // row further down carries the event's translated name and not its 5.
            EXPECT_EQ(e.exitLevelLoseItemDatas[0]._name, "12") << "watering first";
        }
        auto items = e.loseItemsGo->GetComponentsInChildren<ExitLevelLoseItem>();
        ASSERT_EQ(static_cast<int>(items.size()), c.rows);
        std::vector<engine::Vector2> at;
        // Collects the positions in child order, so the comparisons check the order of the rows as
        // well as their places: left before right, and the line at y 170 before the one at -170.
        for (ExitLevelLoseItem* item : items)
            at.push_back(static_cast<engine::RectTransform&>(item->transform()).anchoredPosition());
        if (c.rows == 2) {
            EXPECT_EQ(e.exitLevelLoseItemDatas[1]._name,
                      LanguageManager::GetGameText(LanguageText::Month_CandyBoom));
            EXPECT_EQ(at, (std::vector<engine::Vector2>{{-210, 0}, {210, 0}}));
        }
        if (c.rows == 4) { // two rows of two
            EXPECT_EQ(at, (std::vector<engine::Vector2>{
                              {-210, 170}, {210, 170}, {-210, -170}, {210, -170}}));
        }
        TearDown();
    }
}

TEST_F(LeaveLevel, QuitInAnActivityLevelBeforeAnySwapListsNoActivity) {
    InLevel(3);
    M_GameData::SetIsInActivity(true);
    M_GameData::SetActivityIndex(0);
    M_GameData::SetActivityLevel(3);
    // No heart has been used, which is how the game tells that no swap was made. The quit pop-up
    // then has nothing to list, although an activity level is being left.
    M_GameData::setHeartUse(false);
    ExitLevelManager& e = ExitLevelManager::Open();
    Frames(1);
    EXPECT_TRUE(e.exitLevelLoseItemDatas.empty());
}

// A lost level on a new day leaves the day's tasks and counters alone; the exit pop-up of the
// next level draws them when it opens.
TEST_F(LeaveLevel, ANewDayIsDrawnByTheExitPopUpNotByAFailure) {
    // Days are numbered as whole timestamps divided by 86400. Saving the number before today's
    // makes the game see a day that has not been drawn yet.
    const int today = static_cast<int>(M_Functions::GetTimeStampToInt64() / 86400);
    engine::Prefs::SetInt("todaysDate", today - 1);
    engine::Prefs::SetInt("TaskData_Daily_PlayTimes", 7);
    InLevel(3);
    ASSERT_NE(Fail(), nullptr);
    EXPECT_EQ(Int("todaysDate"), today - 1);
    EXPECT_EQ(Int("TaskData_Daily_PlayTimes"), 7);
    EXPECT_FALSE(engine::Prefs::HasKey("ID_Daily_Normal0"));

    // Enters the level again without SetUp(), so yesterday's date and the 7 plays are still saved
    // when the exit pop-up opens.
    InLevel(3);
    ExitLevelManager::Open();
    // No frame is run after Open(), so the new day has to be drawn by the time it returns.
    // Yesterday's counter is removed rather than set to 0, and the task ids become non-zero.
    EXPECT_EQ(Int("todaysDate"), today);
    EXPECT_FALSE(engine::Prefs::HasKey("TaskData_Daily_PlayTimes"));
    EXPECT_NE(Int("ID_Daily_Normal0"), 0);
    EXPECT_NE(Int("ID_Daily_Hard0"), 0);
    EXPECT_EQ(ZQ_TaskManager::GetInstance().Current_DailyTasks_Normal.size(), 1u);
}

TEST_F(LeaveLevel, QuitConfirm) {
    InLevel(3);
    ZQ_TaskManager::GetInstance().AddData(ZQ_TaskDataType::Collect_Item_G, 4);
    // With the offer's callback: it runs once, nothing is discarded.
    int back = 0;
    ExitLevelManager& e = ExitLevelManager::Open();
    e.SetCallBack([&back] { ++back; });
    Frames(1);
    e.ui_btnExit();
    e.ui_btnExit();
    Frames(30);
    EXPECT_EQ(back, 1);
    EXPECT_FALSE(ExitLevelManager::inst);
    EXPECT_EQ(Scene(), "LevelScene");
    // Without: a second Confirm within 1 s does nothing, the first discards and leaves.
    Frames(70);
    // The wait before this, with the 30 frames above, comes to 100 frames or about 1.7 s. That is
    // past the 1 s in which a repeated Confirm is ignored, so this pop-up's first Confirm counts.
    ExitLevelManager& q = ExitLevelManager::Open();
    Frames(1);
    q.ui_btnExit();
    // Checked before another frame runs: the buffer is emptied inside the Confirm itself, not when
    // the map arrives.
    EXPECT_TRUE(q.isEnd);
    EXPECT_TRUE(ZQ_TaskManager::GetInstance().TaskData_Buffer.empty());
    EXPECT_TRUE(ReachScene("MapSence"));
    EXPECT_FALSE(engine::Prefs::HasKey("TaskData_Collect_Item_G"));
}

// Every shipped level lost by play ends in the real fail pop-up, which counts the failure.
TEST_F(LeaveLevel, EveryShippedLevelLostEndsInTheFailPopup) {
    for (int level : LevelSession::ShippedLevels()) {
        SCOPED_TRACE(level);
        SetUp();
        // Makes the level under test the newest one; otherwise LastLevelFailTimes would not count
        // its loss.
        engine::Prefs::SetInt(M_Functions::LastLevel, level);
        InLevel(level);
        LevelManager* lm = LevelManager::Instance.get();
        ASSERT_NE(lm, nullptr);
        // One move left and the game playing for itself: the level ends after that move, lost in
        // most designs but now and then won.
        lm->StepLeft = 1;
        AIRunConfig::IsAIRunUseStep = true;
        M_GamePlay::Instance->isAiLocalPlay = true;
        PopupManager_Fail* fail = nullptr;
        bool won = false;
        // Gives up after 10800 frames, three minutes at 60 a second. The pop-up is looked up anew
        // each frame, and finding it is not enough: it must also have finished its set-up, which
        // is when the failure is counted.
        for (int i = 0; i < 60 * 60 * 3 && !(fail && fail->isSetUp) && !won; ++i) {
            Frames(1);
            fail = engine::GameObject::FindObjectOfType<PopupManager_Fail>();
            won = M_GamePlay::Instance &&
                  M_GamePlay::Instance->m_gameState() == M_GameState::levelComplete;
            // Running out of moves may bring an offer of more moves first. It is turned down so
            // that the level goes on to fail, and isEnd keeps an offer already closing from being
            // answered twice.
            if (BuyMovesManager* offer = BuyMovesManager::inst.get(); offer && !offer->isEnd)
                offer->InActivityFail();
        }
        // This flag is static and would outlast the level, so it is cleared before the win check
        // can skip the rest of the pass.
        AIRunConfig::IsAIRunUseStep = false;
        if (won) continue; // a one-move win
        ASSERT_NE(fail, nullptr) << "no fail pop-up";
        EXPECT_EQ(Int("LastLevelFailTimes"), 1);
        EXPECT_EQ(Int("LevelFailTime_" + std::to_string(level)), 1);
        TearDown();
    }
}

} // namespace
