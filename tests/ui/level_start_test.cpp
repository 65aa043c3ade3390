// Entering a level: the level's goals read for the curtain, the level-start pop-up (stars,
// first-gift lock, Play and Close), the pre-level gift box and the win-streak strip.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/PlatformSeen.h"
#include "board/M_GamePlay.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/helpers/Glb.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "map/MapScene.h"
#include "map/MapsManager.h"
#include "platform/Aux_PlatformAndroid.h"
#include "support/Frames.h"
#include "support/SceneFixture.h"
#include "ui/LevelScene.h"
#include "ui/LevelSceneUi.h"
#include "ui/LoadingManager.h"
#include "ui/PopupCanvas_Start_Bottom.h"
#include "ui/PopupManager.h"
#include "ui/ShareManager.h"
#include "ui/TitleScene.h"

using testkit::Frames;
using testkit::Seconds;

namespace {

using engine::GameObject;

// Drives the way into a level from the map: the start pop-up opens, Play or the gift box puts up a
// curtain that loads the level, and Close leads back to the map. The fixture loads the map with
// level 12 as the newest, tests open the pop-up through Open() or WithBox(), and Curtains() and
// Boosters() tell what came of it. Saved values and tuning have to be set before the pop-up opens,
// since it reads them then. Loops return to a clean map by loading its scene again instead of
// repeating SetUp().
constexpr float kStep = 1.0f / 60.0f;

// Unlike the tests of leaving a level, these share one loaded map per test, so counters and
// boosters carry over from case to case unless the case sets them.
class LevelStart : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::Random::InitState(3);
        // Tutorials, the gift hint and the newest level are settled before the map loads, so that
        // no guide gets in the way of the pop-ups. The hint's own test switches it on again.
        GuidesSeen(30);
        M_GameData::HasGiftAdsGuided(true);
        M_GameData::setHeart(5);
        PlatformSeen::VideoReady(true);
        engine::Prefs::SetInt(M_Functions::LastLevel, 12);
        engine::SceneManager::LoadScene(MapScene::kName);
        Frames(40); // the map's curtain has opened
        // Several tests move the level from which the gift box appears. The value lives in the
        // shared tuning instance, so it is kept here and given back in TearDown().
        giftLevel_ = Vals::Inst()._giftAdsLevel;
    }
    void TearDown() override {
        Vals::Inst()._giftAdsLevel = giftLevel_;
        PlatformSeen::VideoReady(true);
        SceneFixture::TearDown();
    }

    // The start pop-up of a level, opened from the map.
    static PopupManager& Open(int level) {
        // Works with the map scene loaded, as it goes through the map's instance. The search
        // afterwards is by type and does not look at the level, so a pop-up still leaving the
        // screen can be found in place of the new one.
        MapsManager::_inst->OpenNextLevelPopup(level);
        Frames(1);
        return *GameObject::FindObjectOfType<PopupManager>();
    }
    // Counts the curtains that belong to this pop-up, which is how the tests see a level being
    // entered: 0 is not at all, 1 is once, and 2 would be a double entry.
    static int Curtains(const PopupManager& p) {
        int n = 0;
        for (LoadingManager* m : GameObject::FindObjectsOfType<LoadingManager>())
            n += m->m_popupManager.get() == &p ? 1 : 0;
        return n;
    }
    // Lists the boosters switched on for the coming level by their numbers, 1 to 3; slot 0 of the
    // array is not looked at.
    static std::vector<int> Boosters() {
        std::vector<int> on;
        for (int n = 1; n <= 3; ++n)
            if (M_GameData::m_PreItemUse[static_cast<std::size_t>(n)]) on.push_back(n);
        return on;
    }
    int giftLevel_ = 0;
};

// ---- goals ---------------------------------------------------------------------------------

