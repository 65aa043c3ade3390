// The two energy tracks: the win-streak rule through its moments (level-start Play, the win,
// the strip of the next level-start pop-up), and both tracks' pop-ups: joining, the head and
// the path drawn, the step buttons, the countdown, the total-wins prizes and lives area.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "activities/ActivityEnergyOneWin.h"
#include "activities/ActivityEnergyTotalWin.h"
#include "activities/ActivityPopups.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/enums/ResourceType.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/text/LanguageManager.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "level/LevelManager.h"
#include "support/PlatformSeen.h"
#include "ui/LevelSceneUi.h"
#include "ui/PopupCanvas_Start_Bottom.h"
#include "ui/PopupManager.h"

namespace {

using engine::GameObject;

// Each case writes the saved track state through M_GameData, replays moments with Enter(), Win()
// and Strip(), or opens a pop-up with Open(), then reads back the saved steps and the pop-up's
// fields. Index 1 selects the win-streak track and index 2 the total-wins track. BefLv holds the
// step shown before, CurLv the step reached; a difference between them is a move still to be
// shown. Some cases call SetUp() and TearDown() themselves, so both must stand being run
// repeatedly.
class EnergyTrack : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::Debug::SetEnabled(false);
        engine::Prefs::OpenInMemory();
        M_GameData::ResetRuntimeValues();
        // A fixed noon makes every end stamp and countdown below repeatable, because they are all
        // taken relative to this clock.
        engine::Clock::Set(engine::Clock::FromDate(2026, 3, 10, 12, 0, 0));
        // The guard matters in TheOneWinPathFillsBySteps, which calls SetUp() on top of the one
        // gtest ran. By then _totalLevelCount is already 90, and a second copy would save that 90
        // as the value to restore.
        if (!saved_) saved_ = Vals::Inst(); // before the first case, if SetUp() runs again
        Vals::Inst()._totalLevelCount = 90;
        M_GameData::setHeart(5);
        for (int level = 1; level <= 30; ++level)
            engine::Prefs::SetInt("guide_" + std::to_string(level), 1);
        // Enter() and Open() look their pop-ups up by template path, so these registrations must
        // come before either is used.
        LevelSceneUi::Register();
        PopupManager::RegisterTemplate();
        ActivityPopups::RegisterEnergyOneWin();
        ActivityPopups::RegisterEnergyTotalWin();
        // A track running until tomorrow.
        M_GameData::SetActivityEnergyEndTimeStamp(M_Functions::GetTimeStampToInt64() + 86400);
    }
    // saved_ keeps its value after the restore, so a case that has already called TearDown() can
    // be followed by gtest's own call with the same result.
    void TearDown() override {
        M_GameData::ResetRuntimeValues();
        if (saved_) Vals::Inst() = *saved_;
        engine::Engine::Reset();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine::Engine::Tick(1.0f / 60.0f);
    }
    // Adding 0.5 before the cast rounds to the nearest frame: 1.55 s is 93 frames even if the
    // float product falls just short of 93.
    static void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

    // ---- the moments of the rule ----------------------------------------------------------
    // Play on the level-start pop-up of `level`.
    static void Enter(int level) {
        const engine::Template* t = engine::Resources::FindTemplate(PopupManager::TemplatePath);
        // A failed ASSERT leaves only this helper, and the calling case runs on. The macro also
        // needs a function returning void, which is why Open() throws instead.
        ASSERT_NE(t, nullptr);
        GameObject& host = engine::Instantiate(*t);
        PopupManager* p = host.GetComponentInChildren<PopupManager>(true);
        ASSERT_NE(p, nullptr);
        // EnterGame() works for the level held in m_level, so the level has to be set first. The
        // call is made directly, without a tap or a frame.
        p->m_level = level;
        p->EnterGame();
        engine::DestroyImmediate(&host);
    }
    // The level just entered is won.
    static void Win() {
        // A bare LevelManager is enough, since only its energy check is run and no level is
        // played.
        GameObject& go = GameObject::Create("Level");
        go.AddComponent<LevelManager>().CheckActivtyEnergyState();
        engine::DestroyImmediate(&go);
    }
    // The streak strip of the next level-start pop-up.
    static void Strip() {
        GameObject& parent = GameObject::Create("StartPopup");
        GameObject& strip = PopupCanvas_Start_Bottom::Build(parent.transform());
        strip.SetActive(true);
        strip.GetComponent<PopupCanvas_Start_Bottom>()->InitData(BottomActivityType::Start, 1,
                                                                 1920);
        engine::DestroyImmediate(&parent);
    }
    // Makes `level` the newest one, which is what lets a win on it count; a win on a level below
    // LastLevel leaves the streak alone.
    static void Newest(int level) {
        engine::Prefs::SetInt(M_Functions::LastLevel, level);
        engine::Prefs::SetInt("MapLevel", level);
    }
    // Runs InitPopupBase() by hand, so the pop-up is already drawn when the reference is returned,
    // and a case can check the first picture before any frame has passed.
    template <class T> static T& Open(const char* path) {
        const engine::Template* t = engine::Resources::FindTemplate(path);
        if (!t) throw std::runtime_error(std::string("no template ") + path);
        GameObject& go = engine::Instantiate(*t);
        T* p = go.GetComponent<T>();
        EXPECT_NE(p, nullptr);
        p->InitPopupBase();
        return *p;
    }
    // Counts the path pieces lit up so far, to be compared with PathFillCount() of the step.
    static int Walked(const ActivityEnergyOneWin& p) {
        int n = 0;
        for (const auto& w : p._whiteLineImgs)
            n += w->gameObject().activeSelf() ? 1 : 0;
        return n;
    }
    // Entry k is the gift group of step k + 1, so the first entry belongs to step 1.
    static std::vector<bool> Groups(const ActivityEnergyOneWin& p) {
        std::vector<bool> shown;
        for (const auto& g : p._giftParGos)
            shown.push_back(g->activeSelf());
        return shown;
    }
    // World positions let the head be compared with a step marker even when the two hang under
    // different parents.
    static engine::Vector3 At(const engine::Ref<GameObject>& go) {
        return go->transform().position();
    }

    // The Vals singleton as it was before the fixture changed it; empty until the first SetUp().
    std::optional<Vals> saved_;
};

