// The pop-ups of the replay challenge, the Joker day and the LilySale: the slots and their
// fill animation, the prize's claim, the chests' states and claims, and the texts shown.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "activities/ActivityChallengeUnFullLevel.h"
#include "activities/ActivityJoker.h"
#include "activities/ActivityLilySale.h"
#include "activities/ActivityPopups.h"
#include "activities/Activity_Config.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/text/LanguageManager.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "support/PlatformSeen.h"
#include "ui/RewardClaimPopup.h"

namespace {

using engine::GameObject;

// Opens the pop-ups of three day events straight from their templates and checks what they show,
// save and report. SetUp builds a small world of in-memory prefs, a fixed clock, short level
// tables and one config group. Each test then writes the saved state it needs, calls Open, and
// reads the pop-up's public fields and M_GameData. Saved state must be in place before Open,
// because initialising a pop-up already reads and changes it. Animations and countdowns move on
// only when a test runs frames through Frames or Seconds. TearDown puts the shared singletons
// back.
class DayEventPopup : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::Debug::SetEnabled(false);
        engine::Prefs::OpenInMemory();
        M_GameData::ResetRuntimeValues();
        // Must come before the day number is taken below, which is read from this clock. Noon
        // leaves room on both sides of midnight, so the countdown tests set their own time close
        // to the end of a day.
        engine::Clock::Set(engine::Clock::FromDate(2026, 3, 10, 12, 0, 0));
        if (!saved_) saved_ = Vals::Inst(); // before the first case, if SetUp() runs again
        // The map sizes and the total belong together: 4 x 50 = 200. The highest chest level the
        // Joker tests expect, 128, lies inside that range.
        Vals::Inst()._LevelCountPerMap = {50, 50, 50, 50};
        Vals::Inst()._totalLevelCount = 200;
        Vals::Inst()._GoldChestStartLevel = 1;
        ActivityPopups::RegisterChallengeUnFull();
        ActivityPopups::RegisterJoker();
        ActivityPopups::RegisterLilySale();
        // Every day event unlocked from level 1 and lasting two days.
        ActivityGroup group;
        group.groupType = ActivityGroupType::Other;
        // The events share one group but each has its own container, all with the same single step
        // of 500 gold. Tests can therefore open any of the three without further configuration.
        for (ActivityName n :
             {ActivityName::Joker, ActivityName::LilySale, ActivityName::ChallengeUnFullLevel}) {
            ActivityInfoContainer c;
            c.activityInfo.name = n;
            c.activityInfo.unlockLevel = 1;
            c.activityInfo.duration = 48;
            c.activityInfo.rewardGroups.push_back({1, 0, {{ActivityRewardType::Gold, 500}}});
            group.activityInfos.push_back(c);
        }
        Activity_Config::Inst().SetGroups({group});
        engine::Prefs::SetInt(M_Functions::LastLevel, 40);
        // Starts all three events today. The challenge and LilySale take their start day from raw
        // pref keys, the Joker through its own setter.
        const int today = M_GameData::DayNumber(M_Functions::GetTimeStampToInt64());
        engine::Prefs::SetInt("ChallengeUnFullLevelActivityDay", today);
        engine::Prefs::SetInt("LilySaleActivityDay", today);
        M_GameData::GoldChestTimerInDay(today);
    }
    void TearDown() override {
        // The config and Vals are reached through Inst() and outlive a test, so both are put back
        // here to keep these events and level tables out of later tests.
        Activity_Config::Inst().SetGroups({});
        M_GameData::ResetRuntimeValues();
        // saved_ keeps its value after the restore, so running TearDown twice writes the same
        // original values again.
        if (saved_) Vals::Inst() = *saved_;
        engine::Engine::Reset();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine::Engine::Tick(1.0f / 60.0f);
    }
    // Rounds to the nearest whole frame at 60 per second: 0.65 gives 39 frames and 1.05 gives 63.
    // Without the added half, a product just under a whole number would lose a frame.
    static void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
    // Initialises the pop-up by hand and runs no frame, so checks made right after Open see the
    // state at the very start of any animation.
    template <class T> static T& Open(const char* path) {
        GameObject& go = engine::Instantiate(*engine::Resources::FindTemplate(path));
        T* p = go.GetComponent<T>();
        EXPECT_NE(p, nullptr);
        p->InitPopupBase();
        return *p;
    }
    // Fills the three saved slots, where level 0 means empty, and keeps the count in step with
    // them: Slots(7, 12, 0) saves a count of 2. Saved slots are numbered from 1, while the
    // pop-up's arrays start at 0, so slot 2 is index 1 there.
    static void Slots(int a, int b, int c) {
        const int levels[3] = {a, b, c};
        int count = 0;
        for (int s = 0; s < 3; ++s) {
            M_GameData::SetChallengeUnFullLevel(s + 1, levels[s]);
            count += levels[s] != 0 ? 1 : 0;
        }
        M_GameData::SetHasChallengeUnFullCount(count);
    }
    // Counts the claim pop-ups that exist now. One from an earlier opening may still be there, so
    // tests compare the count before and after an opening instead of expecting a fixed number.
    static int Claims() {
        int n = 0;
        for (auto* c : GameObject::FindObjectsOfType<RewardClaimPopup>())
            n += c ? 1 : 0;
        return n;
    }

    std::optional<Vals> saved_;
};