TEST_F(LevelStart, GoalsComeFromTheLevelsGoalLines) {
    ShareManager& share = ShareManager::Instance();
    EXPECT_EQ(&ShareManager::Instance(), &share);
    // Turns an index of m_Needs into its sprite, so the cases can name sprites by number and use
    // -1 for none.
    const auto need = [&](int i) { return share.m_Needs[static_cast<std::size_t>(i)]; };
    struct Case {
        const char* text;
        std::array<int, 3> counts;
        std::array<int, 3> needs; // -1: no sprite
    };
    // In a goal line the kind stands before the slash and the amount after it. "CIN1 4/30" gives
    // the count 30 and the sprite m_Needs[5]; kind 7 gives that same sprite. In the second case
    // the fourth goal, 6/9, is dropped. Kind 12 has no sprite but keeps its slot and its count of
    // 4.
    const Case cases[] = {
        {"GM 1\nCIN1 4/30\nCIN2 13/5\n", {30, 5, 0}, {5, 11, -1}},
        {"CIN1 1/3\nCIN2 2/4\nCIN3 3/5\nCIN1 6/9\n", {3, 4, 5}, {3, 7, 2}}, // three at most
        {"CIN3 7/8\n", {8, 0, 0}, {5, -1, -1}},                             // 7 reads as 4
        {"GM 1\nLMT 20\n", {0, 0, 0}, {-1, -1, -1}},                        // no goals
        {"CIN1 12/4\nCIN2 1/2\n", {4, 2, 0}, {-1, 3, -1}},                  // a kind without one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ShareManager::TaskTargetData d = share.TaskTargetOf(c.text);
        EXPECT_EQ(d.counts, c.counts);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(d.sprites[i], c.needs[i] < 0 ? nullptr : need(c.needs[i])) << i;
    }
    EXPECT_TRUE(share.TaskTargetOf("GM 1\n").IsNull());
    // A malformed line is left out, with a word in the log.
    engine::Debug::SetEnabled(true);
    // The fixture turned the log off, so it is switched on for the capture and off again after it.
    engine::Debug::Capture log;
    const auto d = share.TaskTargetOf("CIN1 x/5\nCIN2 3/-2\nCIN3 3/7\n");
    // Lines that cannot be read leave no gap: the third line's 7 lands in the first slot. This
    // differs from a kind without a sprite, which holds its place.
    EXPECT_EQ(d.counts, (std::array<int, 3>{7, 0, 0}));
    EXPECT_TRUE(log.Contains("CIN1 x/5", engine::Debug::Level::Warning));
    EXPECT_TRUE(log.Contains("CIN2 3/-2", engine::Debug::Level::Warning));
    engine::Debug::SetEnabled(false);
    // The curtain lists the goals up to the first one without a sprite.
    LoadingManager* curtain = LoadingManager::Create();
    // Handed over before the first frame, in which the curtain lays out its row. The second goal
    // has no sprite, so the third stays hidden as well, although kind 2 does have one.
    curtain->taskTargetData = share.TaskTargetOf("CIN1 1/3\nCIN2 12/4\nCIN3 2/5\n");
    Frames(1);
    GameObject* row = curtain->G_taskTarget.get();
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->transform().GetChild(0)->gameObject().activeSelf());
    EXPECT_FALSE(row->transform().GetChild(1)->gameObject().activeSelf());
    EXPECT_FALSE(row->transform().GetChild(2)->gameObject().activeSelf());
}

// ---- the pop-up ----------------------------------------------------------------------------

TEST_F(LevelStart, StarsAndTheFirstGiftLock) {
    for (int s = 0; s <= 3; ++s) {
        SCOPED_TRACE(s);
        engine::Prefs::SetInt("Dazev3_Level7", s);
        PopupManager& p = Open(7);
        int lit = 0;
        // The stars are told apart by their Image being enabled, not by the object being active.
        // An empty reference counts as unlit.
        for (auto& star : p.Stars)
            lit += star && star->GetComponent<engine::Image>()->enabled() ? 1 : 0;
        EXPECT_EQ(lit, s);
        // Removed, with a frame for it to take effect, so that the next Open() finds the new
        // pop-up and not this one.
        engine::Destroy(p.gameObject());
        Frames(1);
    }
    // The first box ever: Play and Close wait 1.2 s.
    Vals::Inst()._giftAdsLevel = 9;
    // The box's first level and the level opened are both 9, which brings on the wait. The 1.25 s
    // below passes it by a small margin.
    PopupManager& p = Open(9);
    EXPECT_FALSE(p.Button_Play->activeSelf());
    EXPECT_FALSE(p.Button_Close->activeSelf());
    Seconds(1.25f);
    EXPECT_TRUE(p.Button_Play->activeSelf());
    EXPECT_TRUE(p.Button_Close->activeSelf());
}

