// The victory road over saved-state fixtures: what the victory pop-up saves on its first frame,
// the piggy bank, the DoubleSweet stage, the Lily-sale exit, the Next button's heart check, the
// progress summary's lines and Valentine heart, the hero by college skill, and the
// reward-claim pop-up's layout, texts and timing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/Activity_Config.h"
#include "activities/ZQ_TaskManager.h"
#include "board/M_GamePlay.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "level/LevelManager.h"
#include "level/UIHandler_Level.h"
#include "level/UIHeadManager.h"
#include "foundation/enums/ResourceType.h"
#include "support/EventConfig.h"
#include "support/Frames.h"
#include "ui/Anim_Victory.h"
#include "ui/LevelScene.h"
#include "ui/LevelSceneUi.h"
#include "ui/PopupManager_Victory.h"
#include "ui/RewardClaimPopup.h"
#include "ui/TitleScene.h"
#include "ui/Victory_Level.h"

using testkit::Frames;

namespace {

using F = ZQ_FlyItemType;

// Plays the way from a running level to the pop-ups after it, with the real title and level scenes
// registered. A test writes its saves first, then calls InLevel to load the level and Win to set
// the stars and start the victory, and then reads what was saved. Much of that state sits in
// singletons and statics that outlive the engine, so SetUp and TearDown clear it by hand; tests
// with a case table call both for each case.
class VictoryRoad : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::Debug::SetEnabled(false);
        engine::Prefs::OpenInMemory();
        M_GameData::ResetRuntimeValues();
        Vals::ClearCache();
        engine::Random::InitState(5);
        engine::Clock::Set(engine::Clock::FromDate(2026, 3, 10, 12, 0, 0));
        // Marks the guides of levels 1 to 60 as seen; the highest level played below is 31.
        for (int level = 1; level <= 60; ++level)
            engine::Prefs::SetInt("guide_" + std::to_string(level), 1);
        ZQ_TaskManager::GetInstance().ResetDataBuffer();
        ZQ_TaskManager::GetInstance().ClearAddFlyProcessData();
        // A static member keeps its value between tests, and the chance of a heart depends on it.
        Victory_Level::valentineHeartCounter = 0;
        TitleScene::Register();
        LevelSceneUi::Register();
    }
    void TearDown() override {
        // Takes away the events a test switched on, so the next one starts with none running.
        Activity_Config::Inst().SetGroups({});
        ZQ_TaskManager::GetInstance().ClearAddFlyProcessData();
        Vals::ClearCache();
        M_GameData::ResetRuntimeValues();
        engine::Engine::Reset();
    }

    static void InLevel(int level) {
        // The level to play is read from the save, so it must be written before the scene loads.
        engine::Prefs::SetInt("MapLevel", level);
        engine::SceneManager::LoadScene(LevelScene::kName);
        Frames(40);
        ASSERT_NE(M_GamePlay::Instance.get(), nullptr);
    }
    // The level is won with `lit` stars after `before` saved ones; the pop-up's first frame ran
    // (after the progress summary, when it has lines).
    static void Win(int lit, int before) {
        // Both star counts must be in place before the victory starts, since the pop-up saves on
        // its first frame. The difference between them is the number of new stars.
        LevelManager::Instance->m_UIHeadManager->lightStar = lit;
        M_GameData::starNumPreviousOnLevel = before;
        M_GamePlay::Instance->StartPopupVictory();
        // The progress summary can delay the pop-up, so this waits for it, up to 300 frames or 5
        // s. The extra frame afterwards runs the pop-up's own first frame, the one that saves.
        for (int i = 0; i < 300 && !PopupManager_Victory::_inst; ++i)
            Frames(1);
        Frames(1);
    }
    // Returns copies, so the result stays valid when the manager's list is cleared or changed.
    static std::vector<AddFlyProcessData> Records(F kind) {
        std::vector<AddFlyProcessData> out;
        for (const auto& r : ZQ_TaskManager::GetInstance().addFlyProcessDatas)
            if (r->_zq_FlyItemType == kind) out.push_back(*r);
        return out;
    }
    static int Int(const std::string& key, int def = 0) { return engine::Prefs::GetInt(key, def); }
};