// ---- the win-streak rule ---------------------------------------------------------------------

TEST_F(EnergyTrack, FiveNewestWinsWalkTheStreakToItsLastStep) {
    M_GameData::SetActivityEnergyIndex(1);
    M_GameData::SetIsInActivityEnergy(true);
    std::vector<int> steps, groups;
    for (int win = 1; win <= 5; ++win) {
        // Every round plays a new newest level, 11 to 15, since replaying an older one would not
        // move the streak.
        Newest(10 + win);
        Strip();
        Enter(10 + win);
        EXPECT_TRUE(M_GameData::isOpenActvivtyEnergyPopup);
        Win();
        steps.push_back(M_GameData::GetActivityEnergyOneWinCurLv());
        Strip(); // the next level's start pop-up hands the step's group over
        groups.push_back(M_GameData::GetActivityEnergyOneWinGetReward());
        // Clearing to -1 proves that each group read comes from its own round. Without it the 3 of
        // the fifth round could be a leftover of the fourth.
        M_GameData::SetActivityEnergyOneWinGetReward(-1); // the gifts of that level flew
    }
    // The fifth win finds the streak at its last step: it stays at 4 and hands over group 3 again,
    // while the completion below is still reported once. The group is the step less one.
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 4}));
    EXPECT_EQ(groups, (std::vector<int>{0, 1, 2, 3, 3}));
    EXPECT_EQ(PlatformSeen::Design("Activity:OneWin:Complete"), 1) << "at the fourth win only";
    EXPECT_EQ(M_GameData::MonthlyActivityCalendarStamp(), 1);
}

TEST_F(EnergyTrack, OldLevelsAndWinsBeforeJoiningChangeNothing) {
    // With both values at 2, either half of the rule would show if it ran: entering would drop
    // CurLv to 0, and a win would raise it.
    M_GameData::SetActivityEnergyIndex(1);
    M_GameData::SetActivityEnergyOneWinBefLv(2);
    M_GameData::SetActivityEnergyOneWinCurLv(2);
    struct Case {
        const char* name;
        bool joined;
        int level, last;
    };
    // Each row breaks one condition only. The first plays the newest level without having joined,
    // the second has joined but plays level 7 when the newest is 12.
    for (const Case c : {Case{"not joined", false, 12, 12}, Case{"an older level", true, 7, 12}}) {
        SCOPED_TRACE(c.name);
        M_GameData::SetIsInActivityEnergy(c.joined);
        engine::Prefs::SetInt(M_Functions::LastLevel, c.last);
        Enter(c.level);
        Win();
        EXPECT_EQ(M_GameData::GetActivityEnergyOneWinBefLv(), 2);
        EXPECT_EQ(M_GameData::GetActivityEnergyOneWinCurLv(), 2);
        EXPECT_FALSE(M_GameData::GetActivityEnergyTakePrize());
    }
    // Opening the track's pop-up joins it.
    Open<ActivityEnergyOneWin>(ActivityPopups::kEnergyOneWin);
    EXPECT_TRUE(M_GameData::GetIsInActivityEnergy());
    EXPECT_FALSE(M_GameData::GetIsFirstIntoActivityEnergy());
}