// The count of 2 belongs to yesterday's date, so opening the pop-up sets it to 0 and saves today.
// WithBox() saves today's date beforehand for this reason, to keep the count a test has chosen.
TEST_F(LevelStart, ANewDayStartsTheGiftCountAgain) {
    engine::Prefs::SetInt("PreGiftAdsTime", 2);
    engine::Prefs::SetInt("lastPregiftRefreshDate", M_Functions::GetTodaysDate() - 1);
    Open(7);
    EXPECT_EQ(M_GameData::GetPreGiftAdsCount(), 0);
    EXPECT_EQ(engine::Prefs::GetInt("lastPregiftRefreshDate", 0), M_Functions::GetTodaysDate());
}

TEST_F(LevelStart, PlayNeedsAHeartAndEntersOnce) {
    // A template with a known name lets the test find the pop-up that GetMore opens as
    // "Lives(Clone)".
    engine::Resources::RegisterTemplate("tests/Lives",
                                        [](GameObject& root) { root.name = "Lives"; });
    // No heart, no unlimited lives: the lives pop-up, nothing saved, no curtain.
    M_GameData::setHeart(0);
    // Any number but 7 would do: if it is still 1 after EnterGame(), the refused entry saved no
    // level.
    engine::Prefs::SetInt("MapLevel", 1);
    PopupManager& a = Open(7);
    a.GetMore = engine::Resources::FindTemplate("tests/Lives");
    a.EnterGame();
    EXPECT_NE(GameObject::Find("Lives(Clone)"), nullptr);
    EXPECT_EQ(Curtains(a), 0);
    EXPECT_EQ(engine::Prefs::GetInt("MapLevel", 0), 1);
    EXPECT_FALSE(a.isEnd);
    // Unlimited lives count as a heart; a second call (a video's close after its
    // completion) changes nothing.
    M_GameData::SetUnlimitedLivesTimeStamp(3600, ResourceItemType::IAP);
    // The same pop-up is used again. The refusal did not mark it as ended, so once lives are there
    // it can still enter.
    a.EnterGame();
    EXPECT_EQ(Curtains(a), 1);
    EXPECT_EQ(engine::Prefs::GetInt("MapLevel", 0), 7);
    a.EnterGame();
    EXPECT_EQ(Curtains(a), 1);
}

TEST_F(LevelStart, OnlyTheNewestLevelHandsTheWinCountersOver) {
    M_GameData::SetIsInActivityEnergy(true);
    M_GameData::SetActivityEnergyIndex(1);
    struct Case {
        int level;
        bool handed;
    };
    // Level 12 is the newest, so the current 2 moves into the "before" value and the current one
    // starts again at 0. Replaying level 7 leaves the pair at 1 and 2.
    for (const Case c : {Case{12, true}, Case{7, false}}) {
        SCOPED_TRACE(c.level);
        M_GameData::SetActivityEnergyOneWinBefLv(1);
        M_GameData::SetActivityEnergyOneWinCurLv(2);
        Open(c.level).EnterGame();
        EXPECT_EQ(M_GameData::GetActivityEnergyOneWinBefLv(), c.handed ? 2 : 1);
        EXPECT_EQ(M_GameData::GetActivityEnergyOneWinCurLv(), c.handed ? 0 : 2);
    }
}