// ---- the replay challenge --------------------------------------------------------------------

TEST_F(DayEventPopup, TheSlotCountedSinceTheLastOpeningAnimatesOnce) {
    Slots(7, 12, 0);
    // Names the level counted last. It matches slot 2, so opening picks index 1 to animate and
    // resets this value to 0, which is why the second opening below finds nothing to animate and
    // reports -1.
    M_GameData::SetCurrentChallengeLevel(12);
    auto& p = Open<ActivityChallengeUnFullLevel>(ActivityPopups::kChallengeUnFull);
    EXPECT_EQ(p.animatedSlot, 1);
    EXPECT_EQ(M_GameData::GetCurrentChallengeLevel(), 0);
    EXPECT_EQ(p.m_Progress->text, "2/3");
    // The bar's full width is 850, so two of three slots give about 566.67.
    EXPECT_NEAR(p.m_ProgressBar->sizeDelta.x, 2.0f / 3.0f * 850.0f, 0.01f);
    EXPECT_EQ(p.m_PlayBtnTxt->text, LanguageManager::GetGameText(LanguageText::activity_btt_play));
    // Slot 1 shows at once; slot 3 is empty.
    EXPECT_TRUE(p.m_FinishedObjs[0]->activeSelf());
    EXPECT_EQ(p.m_Levels[0]->text, "7");
    EXPECT_TRUE(p.m_GouObjs[0]->activeSelf());
    EXPECT_TRUE(p.m_NoTargetObjs[2]->activeSelf());
    EXPECT_FALSE(p.m_FinishedObjs[2]->activeSelf());
    EXPECT_EQ(p.m_Levels[2]->text, "");
    // Slot 2 grows in, then its number, check and stars.
    EXPECT_NEAR(p.m_FinishedObjs[1]->transform().localScale.x, 0.0f, 1e-4f);
    EXPECT_FALSE(p.m_GouObjs[1]->activeSelf());
    // The checks follow the animation's order: the number is set by 0.65 s, full size and the
    // check mark by 1 s, and the three stars by 2.5 s. Changing one of these waits shifts all the
    // later checks.
    Seconds(0.65f);
    EXPECT_EQ(p.m_Levels[1]->text, "12");
    Seconds(0.35f);
    EXPECT_NEAR(p.m_FinishedObjs[1]->transform().localScale.x, 1.0f, 1e-3f);
    EXPECT_TRUE(p.m_GouObjs[1]->activeSelf());
    Seconds(1.5f);
    ASSERT_TRUE(p.m_ChallengeLevelStar[1]->activeSelf());
    for (const char* star : {"star", "star2", "star3"})
        EXPECT_NEAR(p.m_ChallengeLevelStar[1]->transform().Find(star)->localScale.x, 1.0f, 1e-3f)
            << star;
    p.CloseButtonClick();
    Seconds(1);

    auto& again = Open<ActivityChallengeUnFullLevel>(ActivityPopups::kChallengeUnFull);
    EXPECT_EQ(again.animatedSlot, -1);
    EXPECT_NEAR(again.m_FinishedObjs[1]->transform().localScale.x, 1.0f, 1e-4f);
    EXPECT_EQ(again.m_Levels[1]->text, "12");
}

TEST_F(DayEventPopup, ANewEventClearsTheLastEventsSlots) {
    Slots(0, 0, 0);
    // Written directly, so the count stays 0 while slot 2 holds a level. A count of 0 marks the
    // event as new, and opening then clears the leftover slot.
    M_GameData::SetChallengeUnFullLevel(2, 33); // left over from an earlier event
    auto& p = Open<ActivityChallengeUnFullLevel>(ActivityPopups::kChallengeUnFull);
    EXPECT_EQ(M_GameData::GetChallengeUnFullLevel(2), 0);
    EXPECT_TRUE(p.m_NoTargetObjs[1]->activeSelf());
    EXPECT_EQ(p.m_Progress->text, "0/3");
    // Fewer than three: the main button goes back to the map.
    p.PlayButtonClick();
    EXPECT_TRUE(p.isEnd);
}

