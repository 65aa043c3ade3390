// The daily activity draw: what counts as running, which candidates are preferred, the end of
// the energy tracks near the game's last levels, the day events' time rule, and when a day
// counts as drawn.
#include "map/activity_fixture.h"

namespace {

using activity_test::ActivityMap;
using activity_test::Info;

class Draw : public ActivityMap {};

bool SoloRuns() {
    return M_GameData::GetActivityIndex() >= 0 && !M_GameData::GetActivityIsEnd();
}

TEST_F(Draw, BelowEveryUnlockLevelTheDayStaysUndrawnAndEachCallTriesAgain) {
    config.solo[0].unlockLevel = 10;
    config.delicious.unlockLevel = 10;
    MapsManager& m = OpenMap(3);
    EXPECT_EQ(M_GameData::GetRefreshActivityDay(), -1) << "nothing unlocked, nothing runs";
    m.RefreshAllActivityNew();
    EXPECT_EQ(M_GameData::GetRefreshActivityDay(), -1);
    // Later that day the player reaches level 10: the same day's next call draws.
    engine::Prefs::SetInt(M_Functions::LastLevel, 10);
    m.RefreshAllActivityNew();
    EXPECT_EQ(M_GameData::GetRefreshActivityDay(), Today());
    EXPECT_TRUE(SoloRuns() || M_GameData::GetDeliciousCandyTimeLeftInSeconds() > 0);
}

TEST_F(Draw, TwoRunningWithACountOfTwoMarkTheDayAndStartNothing) {
    config.count = {2};
    config.solo[0].unlockLevel = 1;
    config.eggs.unlockLevel = 1;
    config.delicious.unlockLevel = 1;
    config.Apply();
    // A solo run and a LuckyEggs event, both started today.
    M_GameData::SetActivityIndex(0);
    M_GameData::SetActivityIsEnd(0);
    M_GameData::SetActivityLevel(1);
    M_GameData::SetActivityEndTimeStamp(M_Functions::GetTimeStampToInt64() + 3600);
    M_GameData::RefreshLuckyEggs(Today());
    OpenMap(12);
    EXPECT_EQ(M_GameData::GetRefreshActivityDay(), Today());
    EXPECT_EQ(engine::Prefs::GetInt("DeliciousCandyActiveDay", 0), 0) << "nothing more starts";
    EXPECT_TRUE(Hub().activityButton->activeSelf());
    EXPECT_TRUE(Hub().activityLuckyEggsButton->activeSelf());
}

TEST_F(Draw, ASolePreferredCandidateBringsEveryOtherOneInAndOneSoloAtMost) {
    // Pearl is the only candidate still to finish this month. With weights 0 for Ice and
    // Pearl, the two picks can only be RichMan and DeliciousCandy, and only when every other
    // candidate joined Pearl; Ice and Pearl leave with the solo pick.
    config.count = {2};
    for (ActivityInfo& s : config.solo)
        s.unlockLevel = 1;
    config.solo[0].power = 0;
    config.solo[1].power = 0;
    config.delicious.unlockLevel = 1;
    config.delicious.bShowInMonth = false;
    config.Apply();
    M_GameData::SetActivityFinished(ActivityName::Ice);
    M_GameData::SetActivityFinished(ActivityName::RichMan);
    OpenMap(12);
    EXPECT_EQ(M_GameData::GetActivityIndex(), 2) << "RichMan";
    EXPECT_EQ(engine::Prefs::GetInt("DeliciousCandyActiveDay", 0), Today());
}

TEST_F(Draw, TheEnergyTracksGiveWayNearTheLastLevels) {
    // 120 levels: 25 before the end only OneWin, and only once TotalWin is unlocked;
    // 20 before the end none.
    struct Case {
        int level;
        int totalWinUnlock;
        int index; // energy index started, -1 none
    } cases[] = {{95, 1, 1}, {95, 200, -1}, {100, 1, -1}, {50, 1, 1}};
    for (const Case& c : cases) {
        SetUp();
        Vals::Inst().haveActivity = false;
        config.energy[1].unlockLevel = 1;
        config.energy[2].unlockLevel = c.totalWinUnlock;
        config.energy[1].power = 10;
        config.energy[2].power = 0; // at level 50 both join; the pick is OneWin
        OpenMap(c.level);
        EXPECT_EQ(M_GameData::GetActivityEnergyIndex(), c.index) << c.level;
        EXPECT_EQ(M_GameData::GetRefreshActivityDay() == Today(), c.index >= 0)
            << c.level << ": a day with nothing to start stays undrawn";
        TearDown();
    }
}

TEST_F(Draw, ADayEventOfThreeDaysRunsTwoAndComesBackOnTheFourth) {
    config.delicious = Info(ActivityName::DeliciousCandy, 1, 72);
    const int d = 20000;
    SetDay(d);
    MapsManager& m = OpenMap(12);
    ASSERT_EQ(engine::Prefs::GetInt("DeliciousCandyActiveDay", 0), d);
    EXPECT_TRUE(Hub().activityDeliciousCandyButton->activeSelf())
        << "a started event shows its button";
    SetDay(d + 1);
    EXPECT_GT(M_GameData::GetDeliciousCandyTimeLeftInSeconds(), 0);
    SetDay(d + 2);
    EXPECT_LE(M_GameData::GetDeliciousCandyTimeLeftInSeconds(), 0) << "one more day at most";
    SetDay(d + 3);
    m.RefreshAllActivityNew();
    EXPECT_FALSE(Hub().activityDeliciousCandyButton->activeSelf());
    EXPECT_EQ(engine::Prefs::GetInt("DeliciousCandyActiveDay", 0), d) << "not due on day D + 3";
    SetDay(d + 4);
    m.RefreshAllActivityNew();
    EXPECT_EQ(engine::Prefs::GetInt("DeliciousCandyActiveDay", 0), d + 4);
}

TEST_F(Draw, TheSaleAloneStartsNothingAndLeavesTheDayUndrawn) {
    config.other[1].unlockLevel = 1;
    OpenMap(12);
    EXPECT_EQ(engine::Prefs::GetInt("LilySaleActivityDay", 0), 0);
    EXPECT_EQ(M_GameData::GetRefreshActivityDay(), -1);
}

TEST_F(Draw, ADrawnJokerStartsOnlyAtTheChainsLastStep) {
    Vals::Inst()._GoldChestStartLevel = 5;
    config.other[0].unlockLevel = 5;
    config.Apply();
    // The pop-up chain would reach its end within the map's start: draw by hand instead.
    M_GameData::SetRefreshActivityDay(Today());
    MapsManager& m = OpenMap(12);
    SetDay(Today() + 1);
    const int day = Today();
    m.RefreshAllActivityNew();
    ASSERT_TRUE(m.m_bShowJokerActivity);
    EXPECT_NE(M_GameData::GoldChestTimerInDay(), day) << "not started yet";
    m.OnMonthlyActivityCalendarShowEnd(false);
    EXPECT_FALSE(m.m_bShowJokerActivity);
    EXPECT_EQ(M_GameData::GoldChestTimerInDay(), day);
    EXPECT_TRUE(Hub().activityJokerButton->activeSelf());
}

} // namespace