TEST_F(LevelStart, CloseFromARetryGoesBackToTheMap) {
    // The pop-up is opened from inside a running level this time, as after a loss. Its initType of
    // -1 marks that, and Close then has to load the map instead of just going away.
    engine::Prefs::SetInt("MapLevel", 4);
    engine::SceneManager::LoadScene(LevelScene::kName);
    Frames(40);
    M_GameData::isAlreadyFail = false;
    M_GamePlay::Instance->OpenPopupStart();
    PopupManager* p = GameObject::FindObjectOfType<PopupManager>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->initType, -1);
    p->OnButtonClick(*p->Button_Close);
    EXPECT_TRUE(p->isFailQuit);
    // Waits for the scene's handle to change, for at most 300 frames or 5 s, and checks the name
    // afterwards, so a move to a wrong scene fails on its name.
    const int from = engine::SceneManager::GetActiveScene().handle;
    for (int i = 0; i < 300 && engine::SceneManager::GetActiveScene().handle == from; ++i)
        Frames(1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, MapScene::kName);
}

// ---- the gift box --------------------------------------------------------------------------

// Opens the pop-up of a level with a box and waits until the box is ready for a tap.
PopupManager& WithBox(int level) {
    // Level 5 lies below the levels the tests open, so the box is there without the wait of its
    // first appearance. Today's date keeps the saved count from starting again at 0.
    Vals::Inst()._giftAdsLevel = 5;
    engine::Prefs::SetInt("lastPregiftRefreshDate", M_Functions::GetTodaysDate());
    M_GameData::rwIsFirstGift(false);
    MapsManager::_inst->OpenNextLevelPopup(level);
    // 90 ticks of 1/60 s make 1.5 s, after which _isGiftReady is expected to be true and the box
    // takes a tap.
    for (int i = 0; i < 90; ++i)
        engine::Engine::Tick(kStep);
    return *GameObject::FindObjectOfType<PopupManager>();
}

TEST_F(LevelStart, EachVideoOfTheDayOpensABiggerBox) {
    struct Case {
        int watched;
        int box;
        std::vector<int> boosters;
        float bar; // the progress bar's width after the opening
    };
    // The number of videos watched picks the box and the boosters, up to the third: after 2 or 5
    // videos it is box 2 with all three boosters. The bar shows the count after this opening, 425
    // wide for one video and 850 from two on.
    const Case cases[] = {
        {0, 0, {1}, 425}, {1, 1, {1, 2}, 850}, {2, 2, {1, 2, 3}, 850}, {5, 2, {1, 2, 3}, 850}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.watched);
        engine::Prefs::SetInt("PreGiftAdsTime", c.watched);
        PopupManager& p = WithBox(8);
        ASSERT_TRUE(p._isGiftReady);
        // Exactly one of the four bags may show. The one at index 3 is the free box, which this
        // test must not bring up.
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(p.Giftbag[static_cast<std::size_t>(k)]->activeSelf(), k == c.box) << k;
        EXPECT_EQ(static_cast<bool>(p.m_MaxBoxEffect), c.box == 2);
        p.ui_btnGift();
        ASSERT_TRUE(Aux_PlatformAndroid::VideoWaiting());
        // The completion and the close report could each enter the level. The curtain count of 1
        // below shows that the second one changes nothing.
        Aux_PlatformAndroid::AnswerVideoThenClose(); // completion, then the close report
        Seconds(1.1f);
        EXPECT_EQ(Boosters(), c.boosters);
        EXPECT_EQ(M_GameData::GetPreGiftAdsCount(), c.watched + 1);
        EXPECT_NEAR(p.m_AdsProgress->sizeDelta.x, c.bar, 0.5f);
        EXPECT_EQ(Curtains(p), 1) << "entered once";
        // The icons of the boosters granted, centred.
        const std::vector<float> xs = c.boosters.size() == 1   ? std::vector<float>{0}
                                      : c.boosters.size() == 2 ? std::vector<float>{-180, 180}
                                                               : std::vector<float>{-360, 0, 360};
        // Neighbouring icons stand 360 apart around 0, so two sit at -180 and 180 and three at
        // -360, 0 and 360.
        for (std::size_t j = 0; j < xs.size(); ++j) {
            EXPECT_TRUE(p._preitems[j]->gameObject().activeSelf());
            EXPECT_FLOAT_EQ(p._preitems[j]->transform().localPosition.x, xs[j]);
        }
        // Drops the pop-up and its curtain, so the next case starts on a map without either.
        engine::SceneManager::LoadScene(MapScene::kName);
        Frames(40);
    }
}

