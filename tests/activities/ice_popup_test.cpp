// The Ice pop-up over the map: the plain opening and its Play, a won step, the step before the
// gift, a pending payment (also past the run's end), the reset after a loss, and the run's end.
#include "tests/activities/solo_fixture.h"

#include "activities/ActivityIce.h"

namespace {

// Every case sets the saved ladder step and flags first, because the pop-up picks its opening from
// them: plain, won step, payment or reset after a loss. It then checks the picture at once and
// again after the animation. Steps are numbered from 1 to 10.
class IceLadder : public SoloTest {
protected:
    void SetUp() override {
        // The shared fixture has to be ready before a run of Ice can be started on it.
        SoloTest::SetUp();
        StartRun(ActivityName::Ice);
    }
    // Steps count from 1 but `level` from 0, so step 3 is level[2].
    static engine::Transform& StepOf(ActivityIce& p, int k) {
        return p.level[static_cast<std::size_t>(k - 1)]->transform();
    }
    static const engine::SpriteRef& SpriteOf(ActivityIce& p, int k) {
        return p.level[static_cast<std::size_t>(k - 1)]->sprite;
    }
};

TEST_F(IceLadder, PlainOpeningPutsTheMarkerOnTheStepAndADoubleTapStartsOneLevel) {
    M_GameData::SetActivityLevel(3);
    ActivityIce& p = Open<ActivityIce>();
    ASSERT_EQ(p.level.size(), 10u) << "one step per level of the run";
    // The sprite tells a step's state: 2 for steps passed, 1 for the current one, 0 for those
    // ahead. At step 3, steps 1 and 2 are passed and step 4 is ahead.
    EXPECT_EQ(SpriteOf(p, 1), p.levelSprite[2]);
    EXPECT_EQ(SpriteOf(p, 2), p.levelSprite[2]);
    EXPECT_EQ(SpriteOf(p, 3), p.levelSprite[1]);
    EXPECT_EQ(SpriteOf(p, 4), p.levelSprite[0]);
    EXPECT_LT(Distance(*p.step, StepOf(p, 3)), 0.01f);
    EXPECT_TRUE(Shown(p.playButton));
    Seconds(1.0f);
    EXPECT_TRUE(engine::Tweens::IsTweening(StepOf(p, 5))) << "every step pulses";
    p.playButtonClick();
    // The first tap sets isEnd and starts the level; the second arrives before the pop-up has gone
    // and must not start another.
    p.playButtonClick();
    EXPECT_TRUE(p.isEnd);
    EXPECT_TRUE(M_GameData::GetIsInActivity());
    EXPECT_EQ(LevelsStarted(), 1) << "one level starts";
    EXPECT_EQ(M_GameData::getMapLevel(false), 110000 + 3) << "Ice, group 0, step 3";
}

TEST_F(IceLadder, AWonStepOpensTheNextStepBeforePlayShows) {
    // The saved step is already the next one, 4, while the win flag asks the pop-up to show the
    // way there from step 3.
    M_GameData::SetActivityLevel(4);
    M_GameData::SetActivityWin(true);
    ActivityIce& p = Open<ActivityIce>();
    EXPECT_FALSE(M_GameData::GetActivityWin()) << "shown once";
    EXPECT_FALSE(Shown(p.playButton));
    EXPECT_LT(Distance(*p.step, StepOf(p, 3)), 0.01f) << "the marker starts on the won step";
    // Called directly although the button is hidden, so it is the handler itself that must refuse
    // while the step opens.
    p.playButtonClick();
    EXPECT_EQ(LevelsStarted(), 0) << "no Play while the step opens";
    Seconds(2.5f);
    EXPECT_TRUE(p.canPlay);
    EXPECT_TRUE(Shown(p.playButton));
    EXPECT_LT(Distance(*p.step, StepOf(p, 4)), 0.01f);
    engine::SkeletonGraphic* sugar = p.snowSugarAnim.get();
    ASSERT_NE(sugar, nullptr);
    ASSERT_NE(sugar->state().GetCurrent(0), nullptr);
    EXPECT_EQ(sugar->state().GetCurrent(0)->animationName(), "tangdaiji");
}

TEST_F(IceLadder, WinningTheStepBeforeTheLastOpensTheGiftPack) {
    // Step 10 is the last, so opening it after the win on step 9 also brings up the gift pack.
    M_GameData::SetActivityLevel(10);
    M_GameData::SetActivityWin(true);
    ActivityIce& p = Open<ActivityIce>();
    ASSERT_TRUE(p.giftPackAnim->gameObject().activeSelf());
    Seconds(0.6f);
    EXPECT_FALSE(Shown(p.playButton));
    Seconds(2.5f);
    ASSERT_NE(p.giftPackAnim->state().GetCurrent(0), nullptr);
    EXPECT_EQ(p.giftPackAnim->state().GetCurrent(0)->animationName(), "XH") << "after baokai";
    EXPECT_TRUE(Shown(p.playButton));
    EXPECT_LT(Distance(*p.step, StepOf(p, 10)), 0.01f);
}

// The last step won (the victory pop-up moved the ladder to totalLevel + 1 and set the prize),
// also after the run's end: the pop-up stays and pays through the map's gift.
TEST_F(IceLadder, APendingPaymentOpensTheMapsGiftEvenPastTheEnd) {
    // 11 lies beyond the ten steps, so the marker is held at step 10.
    M_GameData::SetActivityLevel(11);
    M_GameData::SetActivityTakePrize(true);
    M_GameData::SetActivityEndTimeStamp(M_Functions::GetTimeStampToInt64() - 10);
    ActivityIce& p = Open<ActivityIce>();
    EXPECT_FALSE(Shown(p.playButton));
    EXPECT_LT(Distance(*p.step, StepOf(p, 10)), 0.01f);
    EXPECT_FALSE(p.level[9]->enabled()) << "beyond the last step only the gift shows";
    Seconds(2.5f);
    EXPECT_FALSE(p.isEnd) << "a pending payment keeps the pop-up open";
    EXPECT_TRUE(GiftBoxUp()) << "the map's gift box waits for the tap";
    EXPECT_FALSE(Shown(p.playButton));
    p.playButtonClick();
    EXPECT_EQ(LevelsStarted(), 0);
}

TEST_F(IceLadder, ALossAboveStepOneClosesTheStepsDownToStepOne) {
    // The saved step is already 1, so the lost step can only come from lastActivityLevel, and the
    // flag on the hub tells the pop-up to play the reset.
    M_GameData::SetActivityLevel(1); // the map put the ladder back
    hub->activityIsFail = true;
    map->lastActivityLevel = 5;
    ActivityIce& p = Open<ActivityIce>();
    EXPECT_EQ(p.activityLevel, 5);
    EXPECT_LT(Distance(*p.step, StepOf(p, 5)), 0.01f) << "the view starts on the lost step";
    EXPECT_FALSE(p.canPlay);
    // The reset from step 5 is longer than a won step's opening: Play is still hidden at 2.5 s and
    // is back by 5.5 s.
    Seconds(2.5f);
    EXPECT_FALSE(Shown(p.playButton));
    Seconds(3.0f);
    EXPECT_TRUE(p.canPlay);
    EXPECT_FALSE(hub->activityIsFail) << "the reset clears the loss";
    EXPECT_TRUE(Shown(p.playButton));
    EXPECT_LT(Distance(*p.step, StepOf(p, 1)), 0.01f);
    EXPECT_FLOAT_EQ(p.step->localScale.x, 1.0f);
    // Step 1 is left out because it is the current step again and not one ahead.
    for (int k = 2; k <= 5; ++k)
        EXPECT_EQ(SpriteOf(p, k), p.levelSprite[0]) << "step " << k << " is ahead again";
    p.playButtonClick();
    EXPECT_EQ(M_GameData::getMapLevel(false), 110000 + 1);
}

TEST_F(IceLadder, ALossOnStepOnePlaysNoReset) {
    M_GameData::SetActivityLevel(1);
    hub->activityIsFail = true;
    // The lost step is step 1 itself, so there is nothing to close and Play is ready at opening,
    // even with the loss flag set.
    map->lastActivityLevel = 1;
    ActivityIce& p = Open<ActivityIce>();
    EXPECT_TRUE(p.canPlay);
    EXPECT_TRUE(Shown(p.playButton));
    EXPECT_LT(Distance(*p.step, StepOf(p, 1)), 0.01f);
}

TEST_F(IceLadder, AnExpiredRunClosesAtTheNextTickAndRunsTheDraw) {
    M_GameData::SetActivityLevel(2);
    ActivityIce& p = Open<ActivityIce>();
    Seconds(0.5f);
    EXPECT_FALSE(p.isEnd);
    engine::Clock::Advance(3 * 86400);
    // The jump alone closes nothing; the pop-up notices the end at its next tick, and 1.1 s of
    // frames is sure to contain a one-second tick.
    Seconds(1.1f);
    EXPECT_TRUE(p.isEnd);
    EXPECT_FALSE(hub->isRefresh) << "the close ran the draw and cleared it";
    // The day is the time stamp divided by 86400 in whole numbers, so it changes at midnight of
    // the stamp's clock.
    EXPECT_EQ(M_GameData::GetRefreshActivityDay(), M_Functions::GetTimeStampToInt64() / 86400)
        << "the new day's draw ran";
    p.CloseButtonClick(); // a second close does nothing
    Seconds(1.0f);
    EXPECT_EQ(engine::GameObject::FindObjectOfType<ActivityIce>(), nullptr) << "slid out and gone";
}

} // namespace