TEST_F(VictoryRoad, ReplayingAnOldLevelSavesNoProgress) {
    testsupport::AllEvents(48);
    // The egg event is running, so a missing egg below is due to the old level and not to the
    // event.
    testsupport::RunningToday("LuckyEggsActiveDay");
    engine::Prefs::SetInt(M_Functions::LastLevel, 9);
    engine::Prefs::SetInt("Dazev3_Level3", 3);
    engine::Prefs::SetInt("WinTime", 4);
    InLevel(3);
    // Two stars now against three already saved, on level 3 while the last level is 9.
    Win(2, 3);
    ASSERT_TRUE(PopupManager_Victory::_inst);
    EXPECT_EQ(M_GameData::getLevelStar(3), 3) << "fewer stars are not written";
    EXPECT_FALSE(PopupManager_Victory::_inst->isStarUpgrade);
    // Winning an old level sets the count back from 4 to 0; winning the newest level raises it to
    // 5 in a later test.
    EXPECT_EQ(Int("WinTime"), 0);
    EXPECT_EQ(M_GameData::getLastLevel(), 9);
    EXPECT_TRUE(Records(F::StableActivity).empty()) << "no lucky egg for an old level";
    EXPECT_FALSE(M_GameData::IsLuckyEggReady());
    EXPECT_EQ(M_GameData::DoubleSweetStage(), 0);
    EXPECT_EQ(Int("TaskData_PlayTimes"), 1) << "the level's counters are committed";
    EXPECT_TRUE(ZQ_TaskManager::GetInstance().TaskData_Buffer.empty());
}

// The first won level of a day starts the daily counters again before it commits, so they hold
// this level's counts alone; later wins of the day add to them and draw nothing.
TEST_F(VictoryRoad, ANewDaysFirstWinCountsFromAFreshDay) {
    // The day is the number of whole 86400 s days in the time stamp. Saving the day before makes
    // this win the first one of a new day.
    const int today = static_cast<int>(M_Functions::GetTimeStampToInt64() / 86400);
    engine::Prefs::SetInt("todaysDate", today - 1);
    engine::Prefs::SetInt("TaskData_Collect_Item_G", 100);
    engine::Prefs::SetInt("TaskData_Daily_Collect_Item_G", 50);
    engine::Prefs::SetInt("TaskData_Daily_PlayTimes", 7);
    engine::Prefs::SetInt(M_Functions::LastLevel, 9);
    InLevel(3);
    ZQ_TaskManager::GetInstance().AddData(ZQ_TaskDataType::Collect_Item_G, 12, true);
    Win(3, 0);
    ASSERT_TRUE(PopupManager_Victory::_inst);
    EXPECT_EQ(Int("todaysDate"), today);
    EXPECT_EQ(Int("TaskData_Daily_PlayTimes"), 1);
    // The daily count must equal what this level added to the total of 100. If the level adds 12,
    // the total is 112 and the daily count 12; the old 50 is gone.
    EXPECT_EQ(Int("TaskData_Daily_Collect_Item_G"), Int("TaskData_Collect_Item_G") - 100);
    // At least 12 and not exactly 12, because the level itself may add pieces of its own.
    EXPECT_GE(Int("TaskData_Daily_Collect_Item_G"), 12);
    const int normal = Int("ID_Daily_Normal0");
    const int hard = Int("ID_Daily_Hard0");
    // The new day also draws a normal task numbered from 10000 and a hard one from 15000. The
    // second win of the day must leave both as they are.
    EXPECT_GE(normal, 10000);
    EXPECT_LE(normal, 10999);
    EXPECT_GE(hard, 15000);
    EXPECT_LE(hard, 15999);

    // The same day: the saved tasks, and the counters go on.
    InLevel(4);
    Win(3, 0);
    EXPECT_EQ(Int("TaskData_Daily_PlayTimes"), 2);
    EXPECT_EQ(Int("ID_Daily_Normal0"), normal);
    EXPECT_EQ(Int("ID_Daily_Hard0"), hard);
}