TEST_F(LevelStart, TheFreeBoxOpensWithoutAVideo) {
    // Chance decides whether the free box holds one booster or two, so several seeds are tried and
    // both results are accepted.
    for (int seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        engine::Random::InitState(seed);
        // One free opening is on hand. Using it takes the count to 0, and no video may be asked
        // for.
        M_GameData::SetValentineDayFreeToolTime(1);
        PopupManager& p = WithBox(8);
        EXPECT_TRUE(p.Giftbag[3]->activeSelf());
        p.ui_btnGift();
        EXPECT_FALSE(Aux_PlatformAndroid::VideoWaiting());
        Seconds(0.2f);
        const std::vector<int> got = Boosters();
        EXPECT_TRUE(got.size() == 1 || got.size() == 2) << got.size();
        EXPECT_EQ(M_GameData::GetValentineDayFreeToolTime(), 0);
        EXPECT_EQ(Curtains(p), 1);
        engine::SceneManager::LoadScene(MapScene::kName);
        Frames(40);
    }
}

TEST_F(LevelStart, AClosedVideoEntersWithoutBoosters) {
    engine::Prefs::SetInt("PreGiftAdsTime", 1);
    PopupManager& p = WithBox(8);
    p.ui_btnGift();
    // The video was shown but not watched to its end. The player still enters the level, without
    // boosters, and the day's count stays at 1.
    Aux_PlatformAndroid::AnswerVideo(true, false);
    Frames(20);
    EXPECT_TRUE(Boosters().empty());
    EXPECT_EQ(Curtains(p), 1);
    EXPECT_EQ(M_GameData::GetPreGiftAdsCount(), 1);
}

TEST_F(LevelStart, AVideoAnsweredAfterTheCloseStartsNoLevel) {
    for (bool completed : {true, false}) {
        SCOPED_TRACE(completed ? "watched" : "closed early");
        engine::Prefs::SetInt("PreGiftAdsTime", 1);
        // A mark to check against: had the late answer entered level 11, the saved level would no
        // longer be 1.
        M_GameData::setMapLevel(1);
        PopupManager& p = WithBox(11);
        // The pop-up goes away by itself after Close. The Ref turns empty when that happens, where
        // a plain reference could not be tested.
        engine::Ref<PopupManager> first(&p);
        p.ui_btnGift();
        ASSERT_TRUE(Aux_PlatformAndroid::VideoWaiting());
        p.OnButtonClick(*p.Button_Close);
        // Six frames are a tenth of a second, so the pop-up is closed but still exists when the
        // video answers. That is the moment in which a late answer could start a level.
        Frames(6);
        ASSERT_TRUE(first) << "still moving out when the video answers";
        Aux_PlatformAndroid::AnswerVideo(true, completed);
        Seconds(1.5f);
        EXPECT_EQ(M_GameData::getMapLevel(false), 1) << "no level was chosen";
        EXPECT_TRUE(GameObject::FindObjectsOfType<LoadingManager>().empty()) << "nothing loads";
        EXPECT_TRUE(Boosters().empty());
        EXPECT_EQ(M_GameData::GetPreGiftAdsCount(), 1) << "no video counted";
        // The next pop-up plays its own level.
        MapsManager::_inst->OpenNextLevelPopup(9);
        Frames(1);
        // The closed pop-up may still be around, so the new one is picked as the one that is not
        // `first`; a search for a single pop-up could return either.
        PopupManager* next = nullptr;
        for (PopupManager* q : GameObject::FindObjectsOfType<PopupManager>())
            if (q != first.get()) next = q;
        ASSERT_NE(next, nullptr);
        next->EnterGame();
        EXPECT_EQ(M_GameData::getMapLevel(false), 9);
        EXPECT_EQ(Curtains(*next), 1);
        engine::SceneManager::LoadScene(MapScene::kName);
        Frames(40);
    }
}