// A loss at step 3: the streak reads 0 while the old step waits for the next start pop-up; the
// pop-up opened meanwhile shows step 0 with every group and does not go on to the level.
TEST_F(EnergyTrack, ALostStreakShowsStepZeroWithEveryGroup) {
    M_GameData::SetActivityEnergyIndex(1);
    M_GameData::SetIsInActivityEnergy(true);
    M_GameData::SetActivityEnergyOneWinBefLv(2);
    M_GameData::SetActivityEnergyOneWinCurLv(3);
    Newest(20);
    Enter(20); // lost: nothing more is written
    // Entering already books the loss: step 3 moves from CurLv to BefLv and CurLv drops to 0, and
    // a win would raise it again. A level that is left or lost therefore needs no write of its
    // own.
    EXPECT_EQ(M_GameData::GetActivityEnergyOneWinCurLv(), 0);
    EXPECT_EQ(M_GameData::GetActivityEnergyOneWinBefLv(), 3);
    auto& p = Open<ActivityEnergyOneWin>(ActivityPopups::kEnergyOneWin);
    EXPECT_FALSE(p.isTurnToShowEnd);
    EXPECT_FALSE(M_GameData::isOpenActvivtyEnergyPopup);
    EXPECT_EQ(Walked(p), 0);
    EXPECT_EQ(Groups(p), (std::vector<bool>{true, true, true, true}));
    // _moveGos is indexed by the step itself, so entry 0 is the start of the path.
    EXPECT_EQ(At(p._headGos), At(p._moveGos[0]));
    EXPECT_EQ(M_GameData::GetActivityEnergyOneWinBefLv(), 3)
        << "the strip resets it, not the pop-up";
}

// ---- the win-streak pop-up -------------------------------------------------------------------