// Pieces the bonus phase clears are not counted; the victory's own additions are.
TEST_F(VictoryRoad, TheBonusPhaseCountsOnlyTheVictorysOwnAdditions) {
    engine::Prefs::SetInt(M_Functions::LastLevel, 9);
    InLevel(3);
    ZQ_TaskManager& tm = ZQ_TaskManager::GetInstance();
    tm.AddData(ZQ_TaskDataType::Collect_Item_G, 2);
    // From here on the manager ignores both AddData and SetData for collected pieces, so the
    // buffer keeps the 2 counted before.
    M_GamePlay::Instance->isHarvest = true;
    tm.AddData(ZQ_TaskDataType::Collect_Item_G, 5);
    tm.SetData(ZQ_TaskDataType::Collect_Oneshot_Item_All, 40);
    EXPECT_EQ(tm.TaskData_Buffer[ZQ_TaskDataType::Collect_Item_G], 2);
    EXPECT_EQ(tm.TaskData_Buffer[ZQ_TaskDataType::Collect_Oneshot_Item_All], 0);
    Win(3, 0);
    M_GamePlay* gp = M_GamePlay::Instance.get();
    // The flag would go on blocking the counters of this level, so it is cleared if the level is
    // still there.
    if (gp) gp->isHarvest = false;
    EXPECT_EQ(Int("TaskData_Collect_Item_G"), 2);
    EXPECT_EQ(Int("TaskData_PlayTimes"), 1);
    // The passed levels are the last level less one: 9 gives 8.
    EXPECT_EQ(Int("TaskData_LevelPass"), 8);
}

TEST_F(VictoryRoad, WinningTheNewestLevelMovesProgressOnAndNextTheMap) {
    struct Case {
        const char* button;
        int mapLevel;
        bool flags; // turn-next and open-new-level
    };
    // Both buttons find the same progress already saved by the first frame. Next then moves the
    // map from 3 to 4 and sets the two flags, while Close leaves the map at 3.
    for (const Case c : {Case{"Next", 4, true}, Case{"Close", 3, false}}) {
        SCOPED_TRACE(c.button);
        SetUp();
        testsupport::AllEvents(48);
        testsupport::RunningToday("LuckyEggsActiveDay");
        engine::Prefs::SetInt(M_Functions::LastLevel, 3);
        engine::Prefs::SetInt("WinTime", 4);
        engine::Prefs::SetInt("LastLevelFailTimes", 2);
        engine::Prefs::SetInt("LevelFailTime_3", 4);
        InLevel(3);
        Win(2, 0);
        PopupManager_Victory* p = PopupManager_Victory::_inst.get();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(Int("WinTime"), 5);
        // The default of -1 shows that the count was written as 0 and not just removed, unlike the
        // level's own count on the next line, whose key is deleted.
        EXPECT_EQ(Int("LastLevelFailTimes", -1), 0);
        EXPECT_FALSE(engine::Prefs::HasKey("LevelFailTime_3"));
        EXPECT_EQ(M_GameData::getLastLevel(), 4);
        EXPECT_EQ(M_GameData::getLevelStar(3), 2);
        EXPECT_TRUE(M_GameData::IsLuckyEggReady());
        ASSERT_EQ(Records(F::StableActivity).size(), 1u);
        EXPECT_FALSE(Records(F::StableActivity)[0]._isAdd);
        EXPECT_EQ(Int("TaskData_LevelPass"), 3);
        EXPECT_EQ(Int("TaskData_CollectStar"), 2);
        // Next appears 2 s after the pop-up opens; 130 frames are a little more than that.
        Frames(130);
        ASSERT_TRUE(p->_btnNext->activeSelf());
        if (std::string(c.button) == "Next")
            p->ui_btnNext();
        else
            p->ui_btnClose();
        // Either button locks the pop-up once its press is accepted.
        EXPECT_TRUE(p->_isLocked);
        EXPECT_EQ(M_GameData::getMapLevel(true), c.mapLevel);
        EXPECT_EQ(M_GameData::getTurnNextLevel(), c.flags);
        EXPECT_EQ(M_GameData::getIsOpenNewLevel(), c.flags);
        TearDown();
    }
}