TEST_F(LevelStart, TheCooldownCountsDownAndEndsTheDaysCount) {
    // A whole second keeps the cast to an integer below from cutting anything off. The stamp lies
    // 1790 s back in a cooldown of 1800 s, which leaves 10 s.
    engine::Clock::Set(1.8e9); // a whole second
    M_GameData::SetStamp("RewardAdsCDTime2", static_cast<int64_t>(engine::Clock::Now()) - 1790);
    engine::Prefs::SetInt("PreGiftAdsTime", 0);
    Vals::Inst()._giftAdsLevel = 5;
    // Open() runs a single frame, so the countdown still stands at its first value when it is
    // read.
    PopupManager& p = Open(8);
    EXPECT_TRUE(p.Timer->activeSelf());
    EXPECT_EQ(p.Text_CDTime->text, "00:00:10");
    // The bar grows with the time served: 1790 of 1800 s gives about 903.95 of the 909, and with
    // the fixed 35 a width of about 938.95.
    EXPECT_NEAR(p.CDBar->sizeDelta.x, (1 - 10.0f / 1800) * 909 + 35, 0.01f);
    for (int i = 0; i < 10; ++i) {
        // Two clocks have to move together: the set wall clock, which the remaining time is worked
        // out from, and the frame time that drives the pop-up's updates.
        engine::Clock::Advance(1);
        Seconds(1.0f);
    }
    Seconds(0.3f);
    EXPECT_FALSE(p.Timer->activeSelf());
    EXPECT_EQ(M_GameData::GetPreGiftAdsCount(), 0);
    engine::Clock::UseSystemClock();
}

TEST_F(LevelStart, TheFirstBoxEverShowsItsHintOnce) {
    M_GameData::HasGiftAdsGuided(false);
    PopupManager& p = WithBox(8);
    GameObject* hint = GameObject::Find("GuideCanvas_GiftAds(Clone)");
    ASSERT_NE(hint, nullptr);
    // Still false while the hint is on screen. It is saved on closing, so a hint that was never
    // dismissed would come again.
    EXPECT_FALSE(M_GameData::HasGiftAdsGuided());
    engine::Input::FeedPointerDown({540, 300});
    // The frame between press and release lets the engine see them as two separate events, as with
    // a real touch.
    Frames(1);
    engine::Input::FeedPointerUp({540, 300});
    Seconds(0.6f);
    EXPECT_EQ(GameObject::Find("GuideCanvas_GiftAds(Clone)"), nullptr);
    EXPECT_TRUE(M_GameData::HasGiftAdsGuided()) << "saved when the hint closed";
    EXPECT_FALSE(p.isEnd) << "the touch closed the hint only";
    engine::SceneManager::LoadScene(MapScene::kName);
    Frames(40);
    WithBox(8);
    EXPECT_EQ(GameObject::Find("GuideCanvas_GiftAds(Clone)"), nullptr) << "never again";
}

// ---- the strip -----------------------------------------------------------------------------

PopupCanvas_Start_Bottom& Strip(PopupManager& p) {
    // To be called once the strip exists; the tests that use it first wait out the 0.9 s before it
    // shows.
    return *p._bottomActivityGos->GetComponent<PopupCanvas_Start_Bottom>();
}