TEST_F(DayEventPopup, TheClaimPaysOnceAndStampsTheMonthOnce) {
    Slots(3, 5, 9);
    auto& p = Open<ActivityChallengeUnFullLevel>(ActivityPopups::kChallengeUnFull);
    EXPECT_EQ(p.m_PlayBtnTxt->text, LanguageManager::GetGameText(LanguageText::GetBonus));
    // Runs the claim's completion directly, without going through the prize pop-up. It sets the
    // paid flag, which the second opening below relies on.
    p.CallBack();
    EXPECT_EQ(M_GameData::GetIsGetChallengePrize(), 1);
    EXPECT_EQ(M_GameData::MonthlyActivityCalendarStamp(), 1);
    EXPECT_EQ(PlatformSeen::Design("Activity:ChallengeUnFullLevel:Complete"), 1);
    EXPECT_TRUE(p.isEnd);
    Seconds(1);
    // Paid: the buttons do nothing; a second claim in the month adds no stamp.
    auto& again = Open<ActivityChallengeUnFullLevel>(ActivityPopups::kChallengeUnFull);
    again.PlayButtonClick();
    again.ClickPrize();
    EXPECT_FALSE(again.isWaitingPrize);
    EXPECT_FALSE(again.isEnd);
    again.CallBack();
    EXPECT_EQ(M_GameData::MonthlyActivityCalendarStamp(), 1);
}

TEST_F(DayEventPopup, TheChallengeClosesWhenItsTimeRunsOut) {
    Slots(3, 0, 0);
    // Two seconds before the end: a 48-hour run started on 10 March covers that day and the next,
    // whatever the hour it began.
    engine::Clock::Set(engine::Clock::FromDate(2026, 3, 11, 23, 59, 58));
    auto& p = Open<ActivityChallengeUnFullLevel>(ActivityPopups::kChallengeUnFull);
    EXPECT_EQ(p.m_Timer->text, "00:02");
    engine::Clock::Advance(2);
    // Just over one second of frames, so that a countdown tick falls inside the wait and sees the
    // advanced clock.
    Seconds(1.05f);
    EXPECT_TRUE(p.isEnd);
}

// ---- the Joker --------------------------------------------------------------------------------

TEST_F(DayEventPopup, JokerChestStatesReadAndSaveAsDigits) {
    // One decimal digit per chest, with chest 1 in the units, chest 2 in the tens and chest 3 in
    // the hundreds. So 21 reads as {1, 2, 0}, and -1 reads as no chest touched.
    const std::pair<int, std::array<int, 3>> table[] = {
        {-1, {0, 0, 0}}, {0, {0, 0, 0}}, {21, {1, 2, 0}}, {222, {2, 2, 2}}, {102, {2, 0, 1}}};
    for (const auto& [saved, states] : table) {
        M_GameData::goldChestTakeState(saved);
        EXPECT_EQ(ActivityJoker::GetGoldChestTakeState(), states) << saved;
    }
    // The reverse direction: 2 + 1 x 10 + 0 x 100 = 12.
    ActivityJoker::SaveChestTakeState({2, 1, 0});
    EXPECT_EQ(M_GameData::goldChestTakeState(), 12);
}

TEST_F(DayEventPopup, JokerChestLevels) {
    // Base 121 at level 120, no level icon or chapter start met: 121, 125, 128.
    engine::Prefs::SetInt(M_Functions::LastLevel, 120);
    // The chests stand 0, 4 and 7 levels after the base here; below level 100 the third offset is
    // 8 before any shift.
    M_GameData::goldChestStartLevel(121);
    EXPECT_EQ(M_GameData::GoldChestLevels(), (std::array<int, 3>{121, 125, 128}));
    auto& p = Open<ActivityJoker>(ActivityPopups::kJoker);
    EXPECT_EQ(p.targetLevelTextArray[0]->text, "Level:121");
    EXPECT_EQ(p.targetLevelTextArray[2]->text, "Level:128");
    // Below level 100 the third chest stands at base + 8 (moved past an item's level).
    engine::Prefs::SetInt(M_Functions::LastLevel, 80);
    M_GameData::goldChestStartLevel(81);
    EXPECT_EQ(M_GameData::GoldChestLevels()[2], M_GameData::GetChestLevel(89));
}

