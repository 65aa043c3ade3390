// The Pearl pop-up over the map: the gift box of the next unpaid step before that step can be
// played, its payment and the path going on, Play hidden while a payment waits, and the
// resets after losses on step 4 and beyond step 7.
#include "tests/activities/solo_fixture.h"

#include <tuple>

#include "activities/ActivityPearl.h"

namespace {

class PearlLadder : public SoloTest {
protected:
    void SetUp() override {
        SoloTest::SetUp();
        StartRun(ActivityName::Pearl);
    }
    static engine::Transform& StepOf(ActivityPearl& p, int k) {
        return p.level[static_cast<std::size_t>(k - 1)]->transform();
    }
    static const engine::SpriteRef& SpriteOf(ActivityPearl& p, int k) {
        return p.level[static_cast<std::size_t>(k - 1)]->sprite;
    }
    static std::string Playing(engine::SkeletonGraphic* sk) {
        engine::TrackEntry* e = sk ? sk->state().GetCurrent(0) : nullptr;
        return e ? e->animationName() : "";
    }
};

TEST_F(PearlLadder, RewardStepsAndTheirGroups) {
    ActivityPearl& p = Open<ActivityPearl>();
    for (const auto& [step, reward, group] : {std::tuple{3, false, 0}, std::tuple{4, true, 0},
                                              std::tuple{7, true, 1}, std::tuple{8, false, 0}}) {
        EXPECT_EQ(p.IsRewardLevel(step), reward) << step;
        EXPECT_EQ(p.GetRewardIndexByLevel(step), group) << step;
    }
}

TEST_F(PearlLadder, WinningStepThreeRaisesStepFoursBoxBeforeItCanBePlayed) {
    M_GameData::SetActivityLevel(4);
    M_GameData::SetActivityWin(true);
    ActivityPearl& p = Open<ActivityPearl>();
    EXPECT_FALSE(Shown(p.playButton));
    EXPECT_TRUE(p.giftBoxAnim[0]->gameObject().activeSelf()) << "group 0's box on step 4";
    p.playButtonClick();
    EXPECT_EQ(LevelsStarted(), 0);
    Seconds(0.3f);
    EXPECT_EQ(Playing(p.giftBoxAnim[0].get()), "zhenzhulihechuxian");
    Seconds(3.0f);
    EXPECT_TRUE(p.canPlay);
    EXPECT_TRUE(Shown(p.playButton));
    EXPECT_EQ(Playing(p.giftBoxAnim[0].get()), "XH");
    EXPECT_LT(Distance(*p.step, StepOf(p, 4)), 0.01f);
}

TEST_F(PearlLadder, WinningStepFourPaysGroupZeroThenTheShellOfStepFiveOpens) {
    // The victory pop-up's rule: step 4 was group 0's reward step.
    M_GameData::SetActivityLevel(5);
    M_GameData::SetActivityTakePrize(true);
    ActivityPearl& p = Open<ActivityPearl>();
    EXPECT_FALSE(Shown(p.playButton)) << "hidden until the claim";
    EXPECT_LT(Distance(*p.step, StepOf(p, 4)), 0.01f);
    Seconds(2.0f);
    engine::Transform* gift = StepOf(p, 4).Find("OpenGift");
    ASSERT_NE(gift, nullptr);
    EXPECT_TRUE(gift->gameObject().activeSelf());
    EXPECT_FALSE(p.giftBoxAnim[0]->gameObject().activeSelf());
    EXPECT_TRUE(GiftBoxUp()) << "the map's gift pays group 0";
    EXPECT_FALSE(Shown(p.playButton));
    // The claim (the hub's step advance) with a group left: the path goes on.
    M_GameData::SetActivityNextRewardIndex(1);
    M_GameData::SetActivityTakePrize(false);
    p.NewPopupProcess(false);
    Seconds(2.5f);
    EXPECT_TRUE(Shown(p.playButton));
    EXPECT_LT(Distance(*p.step, StepOf(p, 5)), 0.01f);
    EXPECT_EQ(Playing(p.pearlAnim.get()), "open_wait");
    p.playButtonClick();
    EXPECT_EQ(M_GameData::getMapLevel(false), 210000 + 5);
}

TEST_F(PearlLadder, ALossOnStepFourLeavesItsBoxStanding) {
    M_GameData::SetActivityLevel(1);
    hub->activityIsFail = true;
    map->lastActivityLevel = 4;
    ActivityPearl& p = Open<ActivityPearl>();
    Seconds(6.0f);
    EXPECT_TRUE(p.canPlay);
    EXPECT_FALSE(hub->activityIsFail);
    EXPECT_TRUE(p.giftBoxAnim[0]->gameObject().activeSelf()) << "the box stays on step 4";
    EXPECT_EQ(Playing(p.giftBoxAnim[0].get()), "XH");
    EXPECT_EQ(SpriteOf(p, 3), p.levelSprite[0]);
    EXPECT_EQ(SpriteOf(p, 2), p.levelSprite[0]);
    EXPECT_EQ(Playing(p.pearlAnim.get()), "open_wait") << "step 1's shell is open again";
    EXPECT_TRUE(Shown(p.playButton));
    EXPECT_LT(Distance(*p.step, StepOf(p, 1)), 0.01f);
}

// A longer path (nine steps) lost on step 9 with both gifts paid: steps 4 and 7 keep their
// opened boxes, and winning step 4 again only moves the marker on.
TEST_F(PearlLadder, AfterALossBeyondSevenThePaidBoxesStayOpenAndPayNothingAgain) {
    ActivityInfo* info = Activity_Config::Inst().GetActivityInfo(ActivityName::Pearl);
    ASSERT_NE(info, nullptr);
    info->totalLevel = 9;
    M_GameData::SetActivityNextRewardIndex(2);
    M_GameData::SetActivityLevel(1);
    hub->activityIsFail = true;
    map->lastActivityLevel = 9;
    {
        ActivityPearl& p = Open<ActivityPearl>();
        ASSERT_EQ(p.level.size(), 9u);
        EXPECT_EQ(SpriteOf(p, 4), p.giftBoxSprite[1]);
        EXPECT_EQ(SpriteOf(p, 7), p.giftBoxSprite[1]);
        Seconds(8.0f);
        EXPECT_TRUE(p.canPlay);
        EXPECT_EQ(SpriteOf(p, 4), p.giftBoxSprite[1]) << "still open";
        EXPECT_EQ(SpriteOf(p, 7), p.giftBoxSprite[1]) << "still open";
        EXPECT_EQ(SpriteOf(p, 8), p.levelSprite[0]);
        EXPECT_EQ(SpriteOf(p, 9), p.levelSprite[0]);
        EXPECT_FALSE(p.giftBoxAnim[0]->gameObject().activeSelf());
        EXPECT_FALSE(p.giftBoxAnim[1]->gameObject().activeSelf());
        p.CloseButtonClick();
        Seconds(1.0f);
    }
    // Step 3 won again: the next step is a paid gift step.
    hub->activityIsFail = false;
    M_GameData::SetActivityLevel(4);
    M_GameData::SetActivityWin(true);
    ActivityPearl& again = Open<ActivityPearl>();
    EXPECT_EQ(SpriteOf(again, 4), again.giftBoxSprite[1]);
    Seconds(1.5f);
    EXPECT_FALSE(again.giftBoxAnim[0]->gameObject().activeSelf()) << "no box rises";
    EXPECT_TRUE(Shown(again.playButton));
    EXPECT_LT(Distance(*again.step, StepOf(again, 4)), 0.01f);
    EXPECT_FALSE(GiftBoxUp());
}

} // namespace