namespace {

TEST_F(Draw, BackFromASoloLevelTheRunGoesOnOrIsPutBack) {
    const struct {
        bool fromLevel, won, heart, ended, prize;
        int level;
        bool runs, popup, fail;
        int levelAfter;
    } cases[] = {
        {true, false, false, false, false, 5, true, true, false, 5},
        {true, false, true, false, false, 5, true, true, true, 1}, // a heart spent: back to 1
        {true, false, false, true, false, 5, false, false, false, 5},
        {true, true, false, true, false, 6, false, false, false, 6},
        {true, true, false, true, true, 6, true, true, false, 6},         // a prize still to take
        {false, false, false, false, false, 11, false, false, false, 11}, // past its last level
    };
    for (const auto& c : cases) {
        SetUp();
        MapsManager& m = OpenMap(12);
        M_GameData::SetActivityIndex(0);
        M_GameData::SetActivityIsEnd(0);
        M_GameData::SetActivityLevel(c.level);
        M_GameData::SetIsInActivity(c.fromLevel);
        M_GameData::SetActivityWin(c.won);
        M_GameData::SetActivityIsUseHeart(c.heart);
        M_GameData::SetActivityTakePrize(c.prize);
        M_GameData::SetActivityEndTimeStamp(M_Functions::GetTimeStampToInt64() +
                                            (c.ended ? -1 : 3600));
        m.isNeedOpenActivityPopup = false;
        Hub().activityIsFail = false;
        const int row = static_cast<int>(&c - cases);
        EXPECT_EQ(m.UpdateActivity(), c.runs) << row;
        EXPECT_EQ(m.isNeedOpenActivityPopup, c.popup) << row;
        EXPECT_EQ(Hub().activityIsFail, c.fail) << row;
        EXPECT_EQ(M_GameData::GetActivityLevel(), c.levelAfter) << row;
        EXPECT_FALSE(M_GameData::GetIsInActivity()) << row;
        if (c.fail) {
            EXPECT_EQ(m.lastActivityLevel, c.level) << row;
        }
        if (c.runs && !c.ended) { // (an ended run's countdown closes its button at once)
            EXPECT_TRUE(Hub().activityButton->activeSelf()) << row;
        }
        TearDown();
    }
}

} // namespace
