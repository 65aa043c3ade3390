// The top bar's extra-move offers and the level goals panel.
#include <string>

#include "engine/Skeleton.h"
#include "engine/Ui.h"
#include "level/LevelTargetManager.h"
#include "platform/Aux_PlatformAndroid.h"
#include "rules_fixture.h"

namespace {

class Offers : public RulesTest {
protected:
    void Count(int from, int to) {
        for (int s = from; s >= to; --s)
            head->changeStep(s);
    }
    void FinishJoker() {
        Seconds(1.6f); // the joker's "5moves"
    }
};

TEST_F(Offers, FiveMovesWarningOnlyAtFiveOnceAndNotInTheBonusPhase) {
    head->changeStep(7);
    head->changeStep(4); // jumped over 5
    EXPECT_FALSE(head->isFiveJokerAniShow);
    head->changeStep(5);
    EXPECT_TRUE(head->isFiveJokerAniShow);
    ASSERT_TRUE(head->_jokerAni);
    EXPECT_TRUE(head->_jokerAni->activeSelf());
    FinishJoker();
    EXPECT_FALSE(head->_jokerAni->activeSelf());
    ASSERT_TRUE(head->adsButton);
    EXPECT_TRUE(head->adsButton->activeSelf()); // the video button came in
    head->changeStep(6);
    head->changeStep(5); // a revive or bought moves: no second warning
    EXPECT_EQ(head->fiveMovesWarnings, 1);

    head->isFiveJokerAniShow = false;
    head->fiveMovesWarnings = 0;
    gp->isHarvest = true;
    head->changeStep(5);
    EXPECT_EQ(head->fiveMovesWarnings, 0);
    gp->isHarvest = false;
}

TEST_F(Offers, VideoGivesThreeMovesOnceEvenWhenBothAnswersCome) {
    head->changeStep(5);
    FinishJoker();
    const int before = lm->StepLeft;
    head->AdsButtonClick();
    EXPECT_TRUE(Aux_PlatformAndroid::AnswerVideoThenClose()); // completion, then the close
    Seconds(2.0f);
    EXPECT_EQ(lm->StepLeft, before + 3);
    EXPECT_TRUE(head->hasAddStepAdsAwarded);
    head->AddStepAdsReward(); // a late second answer
    Seconds(1.0f);
    EXPECT_EQ(lm->StepLeft, before + 3);
    EXPECT_FALSE(head->adsButton->activeSelf());
}

TEST_F(Offers, AWinTakesTheButtonAwayAndARewardUnderWayStillLands) {
    head->changeStep(5);
    FinishJoker();
    const int before = lm->StepLeft;
    head->AddStepAdsReward();
    head->CloseAddOneMoves();
    EXPECT_FALSE(head->adsButton->activeSelf());
    Seconds(1.0f);
    EXPECT_EQ(lm->StepLeft, before + 3);
}

// One holiday award is one extra move: the level reader gave it and used its chance, so the
// gift's label only brings it to the counter, which then shows the moves left.
TEST_F(Offers, HolidayGiftShowsTheMovesLeftAndUsesNoSecondChance) {
    M_GameData::SantaClausAward(SantaClausAwardType::AddOneMove);
    M_GameData::AddOneMoveChance(1);
    auto& other = UIHeadManager::CreateTopBar();
    lm->m_UIHeadManager = &other;
    Frames(1);
    M_GameData::AddOneMoveChance(0); // the reader's use of the award at the load
    lm->StepLeft = 21;
    Seconds(3.1f);
    ASSERT_TRUE(other.addOneMove);
    EXPECT_TRUE(other.addOneMove->activeSelf());
    Seconds(2.5f); // the gift opens, the label flies for 1 s
    EXPECT_FALSE(other.addOneMove->activeSelf());
    EXPECT_EQ(M_GameData::AddOneMoveChance(), 0);
    EXPECT_EQ(M_GameData::SantaClausAward(), SantaClausAwardType::Empty);
    EXPECT_EQ(other.m_stepText->text, "21");
}

TEST_F(Offers, GoalsPanelShowsOneIconPerGoalKind) {
    LevelTargetManager::RegisterTemplate();
    Goal(1, Collections::Item_R, 20);
    Goal(2, Collections::Item_B, 15);
    lm->m_levelGoals = "Collect the candies";
    engine::GameObject& panel =
        engine::Instantiate(*engine::Resources::FindTemplate(LevelTargetManager::kTemplate),
                            engine::Vector3{}, engine::Vector3{});
    Frames(2);
    auto* m = panel.GetComponent<LevelTargetManager>();
    ASSERT_NE(m, nullptr);
    int shown = 0;
    for (auto& icon : m->_collectTarget)
        if (icon && icon->gameObject().activeSelf()) ++shown;
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(m->_collectTarget[0]->GetComponentInChildren<engine::Text>(true)->text, "20");
    EXPECT_EQ(m->_collectTarget[1]->GetComponentInChildren<engine::Text>(true)->text, "15");
    EXPECT_EQ(m->m_TextGoals->text, "Collect the candies");
}

} // namespace

namespace {

// The curtain's zoom of the level: a second zoom stops the first and starts from its own
// scale, so the level ends at the second's target.
TEST_F(Offers, ASecondZoomStopsTheFirstAndStartsFromItsOwnScale) {
    engine::Transform& level = lm->transform();
    lm->glbScaleAni(1, 0.7f, 1);
    Seconds(0.5f);
    EXPECT_LT(level.localScale.x, 1.0f);
    EXPECT_GT(level.localScale.x, 0.7f);
    lm->glbScaleAni(0.5f, 1, 1);
    Frames(1);
    EXPECT_NEAR(level.localScale.x, 0.5f, 0.02f);
    Seconds(1.1f);
    EXPECT_NEAR(level.localScale.x, 1.0f, 1e-3f);
    EXPECT_NEAR(level.localScale.y, 1.0f, 1e-3f);
}

} // namespace