// The records' start counts are the totals before this level's commit.
TEST_F(VictoryRoad, ActivityRecordsCountUpFromTheOldTotals) {
    testsupport::AllEvents(48);
    testsupport::RunningToday("CandyBoomActiveDay");
    engine::Prefs::SetInt(M_Functions::LastLevel, 3);
    M_GameData::CandyBoomTargetCollectCount(7);
    InLevel(3);
    // Written straight into the buffer after the level has loaded, so the commit at the win sees
    // exactly 12.
    ZQ_TaskManager::GetInstance().TaskData_Buffer[ZQ_TaskDataType::Collect_Item_Multy] = 12;
    Win(1, 0);
    const auto boom = Records(F::RandomActivity);
    ASSERT_EQ(boom.size(), 1u);
    // The record starts at the old total of 7 and adds 12, while the save already holds 19. Had
    // the record been made after the commit, it would start at 19.
    EXPECT_EQ(boom[0]._startCount, 7);
    EXPECT_EQ(boom[0]._addCount, 12);
    EXPECT_EQ(M_GameData::CandyBoomTargetCollectCount(), 19);
    EXPECT_EQ(Int("TaskData_Collect_Item_Multy"), 12);
    // The same 12 is kept for the Double offer card.
    ASSERT_EQ(PopupManager_Victory::_inst->_douleCollectDatas.size(), 1u);
    EXPECT_EQ(PopupManager_Victory::_inst->_douleCollectDatas[0].addCount, 12);
}