// 21: chest 1 reached, chest 2 received. An opening before chest 3 shows chest 1's claim and
// saves 22; with two chests newly reached each opening shows one claim.
TEST_F(DayEventPopup, JokerShowsOneClaimPerOpening) {
    // Level 36 has passed the first two chests but not the third, so chest 3 must keep its icon
    // and stay unreceived.
    engine::Prefs::SetInt(M_Functions::LastLevel, 36); // chests at 30, 34 and 38
    M_GameData::goldChestStartLevel(30);
    M_GameData::goldChestTakeState(21);
    int before = Claims();
    auto& p = Open<ActivityJoker>(ActivityPopups::kJoker);
    EXPECT_EQ(M_GameData::goldChestTakeState(), 22);
    EXPECT_EQ(Claims() - before, 1);
    EXPECT_FALSE(p.iconObjArray[0]->activeSelf());
    EXPECT_TRUE(p.receivedObjArray[1]->activeSelf());
    EXPECT_TRUE(p.iconObjArray[2]->activeSelf());
    EXPECT_FALSE(p.receivedObjArray[2]->activeSelf());
    EXPECT_FALSE(p.mEndActive);
    p.CloseButtonClick();
    Seconds(1);

    // Chests 1 and 2 both reached since the last opening.
    M_GameData::goldChestTakeState(0);
    // Both chests go from 0 to reached at this opening, but only chest 1 is claimed, which saves
    // 12: chest 1 received, chest 2 waiting. The third opening claims chest 2 and saves 22.
    before = Claims();
    auto& q = Open<ActivityJoker>(ActivityPopups::kJoker);
    EXPECT_EQ(M_GameData::goldChestTakeState(), 12);
    EXPECT_EQ(Claims() - before, 1);
    EXPECT_TRUE(q.iconObjArray[0]->activeSelf()) << "reached at this opening: still its chest";
    q.CloseButtonClick();
    Seconds(1);
    before = Claims();
    Open<ActivityJoker>(ActivityPopups::kJoker).CloseButtonClick();
    EXPECT_EQ(Claims() - before, 1);
    EXPECT_EQ(M_GameData::goldChestTakeState(), 22);
}

TEST_F(DayEventPopup, JokerCompletesOnceAMonthButReportsEveryOpening) {
    M_GameData::goldChestStartLevel(30);
    // Chests 1 and 2 are received and chest 3 is reached, so this opening makes the last claim and
    // turns 122 into 222. The second opening starts from 222: it shows no claim and adds no stamp,
    // yet still sends the completion.
    M_GameData::goldChestTakeState(122);
    engine::Prefs::SetInt(M_Functions::LastLevel, 45);
    auto& p = Open<ActivityJoker>(ActivityPopups::kJoker);
    EXPECT_EQ(M_GameData::goldChestTakeState(), 222);
    EXPECT_TRUE(p.mEndActive);
    EXPECT_EQ(M_GameData::MonthlyActivityCalendarStamp(), 1);
    EXPECT_EQ(PlatformSeen::Design("Activity:Joker:Complete"), 1);
    p.CloseButtonClick();
    Seconds(1);
    const int before = Claims();
    auto& q = Open<ActivityJoker>(ActivityPopups::kJoker);
    EXPECT_FALSE(q.mEndActive);
    EXPECT_EQ(Claims() - before, 0);
    EXPECT_EQ(M_GameData::MonthlyActivityCalendarStamp(), 1);
    EXPECT_EQ(PlatformSeen::Design("Activity:Joker:Complete"), 2);
}

TEST_F(DayEventPopup, JokerCountdownClosesFromItsSecondTick) {
    // A base of 60 lies above the level of 40 from SetUp, so no chest is reached and no claim gets
    // in the way of the countdown.
    M_GameData::goldChestStartLevel(60);
    engine::Clock::Set(engine::Clock::FromDate(2026, 3, 10, 23, 59, 58));
    auto& p = Open<ActivityJoker>(ActivityPopups::kJoker);
    // Two seconds before midnight the Joker already shows one second, where the challenge shows
    // two at the same distance from its end. The Joker also ends with its day, despite the 48
    // hours in the config.
    EXPECT_EQ(p.countDownTimer->text, "00:01");
    EXPECT_FALSE(p.isEnd);
    engine::Clock::Advance(2); // the next day: the Joker has no time left
    Seconds(1.05f);
    EXPECT_TRUE(p.isEnd);
}

// ---- LilySale ---------------------------------------------------------------------------------

TEST_F(DayEventPopup, LilySaleShowsThePurchasesLeft) {
    for (int left : {3, 0}) {
        SCOPED_TRACE(left);
        // Gives each case fresh prefs. The framework has already called SetUp once and will call
        // TearDown once more after the loop, so both must stand being repeated.
        SetUp();
        engine::Prefs::SetInt("LilySaleCanBuyCount", left);
        auto& p = Open<ActivityLilySale>(ActivityPopups::kLilySale);
        EXPECT_EQ(p.chanceTimesTxt->text, std::to_string(left) + "/3");
        EXPECT_EQ(p.TitleText->text, LanguageManager::GetGameText(LanguageText::Month_LilySale));
        EXPECT_FALSE(p.lilyTimer->text.empty());
        // The main button closes the pop-up in both cases, even with no purchases left.
        p.PlayButtonClick();
        EXPECT_TRUE(p.isEnd);
        TearDown();
    }
}

} // namespace