TEST_F(LevelStart, TheStripFillsTheStepWonAndDrainsALostStreak) {
    M_GameData::SetActivityEnergyIndex(1);
    // Start: a step won since the strip was last shown.
    M_GameData::SetActivityEnergyOneWinBefLv(2);
    // Steps count from 0, so going from 2 to 3 wins the step at index 2. It has to start empty and
    // fill before the eyes of the player.
    M_GameData::SetActivityEnergyOneWinCurLv(3);
    M_GameData::SetActivityEnergyTakePrize(true);
    PopupManager& p = Open(7);
    EXPECT_FALSE(p.isBannerShow);
    Seconds(0.95f);
    PopupCanvas_Start_Bottom& s = Strip(p);
    ASSERT_TRUE(s.gameObject().activeSelf());
    EXPECT_FALSE(s.StepFilled(2));
    Seconds(0.5f + 0.55f); // slide-in, then group 1 shrinks
    EXPECT_NEAR(s._rewardGos[1][0]->transform().localScale.x, 0.0f, 0.01f);
    Seconds(0.5f); // line 1 grows
    EXPECT_TRUE(s.LineFilled(1));
    Seconds(0.55f); // step 2 fills
    EXPECT_TRUE(s.StepFilled(2));
    EXPECT_EQ(M_GameData::GetActivityEnergyOneWinGetReward(), 2);
    // The "before" value has caught up with the current 3, so the same win is not played again the
    // next time.
    EXPECT_EQ(M_GameData::GetActivityEnergyOneWinBefLv(), 3);
    EXPECT_NEAR(s._posRect->localPosition.y, (2730.0f - 1920.0f) / 2, 0.5f);

    // Fail: the streak is lost; steps 2, 1 and 0 drain in turn.
    M_GameData::SetActivityEnergyOneWinBefLv(3);
    M_GameData::SetActivityEnergyOneWinCurLv(0);
    GameObject& host =
        engine::Instantiate(*engine::Resources::FindTemplate(PopupManager::TemplatePath));
    // The strip is inactive in the fresh pop-up, so the search has to include inactive children,
    // and the strip is switched on before InitData() starts its animation.
    PopupCanvas_Start_Bottom& f = *host.GetComponentInChildren<PopupCanvas_Start_Bottom>(true);
    f.gameObject().SetActive(true);
    f.InitData(BottomActivityType::Fail, 1.5f, 1920);
    // Read with no frame in between: InitData() itself marks the loss as shown and does not wait
    // for the drain to finish.
    EXPECT_EQ(M_GameData::GetActivityEnergyOneWinBefLv(), 0);
    Seconds(0.5f + 0.05f);
    // With the host scale of 1.5 the strip comes to rest at 0, where the one in the start pop-up
    // above rested at (2730 - 1920) / 2 = 405.
    EXPECT_NEAR(f._posRect->localPosition.y, 0.0f, 0.5f) << "a host larger than 1";
    std::vector<int> drained;
    // Looks at the three steps after every frame and notes each one the first time it is seen
    // empty, so `drained` holds the order in which they ran out. It stops at three or after 200
    // frames.
    for (int i = 0; i < 200 && drained.size() < 3; ++i) {
        Frames(1);
        for (int k = 2; k >= 0; --k)
            if (std::find(drained.begin(), drained.end(), k) == drained.end() &&
                f._fillStepImgs[static_cast<std::size_t>(k)]->fillAmount < 0.01f &&
                f._fillStepImgs[static_cast<std::size_t>(k)]->gameObject().activeSelf())
                drained.push_back(k);
    }
    EXPECT_EQ(drained, (std::vector<int>{2, 1, 0}));
}

TEST_F(LevelStart, CloseBeforeTheStripArrivesKeepsItHidden) {
    M_GameData::SetActivityEnergyIndex(1);
    PopupManager& p = Open(7);
    // Close comes at 0.5 s, before the strip is due at 0.9 s, and the wait after it runs on to 1.1
    // s. The delayed arrival must therefore be called off by Close; a strip that was never created
    // passes as well.
    Seconds(0.5f);
    p.OnButtonClick(*p.Button_Close);
    Seconds(0.6f);
    EXPECT_FALSE(p._bottomActivityGos && p._bottomActivityGos->activeSelf());
}

} // namespace