// The replay challenge counts an old level brought up to three stars, into the next free slot,
// and nothing else: two stars, the newest passed level (first win or replay), a full set.
TEST_F(VictoryRoad, ReplayChallengeCountsOldLevelsReachingThreeStars) {
    struct Case {
        const char* name;
        int level, last, lit, before;
        int slots; // slots filled before
        bool counts;
    };
    // A win counts when the level reaches three stars for the first time and lies below the newest
    // passed one. With a last level of 9 the newest passed level is 8, so 3 and 4 can count and 8
    // and 9 cannot. With three slots filled, nothing more is taken.
    const Case cases[] = {
        {"one to two stars", 3, 9, 2, 1, 1, false},
        {"two to three stars", 3, 9, 3, 2, 1, true},
        {"the first of a set", 4, 9, 3, 1, 0, true},
        {"the newest level's first win", 9, 9, 3, 0, 1, false},
        {"the newest passed level replayed", 8, 9, 3, 1, 1, false},
        {"a fourth level", 3, 9, 3, 1, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        testsupport::AllEvents(48);
        testsupport::RunningToday("ChallengeUnFullLevelActivityDay");
        engine::Prefs::SetInt(M_Functions::LastLevel, c.last);
        engine::Prefs::SetInt("Dazev3_Level" + std::to_string(c.level), c.before);
        // Filled slots get 21, 22 and 23; the others get 99 as a value left over from an earlier
        // event, so the test can tell a cleared slot from an untouched one.
        for (int s = 1; s <= 3; ++s)
            M_GameData::SetChallengeUnFullLevel(s, s <= c.slots ? 20 + s : 99);
        M_GameData::SetHasChallengeUnFullCount(c.slots);
        InLevel(c.level);
        Win(c.lit, c.before);
        ASSERT_TRUE(PopupManager_Victory::_inst);
        EXPECT_EQ(M_GameData::GetHasChallengeUnFullCount(), c.slots + (c.counts ? 1 : 0));
        EXPECT_EQ(Records(F::ChallengeUnFull).size(), c.counts ? 1u : 0u);
        EXPECT_EQ(M_GameData::GetCurrentChallengeLevel(), c.counts ? c.level : 0);
        if (c.counts) {
            // With one slot filled, level 3 goes into slot 2 and slot 3 keeps its 99. With none
            // filled, level 4 goes into slot 1 and slots 2 and 3 are cleared to 0.
            EXPECT_EQ(M_GameData::GetChallengeUnFullLevel(c.slots + 1), c.level);
            // A first slot clears what an earlier event left.
            for (int s = c.slots + 2; s <= 3; ++s)
                EXPECT_EQ(M_GameData::GetChallengeUnFullLevel(s), c.slots == 0 ? 0 : 99);
        }
        TearDown();
    }
}

TEST_F(VictoryRoad, PiggyBank) {
    struct Case {
        const char* name;
        int coins, lit, before, pigLevel, lastLevel;
        int after;     // saved coins
        int recordAdd; // -1: no record
    };
    // The bank takes 10 coins for each new star and holds 300. From 1 to 3 stars is two new ones,
    // so 50 becomes 70. Three new stars on 290 would make 320, so 300 is saved. A full bank, no
    // new star, or a bank that opens at level 4 while the last level is still 3 adds nothing and
    // leaves no record.
    const Case cases[] = {
        {"full", 300, 3, 0, 1, 3, 300, -1},
        {"overflow fills it exactly", 290, 3, 0, 1, 3, 300, 30},
        {"two new stars", 50, 3, 1, 1, 3, 70, 20},
        {"the win that unlocks it", 0, 3, 0, 4, 3, 0, -1},
        {"no new star", 50, 2, 2, 1, 3, 50, -1},
        {"no star", 50, 0, 0, 1, 3, 50, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Set after SetUp, which clears the cached Vals; TearDown clears them again, so these
        // values do not reach other tests.
        Vals::Inst().goldenPigTotalAmount = 300;
        Vals::Inst().coinNumPerStar = 10;
        Vals::Inst()._goldenPigLevel = c.pigLevel;
        M_GameData::SetGoldenPigCoinNum(c.coins);
        engine::Prefs::SetInt(M_Functions::LastLevel, c.lastLevel);
        InLevel(3);
        Win(c.lit, c.before);
        EXPECT_EQ(M_GameData::GetGoldenPigCoinNum(), c.after);
        const auto pig = Records(F::GoldPig);
        if (c.recordAdd < 0) {
            EXPECT_TRUE(pig.empty());
            EXPECT_FALSE(PopupManager_Victory::_inst->isInGoldPig);
        } else {
            ASSERT_EQ(pig.size(), 1u);
            // The record keeps the whole 30 although just 10 of it fitted into the bank.
            EXPECT_EQ(pig[0]._addCount, c.recordAdd) << "not capped";
            EXPECT_EQ(pig[0]._startCount, c.coins);
        }
        // Three stars take about 0.6 s, or 36 frames, so all of them are lit after 45.
        Frames(45); // a star every 0.2 s
        EXPECT_EQ(PopupManager_Victory::_inst->litStars, c.lit);
        TearDown();
    }
}

TEST_F(VictoryRoad, DoubleSweetAtItsLastStageLoopsWithoutStageUp) {
    testsupport::AllEvents(48);
    // The event's months enclose the fixed date of 10 March 2026; the check on the time left makes
    // sure the event is really running.
    engine::Prefs::SetInt("DoubleSweetMonthStartTime", 202603);
    engine::Prefs::SetInt("DoubleSweetMonthEndTime", 202604);
    ASSERT_GT(M_GameData::GetDoubleSweetLeftTimeInSeconds(), 0);
    // Stage 3 is the last one, so this win cannot raise it and the pop-up goes straight to the
    // looping xh3 animation.
    M_GameData::DoubleSweetStage(3);
    engine::Prefs::SetInt(M_Functions::LastLevel, 31);
    InLevel(31);
    Win(1, 0);
    EXPECT_EQ(M_GameData::DoubleSweetStage(), 3);
    Frames(25);
    PopupManager_Victory* p = PopupManager_Victory::_inst.get();
    ASSERT_TRUE(p->m_DoubleSweetGo->activeSelf());
    engine::TrackEntry* e = p->m_DoubleSweetAni->state().GetCurrent(0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->animationName(), "xh3");
    EXPECT_TRUE(e->loop);
    // Two seconds later the same animation must still play, so no stage-up was queued behind it.
    Frames(120);
    EXPECT_EQ(p->m_DoubleSweetAni->state().GetCurrent(0)->animationName(), "xh3");
}

TEST_F(VictoryRoad, LilySaleExitOnlyWithPurchasesLeft) {
    struct Case {
        int canBuy;
        float exit;
    };
    for (const Case c : {Case{0, 0.0f}, Case{2, 0.5f}}) {
        SCOPED_TRACE(c.canBuy);
        SetUp();
        testsupport::AllEvents(48);
        testsupport::RunningToday("LilySaleActivityDay");
        engine::Prefs::SetInt("LilySaleCanBuyCount", c.canBuy);
        // Confirms that the key written above is the one the sale reads; otherwise both cases
        // would test the same state.
        ASSERT_EQ(M_GameData::LilySaleCanBuyCount(), c.canBuy);
        engine::Prefs::SetInt(M_Functions::LastLevel, 3);
        InLevel(3);
        Win(1, 0);
        PopupManager_Victory* p = PopupManager_Victory::_inst.get();
        EXPECT_EQ(p->canBuyText->text, std::to_string(c.canBuy) + "/3 Chance");
        // Just past the 2 s after which the pop-up goes on. Without purchases left there is no
        // exit and Next shows now; with two left a 0.5 s exit starts first.
        Frames(121);
        EXPECT_FLOAT_EQ(p->exitDelay, c.exit);
        EXPECT_EQ(p->_btnNext->activeSelf(), c.exit == 0.0f) << "Next shows after 2 s";
        // With purchases left the offer cards come in after the exit, and Next after them.
        Frames(35);
        EXPECT_EQ(p->showChoiceItems.empty(), c.exit == 0.0f);
        // The cards need about this long for their entrance, and Next waits for it.
        Frames(40);
        EXPECT_TRUE(p->_btnNext->activeSelf());
        TearDown();
    }
}

// No star lit: no card can be offered, so Next shows as soon as the sale's exit has played
// (the pop-up would otherwise wait for a card entrance that never comes).
TEST_F(VictoryRoad, WithoutACardNextShowsAfterTheExit) {
    testsupport::AllEvents(48);
    testsupport::RunningToday("LilySaleActivityDay");
    engine::Prefs::SetInt("LilySaleCanBuyCount", 2);
    engine::Prefs::SetInt(M_Functions::LastLevel, 3);
    InLevel(3);
    Win(0, 0);
    PopupManager_Victory* p = PopupManager_Victory::_inst.get();
    ASSERT_NE(p, nullptr);
    // The same two waits as in the test above: 2 s until the exit starts, then a little more than
    // its 0.5 s.
    Frames(121 + 35);
    EXPECT_TRUE(p->showChoiceItems.empty());
    EXPECT_FALSE(p->_choicesGo->activeSelf());
    EXPECT_TRUE(p->_btnNext->activeSelf());
}

TEST_F(VictoryRoad, NextNeedsAHeartOrUnlimitedLives) {
    for (bool unlimited : {false, true}) {
        SCOPED_TRACE(unlimited);
        SetUp();
        engine::Prefs::SetInt(M_Functions::LastLevel, 3);
        InLevel(3);
        // Hearts are emptied once the level is running. The timer and a stamp of the present
        // moment keep a heart from being due back while the test runs.
        M_GameData::setHeart(0);
        M_GameData::setTimer(1500);
        M_GameData::SetTimeStamp(M_GameData::GetHeartStampNow());
        if (unlimited) M_GameData::SetUnlimitedLivesTimeStamp(3600, ResourceItemType::IAP);
        Win(1, 0);
        PopupManager_Victory* p = PopupManager_Victory::_inst.get();
        Frames(130);
        p->ui_btnNext();
        EXPECT_EQ(p->_isLocked, unlimited) << "refused without a heart, and left usable";
        // Long enough for the whole way to the map. With unlimited lives the pop-up is gone with
        // its scene; without them it must still be there.
        Frames(400); // the curtain closes and the map loads
        EXPECT_EQ(PopupManager_Victory::_inst.get() == nullptr, unlimited);
        TearDown();
    }
}

TEST_F(VictoryRoad, SummaryLinesAndTheValentineHeart) {
    // No line: the pop-up opens in the same frame as the pose.
    engine::Prefs::SetInt(M_Functions::LastLevel, 9);
    InLevel(3);
    LevelManager::Instance->m_UIHeadManager->lightStar = 1;
    M_GameData::starNumPreviousOnLevel = 1;
    // Started directly and not through Win, whose frames would hide whether the pop-up opens at
    // once. One star now and one before make no new star, and no event runs, so the summary has no
    // line.
    M_GamePlay::Instance->StartPopupVictory();
    EXPECT_TRUE(PopupManager_Victory::_inst);
    TearDown();

    struct Case {
        const char* name;
        int progress, counter;
        bool candyBoom;
        bool heart;
        int lines;
        float height;
    };
    // The bank and the egg always give a line here, and candy boom and the heart add one each:
    // both make 4, either one makes 3. The heart is certain with no progress or after two misses,
    // and impossible at a progress of 9.
    const Case cases[] = {
        {"first heart always drops", 0, 0, true, true, 4, 980},
        {"all nine collected", 9, 0, true, false, 3, 600},
        {"sure after two misses", 3, 2, false, true, 3, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        testsupport::AllEvents(48);
        // Valentine hearts need a February date, so the March date from SetUp is replaced before
        // the events are switched on and the level loads.
        engine::Clock::Set(engine::Clock::FromDate(2020, 2, 10, 12, 0, 0));
        testsupport::RunningToday("LuckyEggsActiveDay");
        if (c.candyBoom) testsupport::RunningToday("CandyBoomActiveDay");
        Vals::Inst().goldenPigTotalAmount = 300;
        Vals::Inst()._goldenPigLevel = 0; // the bank open from the first level
        M_GameData::SetValentineDayProgress(c.progress);
        Victory_Level::valentineHeartCounter = c.counter;
        engine::Prefs::SetInt(M_Functions::LastLevel, 3);
        InLevel(3);
        // There is something to show for candy boom in every case, so its line depends on the
        // event alone.
        ZQ_TaskManager::GetInstance().TaskData_Buffer[ZQ_TaskDataType::Collect_Item_Multy] = 4;
        LevelManager::Instance->m_UIHeadManager->lightStar = 2;
        M_GameData::starNumPreviousOnLevel = 0;
        M_GamePlay::Instance->StartPopupVictory();
        Frames(1);
        EXPECT_FALSE(PopupManager_Victory::_inst) << "the summary shows first";
        Victory_Level* v = engine::GameObject::FindObjectOfType<Victory_Level>();
        ASSERT_NE(v, nullptr);
        ASSERT_EQ(static_cast<int>(v->victoryLevelLoseItemDatas.size()), c.lines);
        // Two new stars at 10 coins each, out of a bank of 300.
        EXPECT_EQ(v->victoryLevelLoseItemDatas[0]._name, "20/300") << "10 coins a star";
        EXPECT_FLOAT_EQ(v->_bgRect->sizeDelta.y, c.height);
        // The heart is already saved while the summary shows; its record is checked once the
        // pop-up has followed.
        EXPECT_EQ(M_GameData::GetValentineDayProgress(), c.progress + (c.heart ? 1 : 0));
        EXPECT_EQ(M_GameData::m_bGotValentineDayHeart, c.heart);
        Frames(140);
        ASSERT_TRUE(PopupManager_Victory::_inst) << "the pop-up follows the summary";
        EXPECT_EQ(Records(F::ValentineDay).size(), c.heart ? 1u : 0u);
        TearDown();
    }
    // Up to three lines stand in one row, 420 apart. Four split into two and two, so index 2
    // begins the second row at x -210 and y -170. Five split into three and two, so index 4 ends
    // the second row at x 210. The second row is why four lines need the greater height.
    EXPECT_EQ(Victory_Level::LinePosition(4, 2), (engine::Vector2{-210, -170}));
    EXPECT_EQ(Victory_Level::LinePosition(5, 4), (engine::Vector2{210, -170}));
    EXPECT_EQ(Victory_Level::LinePosition(3, 0), (engine::Vector2{-420, 0}));
}

TEST_F(VictoryRoad, TheHeroFollowsTheFirstCollegeSkill) {
    struct Case {
        int skill;
        RoleType role;
        const char* data;
        float exit;
    };
    const Case cases[] = {{12, RoleType::RoleRed, "Hero_R", 0.75f},
                          {1, RoleType::RoleGreen, "Hero_G", 0.5f},
                          {15, RoleType::RoleViolet, "Hero_V", 0.5f}};
    InLevel(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skill);
        // The level stays loaded through all cases; the skill in the first slot is the one thing
        // that changes the hero, and it must be set before the hero is created.
        LevelManager::Instance->m_CollegeSkills[0].Index =
            static_cast<M_CollegeSkillIndex>(c.skill);
        Anim_Victory& a = Anim_Victory::Create(nullptr);
        Frames(1);
        EXPECT_EQ(a.roleType, c.role);
        ASSERT_TRUE(a._anim_hero->valid());
        EXPECT_EQ(a._anim_hero->skeletonData->name, c.data);
        EXPECT_EQ(a._anim_hero->skeleton().skinName(), "pf") << "the worn skin";
        // The call starts the exit and returns how long it lasts in seconds; the red hero's is
        // longer than the other two.
        EXPECT_FLOAT_EQ(a.VictoryOut(), c.exit);
        // Removed at once, so the next case does not start with the old hero still in the scene.
        engine::DestroyImmediate(&a.gameObject());
    }
}

TEST_F(VictoryRoad, RewardClaimLayoutAndTexts) {
    using V = engine::Vector2;
    // Each layout is centred on x 0. With three or four rewards the two outer ones hang lower, at
    // 265 instead of 420, which makes an arch.
    const std::vector<std::vector<V>> layouts = {
        {{0, 420}},
        {{-175, 420}, {175, 420}},
        {{-300, 265}, {0, 420}, {300, 265}},
        {{-450, 265}, {-150, 420}, {150, 420}, {450, 265}},
    };
    for (std::size_t n = 1; n <= layouts.size(); ++n)
        for (std::size_t i = 0; i < n; ++i)
            EXPECT_EQ(RewardClaimPopup::TargetPosition(static_cast<int>(n), static_cast<int>(i)),
                      layouts[n - 1][i])
                << n << " " << i;
    using T = RewardClaimItemType;
    // Timed rewards are given in minutes and shown in hours: 90 / 60 is 1.5h, and a whole hour has
    // no decimals. Gold shows its amount after an x, and a single Item_3 shows no text.
    EXPECT_EQ(RewardClaimPopup::LineText(T::FreeHeart, 90), "1.5h");
    EXPECT_EQ(RewardClaimPopup::LineText(T::FreeHeart, 60), "1h");
    EXPECT_EQ(RewardClaimPopup::LineText(T::FreeRocket, 30), "0.5h");
    EXPECT_EQ(RewardClaimPopup::LineText(T::Gold, 500), "x500");
    EXPECT_EQ(RewardClaimPopup::LineText(T::Item_3, 1), "");
}

TEST_F(VictoryRoad, RewardClaimCallsBackOnceAfterTheShowUnlessDestroyedEarly) {
    RewardClaimPopup::RegisterTemplate();
    auto skin = engine::Sprite::Create("SkinIcon", engine::Vector2{90, 90});
    int calls = 0;
    int atFrame = -1;
    // Declared outside the loop so that the callback, which holds it by reference, can note the
    // frame in which it was called.
    int frame = 0;
    RewardClaimPopup* p = RewardClaimPopup::Create();
    ASSERT_NE(p, nullptr);
    std::vector<RewardClaimItemData> lines(2);
    lines[0].type = RewardClaimItemType::Gold;
    lines[0].number = 100;
    // An arbitrary id that must come back unchanged in the callback's data.
    lines[0].id = 7;
    lines[1].type = RewardClaimItemType::RoleSkin;
    lines[1].number = 1;
    lines[1].param = skin;
    p->Init(
        lines,
        [&](const std::vector<RewardClaimItemData>& got) {
            ++calls;
            atFrame = frame;
            EXPECT_EQ(got.size(), 2u);
            EXPECT_EQ(got[0].id, 7);
        },
        0.5f, false);
    ASSERT_EQ(p->_rewardGos.size(), 2u);
    auto* skinLine = p->_rewardGos[1]->GetComponent<RewardClaimItem>();
    EXPECT_EQ(skinLine->_rewardImage->sprite, skin) << "the sprite passed in, not a table icon";
    EXPECT_EQ(skinLine->_rewardText->text, "x1");
    for (frame = 1; frame <= 200; ++frame)
        Frames(1);
    // The loop runs 50 frames past the expected call, so a second one would be noticed, and the
    // pop-up must have removed itself by then.
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(atFrame, 150, 1) << "2.5 s after Init";
    EXPECT_EQ(engine::GameObject::FindObjectOfType<RewardClaimPopup>(), nullptr);

    RewardClaimPopup* early = RewardClaimPopup::Create();
    early->Init(
        {}, [&](const std::vector<RewardClaimItemData>&) { ++calls; }, 0.5f, false);
    // One second is well before the 2.5 s at which the callback is due. The 200 frames after the
    // destroy pass that moment, and the count stays at 1.
    Frames(60);
    engine::Destroy(&early->gameObject());
    Frames(200);
    EXPECT_EQ(calls, 1) << "a pop-up destroyed early never calls back";

    // The gift box holds the reveal until its "daoju" event.
    RewardClaimPopup* box = RewardClaimPopup::Create();
    box->Init(
        {}, [&](const std::vector<RewardClaimItemData>&) { ++calls; }, 0.5f, true);
    // After half a second the box still plays and the reward effects are hidden; another second
    // later the box is done.
    Frames(30);
    EXPECT_TRUE(box->_isShowGiftPack);
    EXPECT_FALSE(box->_effectGos->activeSelf());
    Frames(60);
    EXPECT_FALSE(box->_isShowGiftPack);
    Frames(200);
    // One more call than before: the box delays the callback but does not drop or repeat it.
    EXPECT_EQ(calls, 2);
}

} // namespace