TEST_F(EnergyTrack, TheOneWinPathFillsBySteps) {
    // The count is clamped at both ends: steps below 1 give 0, and steps beyond 4 give the 18
    // pieces of the full path.
    EXPECT_EQ(ActivityEnergyOneWin::PathFillCount(0), 0);
    EXPECT_EQ(ActivityEnergyOneWin::PathFillCount(-1), 0);
    EXPECT_EQ(ActivityEnergyOneWin::PathFillCount(4), 18);
    EXPECT_EQ(ActivityEnergyOneWin::PathFillCount(9), 18);
    struct Case {
        int step, walked;
        std::vector<bool> groups;
    };
    // The pieces are totals, so the steps add 5, 3, 4 and 6. Groups below the reached step are
    // hidden and its own stays: step 3 hides the groups of steps 1 and 2 and keeps those of 3 and
    // 4.
    const Case cases[] = {{1, 5, {true, true, true, true}},
                          {2, 8, {false, true, true, true}},
                          {3, 12, {false, false, true, true}},
                          {4, 18, {false, false, false, true}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        // Gives every row new saved values and a new engine, so the pop-up and step of one row
        // can't reach the next. The TearDown() at the end of the loop pairs with it.
        SetUp();
        M_GameData::SetActivityEnergyIndex(1);
        // Equal values mean no move is pending, so the pop-up opens standing on the step.
        M_GameData::SetActivityEnergyOneWinBefLv(c.step);
        M_GameData::SetActivityEnergyOneWinCurLv(c.step);
        auto& p = Open<ActivityEnergyOneWin>(ActivityPopups::kEnergyOneWin);
        ASSERT_GE(p._lineGos.size(), 18u);
        EXPECT_EQ(Walked(p), c.walked);
        EXPECT_EQ(Groups(p), c.groups);
        // Mind the two index bases: _moveGos has an entry for step 0 and takes the step, while
        // _giftParGos and effectGos start at step 1 and take the step less one.
        EXPECT_EQ(At(p._headGos), At(p._moveGos[static_cast<std::size_t>(c.step)]));
        // The group of the step reached sits on its step and the celebration plays.
        for (int k = 0;
             k < p._giftParGos[static_cast<std::size_t>(c.step - 1)]->transform().childCount();
             ++k) {
            engine::Transform* gift =
                p._giftParGos[static_cast<std::size_t>(c.step - 1)]->transform().GetChild(k);
            EXPECT_EQ(gift->localPosition,
                      gift->gameObject().GetComponent<ActivityEnergyOneWinGiftPos>()->FlyVc3);
        }
        // The celebration is looked for after a sixth of a second, not straight after opening.
        Frames(10);
        EXPECT_EQ(p.curEffectGo.get(), p.effectGos[static_cast<std::size_t>(c.step - 1)].get());
        EXPECT_TRUE(p.curEffectGo->activeSelf());
        TearDown();
    }
}

TEST_F(EnergyTrack, OneWinStepButtonsWrapAndHandTheStepsGroupOver) {
    M_GameData::SetActivityEnergyIndex(1);
    M_GameData::SetActivityEnergyOneWinBefLv(4);
    M_GameData::SetActivityEnergyOneWinCurLv(4);
    auto& p = Open<ActivityEnergyOneWin>(ActivityPopups::kEnergyOneWin);
    // One step on from 4 wraps to 0. Both saved values are written at the click, before the head
    // has moved, and canPlay stays false until the movement is over.
    p.MoveClick();
    EXPECT_EQ(p._curLv, 0);
    EXPECT_EQ(M_GameData::GetActivityEnergyOneWinCurLv(), 0);
    EXPECT_EQ(M_GameData::GetActivityEnergyOneWinBefLv(), 0);
    EXPECT_FALSE(p.canPlay);
    EXPECT_FALSE(p.playButton->activeSelf());
    p.CloseButtonClick();
    EXPECT_FALSE(p.isEnd) << "busy: the close waits";
    Seconds(2.1f);
    EXPECT_TRUE(p.canPlay);
    EXPECT_TRUE(p.playButton->activeSelf());
    EXPECT_EQ(At(p._headGos), At(p._moveGos[0]));

    // Back from 0 reaches step 4: it counts as finishing the streak, and a pending step hands
    // its group over.
    M_GameData::SetActivityEnergyTakePrize(true);
    // The count is read before the click, so the check holds whatever has been reported earlier.
    const int completes = PlatformSeen::Design("Activity:OneWin:Complete");
    p.BackClick();
    EXPECT_EQ(p._curLv, 4);
    EXPECT_EQ(M_GameData::GetActivityEnergyOneWinCurLv(), 4);
    EXPECT_EQ(PlatformSeen::Design("Activity:OneWin:Complete"), completes + 1);
    // The handover comes with the animation rather than with the click. It writes group 3, the one
    // of step 4, and clears the pending prize so that it can't be handed over twice.
    Seconds(1.05f);
    EXPECT_EQ(M_GameData::GetActivityEnergyOneWinGetReward(), 3);
    EXPECT_FALSE(M_GameData::GetActivityEnergyTakePrize());
    EXPECT_EQ(PlatformSeen::Design("Activity:OneWin:RewardLevel3"), 1);
    Seconds(2.1f); // the head walks the path of step 4
    EXPECT_TRUE(p.canPlay);
    // pathTrans[3] is the path of step 4 and its last point is where the head stops. The slack of
    // half a unit allows for a walk that ends a little off the point.
    const engine::Vector3 head = p._headGos->transform().localPosition;
    const engine::Vector3 end = p.pathTrans[3].pathTrans.back()->localPosition;
    EXPECT_NEAR(head.x, end.x, 0.5f);
    EXPECT_NEAR(head.y, end.y, 0.5f);
}

TEST_F(EnergyTrack, AnEndedTrackClosesThePopupAtOnce) {
    M_GameData::SetActivityEnergyIndex(1);
    // One second in the past is enough to count as ended. isEnd is then set during opening, before
    // the first frame.
    M_GameData::SetActivityEnergyEndTimeStamp(M_Functions::GetTimeStampToInt64() - 1);
    auto& one = Open<ActivityEnergyOneWin>(ActivityPopups::kEnergyOneWin);
    EXPECT_TRUE(one.isEnd);
    M_GameData::SetActivityEnergyIndex(2);
    auto& total = Open<ActivityEnergyTotalWin>(ActivityPopups::kEnergyTotalWin);
    EXPECT_TRUE(total.isEnd);
    // isEnd only marks the pop-up as closing; the object needs frames to leave, so its absence is
    // checked a second later.
    Seconds(1);
    EXPECT_EQ(GameObject::FindObjectOfType<ActivityEnergyOneWin>(), nullptr);
    EXPECT_EQ(GameObject::FindObjectOfType<ActivityEnergyTotalWin>(), nullptr);
}

TEST_F(EnergyTrack, TheCountdownClosesAnOpenPopupWhenTheTrackEnds) {
    M_GameData::SetActivityEnergyIndex(1);
    M_GameData::SetActivityEnergyEndTimeStamp(M_Functions::GetTimeStampToInt64() + 3);
    auto& p = Open<ActivityEnergyOneWin>(ActivityPopups::kEnergyOneWin);
    EXPECT_EQ(p.countDown->text, "00:03");
    // The extra 0.05 s carries the clock safely past the two-second mark, leaving under one second
    // on top of the displayed 00:01.
    Seconds(2.05f); // the clock runs with the frames
    EXPECT_EQ(p.countDown->text, "00:01");
    EXPECT_FALSE(p.isEnd);
    // Back from the background after the end: closed at once.
    engine::Clock::Advance(5);
    // No frame runs between the clock's jump and this call, so the close must come from the return
    // to the foreground and not from the countdown's own tick.
    p.OnApplicationPause(false);
    EXPECT_TRUE(p.isEnd);
}

// ---- the total-wins track --------------------------------------------------------------------

TEST_F(EnergyTrack, TotalWinsPrizesFallDueAtTheirSteps) {
    M_GameData::SetActivityEnergyIndex(2);
    M_GameData::SetIsInActivityEnergy(true);
    Newest(40);
    std::vector<int> due, tiers;
    // Twenty wins reach the last step, and the twenty-first checks that the count stops there.
    for (int win = 1; win <= 21; ++win) {
        Enter(40);
        if (win == 5) {
            // A lost level: the step stays and the next win counts from it.
            EXPECT_EQ(M_GameData::GetActivityEnergyTotalWinCurLv(), 4);
            Enter(40);
        }
        Win();
        if (M_GameData::GetActivityEnergyTakePrize()) {
            due.push_back(M_GameData::GetActivityEnergyTotalWinCurLv());
            tiers.push_back(
                ActivityEnergyTotalWin::ReturnLv(M_GameData::GetActivityEnergyTotalWinCurLv()));
            // A flag left set could be read again after the next win, and step 3 would then be
            // listed as a prize step too.
            M_GameData::SetActivityEnergyTakePrize(false); // paid
        }
    }
    EXPECT_EQ(due, (std::vector<int>{2, 8, 20}));
    EXPECT_EQ(tiers, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(M_GameData::GetActivityEnergyTotalWinCurLv(), 20) << "a win at 20 changes nothing";
    // The tier is the highest prize step reached so far, with -1 below the first. Each border is
    // tested from both sides: 7 still gives tier 0, 8 gives tier 1.
    const std::pair<int, int> table[] = {{0, -1}, {1, -1}, {2, 0}, {7, 0},
                                         {8, 1},  {19, 1}, {20, 2}};
    for (auto [step, tier] : table)
        EXPECT_EQ(ActivityEnergyTotalWin::ReturnLv(step), tier) << step;
}

TEST_F(EnergyTrack, TotalWinsMarkerMovesOncePerWin) {
    M_GameData::SetActivityEnergyIndex(2);
    // One win is waiting to be shown, from step 7 to step 8.
    M_GameData::SetActivityEnergyTotalWinBefLv(7);
    M_GameData::SetActivityEnergyTotalWinCurLv(8);
    auto& p = Open<ActivityEnergyTotalWin>(ActivityPopups::kEnergyTotalWin);
    EXPECT_EQ(p._headGo->GetComponent<engine::Canvas>()->sortingOrder, 454);
    EXPECT_EQ(At(p._headGo), At(p._moveGos[7]));
    // The move is booked as shown at opening, while the marker still stands on 7. Closing early or
    // opening again therefore doesn't replay it.
    EXPECT_EQ(M_GameData::GetActivityEnergyTotalWinBefLv(), 8);
    EXPECT_FALSE(p.canPlay);
    EXPECT_FALSE(p.playButton->activeSelf());
    EXPECT_FALSE(p.closeButton->activeSelf());
    for (std::size_t i = 0; i < p._gridGos.size(); ++i)
        EXPECT_EQ(p._gridGos[i]->transform().GetChild(0)->gameObject().activeSelf(), i >= 8) << i;
    EXPECT_TRUE(p._lineHeadGo->activeSelf());
    EXPECT_EQ(At(p._lineHeadGo), At(p._moveLineHeadGos[7]));
    // Play and close come back once the marker has arrived, within 1.55 s.
    Seconds(1.55f);
    EXPECT_TRUE(p.canPlay);
    EXPECT_TRUE(p.closeButton->activeSelf());
    EXPECT_EQ(At(p._headGo), At(p._moveGos[8]));
    p.CloseButtonClick();
    Seconds(1);
    // A second opening without a win: the marker stands on the step and nothing runs.
    auto& again = Open<ActivityEnergyTotalWin>(ActivityPopups::kEnergyTotalWin);
    // BefLv now equals CurLv, so both buttons are there at once and the marker gets its resting
    // sorting order, 457, in place of the 454 used for the move.
    EXPECT_TRUE(again.canPlay);
    EXPECT_TRUE(again.playButton->activeSelf());
    EXPECT_EQ(At(again._headGo), At(again._moveGos[8]));
    EXPECT_EQ(again._headGo->GetComponent<engine::Canvas>()->sortingOrder, 457);
}

TEST_F(EnergyTrack, TotalWinsPrizeStepTakesItsHeartAndTheClaimFinishesTheTrack) {
    M_GameData::SetActivityEnergyIndex(2);
    M_GameData::SetActivityEnergyTotalWinBefLv(19);
    M_GameData::SetActivityEnergyTotalWinCurLv(20);
    M_GameData::SetActivityEnergyTakePrize(true);
    auto& p = Open<ActivityEnergyTotalWin>(ActivityPopups::kEnergyTotalWin);
    EXPECT_TRUE(p._rewardGos[2]->transform().GetChild(0)->gameObject().activeSelf())
        << "drawn for 19";
    Seconds(1.55f);
    // Once the marker has reached step 20, the prize's heart is lifted out of its place onto the
    // pop-up's root. Its order 459 draws it above the marker, which uses 454 or 457.
    GameObject* heart = p.moveHeartGos[2].get();
    EXPECT_EQ(heart->transform().parent(), &p.RootObject().transform());
    EXPECT_EQ(heart->GetComponent<engine::Canvas>()->sortingOrder, 459);
    EXPECT_FALSE(p._rewardGos[2]->transform().GetChild(0)->gameObject().activeSelf());
    // The heart's flight follows the marker's move, and Play stays blocked until both are done.
    Seconds(0.55f);
    EXPECT_FALSE(heart->activeSelf());
    EXPECT_TRUE(p.canPlay);
    // The pack's claim reaches the pop-up through the hub.
    p.CallBack();
    EXPECT_FALSE(M_GameData::GetActivityEnergyTakePrize());
    EXPECT_EQ(PlatformSeen::Design("Activity:TotalWin:RewardLevel2"), 1);
    EXPECT_EQ(PlatformSeen::Design("Activity:TotalWin:Complete"), 1);
    EXPECT_TRUE(M_GameData::GetActivityEnergyTotalWinComplete());
    EXPECT_TRUE(M_GameData::IsActivityHaveFinished(ActivityName::TotalWin));
    EXPECT_TRUE(p.isEnd);
}

TEST_F(EnergyTrack, TotalWinsStepButtonsWrapAtTwenty) {
    M_GameData::SetActivityEnergyIndex(2);
    M_GameData::SetActivityEnergyTotalWinBefLv(20);
    M_GameData::SetActivityEnergyTotalWinCurLv(20);
    auto& p = Open<ActivityEnergyTotalWin>(ActivityPopups::kEnergyTotalWin);
    // There are 21 positions, 0 to 20, and both wraps write the two saved values alike. No frames
    // are needed between clicks, since the values are saved at the click.
    p.MoveClick();
    EXPECT_EQ(M_GameData::GetActivityEnergyTotalWinCurLv(), 0);
    EXPECT_EQ(M_GameData::GetActivityEnergyTotalWinBefLv(), 0);
    p.BackClick();
    EXPECT_EQ(M_GameData::GetActivityEnergyTotalWinCurLv(), 20);
    EXPECT_EQ(M_GameData::GetActivityEnergyTotalWinBefLv(), 20);
    p.BackClick();
    p.MoveClick();
    // A plain step forward from 19 leaves BefLv one behind CurLv, just as a win does, whereas the
    // wraps above leave them equal.
    EXPECT_EQ(M_GameData::GetActivityEnergyTotalWinBefLv(), 19);
    EXPECT_EQ(M_GameData::GetActivityEnergyTotalWinCurLv(), 20);
}

TEST_F(EnergyTrack, TotalWinsLivesArea) {
    // Fractions are cut and nothing is padded with zeros: 247.5 s is 4 minutes and 7.5 s, hence
    // "4:7".
    EXPECT_EQ(ActivityEnergyTotalWin::MinutesSeconds(247.5f), "4:7");
    EXPECT_EQ(ActivityEnergyTotalWin::MinutesSeconds(60), "1:0");
    EXPECT_EQ(ActivityEnergyTotalWin::MinutesSeconds(5), "0:5");
    M_GameData::SetActivityEnergyIndex(2);

    // Unlimited lives for 2 h 30 s: the unlimited time shows, redrawn at the full minute.
    M_GameData::SetUnlimitedLivesTimeStamp(7230, ResourceItemType::IAP);
    auto& p = Open<ActivityEnergyTotalWin>(ActivityPopups::kEnergyTotalWin);
    Frames(1);
    EXPECT_EQ(p.TimeUnit, 1);
    EXPECT_TRUE(p.LifeUnlimitedImage->activeSelf());
    EXPECT_FALSE(p.m_heart->gameObject().activeSelf());
    const std::string first = p.m_Timer->text;
    EXPECT_EQ(first, M_GameData::GetLifeUnlimitedTime().value_or("?"));
    // The jump moves the clock but not the frames. The text still stands after 29 s of frames, so
    // the redraw waits for the 30 s that 7230 has beyond two full hours.
    engine::Clock::Advance(40);
    Seconds(29);
    EXPECT_EQ(p.m_Timer->text, first) << "not redrawn before the minute";
    Seconds(2);
    EXPECT_NE(p.m_Timer->text, first);
    // By now 40 s of jump and about 31 s of frames are gone: 7230 - 71 = 7159 s, or 1 h 59 min 19
    // s. Only hours and minutes are compared, so a frame more or less doesn't matter.
    EXPECT_EQ(p.m_Timer->text.rfind("01:59:", 0), 0u) << p.m_Timer->text;
    p.CloseButtonClick();
    Seconds(1);

    // Below one hour: minutes and seconds every frame.
    TearDown();
    // The new start drops the long unlimited time set above; p belongs to the earlier engine state
    // and isn't used from here on.
    SetUp();
    M_GameData::SetActivityEnergyIndex(2);
    // Two frames take the 248 s just below that number, and the cut fraction leaves 247 s, shown
    // as "4:7". One more second gives "4:6".
    M_GameData::SetUnlimitedLivesTimeStamp(248, ResourceItemType::IAP);
    auto& q = Open<ActivityEnergyTotalWin>(ActivityPopups::kEnergyTotalWin);
    Frames(2);
    EXPECT_EQ(q.TimeUnit, 0);
    EXPECT_EQ(q.m_Timer->text, "4:7");
    Seconds(1);
    EXPECT_EQ(q.m_Timer->text, "4:6");
    q.CloseButtonClick();
    Seconds(1);

    // Full hearts: the Full text, and the timer stops.
    TearDown();
    SetUp();
    M_GameData::setHeart(M_GameData::GetHeartUpperLimitCount());
    M_GameData::SetActivityEnergyIndex(2);
    auto& r = Open<ActivityEnergyTotalWin>(ActivityPopups::kEnergyTotalWin);
    Frames(3);
    EXPECT_FALSE(r.isTimerStart);
    EXPECT_EQ(r.m_Timer->text, LanguageManager::GetGameText(LanguageText::Full));
    EXPECT_FALSE(r.AddHeart_Image->activeSelf());
    EXPECT_EQ(r.m_heart->text, std::to_string(M_GameData::GetHeartUpperLimitCount()));
    // With the timer stopped, later frames must not write a time over the Full text.
    Seconds(2);
    EXPECT_EQ(r.m_Timer->text, LanguageManager::GetGameText(LanguageText::Full));
}

} // namespace
