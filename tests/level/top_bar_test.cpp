// The top bar: goal slots and their counts, the win trigger, collect effects, the moves
// counter, completion queries, goal positions, college-skill charge and booster explanation.
#include "rules_fixture.h"

#include "engine/Tween.h"
#include "engine/Ui.h"

// Goals are set up with the fixture's Goal (slot, collection, need and, where given, the count
// already owned), then the head is driven directly and its texts, marks and flags are read back.
// addOwnCount is the main path: it raises a slot's count, refreshes its display and, once every
// slot is full, ends the level on lm and prepares the harvest on gp. Slots are numbered from 1 in
// calls, while the head's arrays of texts, stars and conditions start at 0. Positions, needs and
// skill charge are mirrored between head and lm, so several tests check both sides.
TEST_F(RulesTest, SlotWithNeedZeroCountsAsFullSoOneGoalWins) {
    Goal(1, Collections::Item_R, 3);
    head->addOwnCount(1, 2);
    EXPECT_FALSE(lm->isLevelEnd);
    head->addOwnCount(1, 1);
    EXPECT_TRUE(lm->isLevelEnd);
    EXPECT_TRUE(gp->isPrepareHarvest);
    EXPECT_TRUE(lm->isCollection1Full);
    EXPECT_FLOAT_EQ(head->CollectRate(2), 1.0f);
}

TEST_F(RulesTest, JumpPastTheNeedShowsTheMarkWithoutTheLandingEffect) {
    Goal(1, Collections::Item_G, 10, 9);
    Goal(2, Collections::Item_B, 5, 4);
    // Kept far from full so that filling the other two slots doesn't end the level.
    Goal(3, Collections::Item_Y, 50);
    engine::Debug::Capture log;
    head->addOwnCount(1, 3);
    // 9 + 3 = 12 skips over 10. The count text is hidden behind the mark but still updated.
    EXPECT_TRUE(head->m_fullImage1->enabled());
    EXPECT_FALSE(head->m_needCountTexts[0]->enabled());
    EXPECT_EQ(head->m_needCountTexts[0]->text, "12/10");
    // The capture keeps growing, so this check has to come before slot 2 lands on 4 + 1 = 5 and
    // logs the effect.
    EXPECT_FALSE(log.Contains("fx_shouji", engine::Debug::Level::Log));
    head->addOwnCount(2, 1); // lands exactly
    EXPECT_TRUE(head->m_fullImage2->enabled());
    EXPECT_TRUE(log.Contains("fx_shouji", engine::Debug::Level::Log));
    EXPECT_FALSE(lm->isLevelEnd);
}

TEST_F(RulesTest, OneCollectEffectPerSlotPerHalfSecondAtMostTwoPlaces) {
    Goal(1, Collections::Item_G, 100);
    auto places = [&] {
        int n = 0;
        for (int i = 0; i < 2; ++i)
            n += head->m_CollectEffects[static_cast<std::size_t>(i)] ? 1 : 0;
        return n;
    };
    // Gets past the half-second limit, so that the first item is sure to be allowed an effect.
    Seconds(0.6f);
    head->addOwnCount(1, 1);
    EXPECT_EQ(places(), 1);
    const float first = head->m_CollectTimes[0];
    Seconds(0.2f);
    head->addOwnCount(1, 1);
    head->addOwnCount(1, 1);
    EXPECT_EQ(places(), 1);
    // An unchanged time shows that both items 0.2 s later started no effect.
    EXPECT_FLOAT_EQ(head->m_CollectTimes[0], first);
    // 0.2 + 0.4 = 0.6 s since the first effect, so the slot may show one again.
    Seconds(0.4f);
    head->addOwnCount(1, 1);
    EXPECT_GT(head->m_CollectTimes[0], first);
    // The first effect may or may not be gone by now, so one or two occupied places are both
    // right.
    EXPECT_LE(places(), 2);
    EXPECT_GE(places(), 1);
    // Limiting the effects loses no items: 1 + 2 + 1 = 4 are counted.
    EXPECT_EQ(head->ownCount1, 4);
}

TEST_F(RulesTest, MovesCounterShowsZeroForNegativeAndPunchesAtFiveOrLess) {
    engine::Transform& counter = head->m_stepText->transform();
    head->changeStep(6);
    EXPECT_EQ(head->m_stepText->text, "6");
    EXPECT_FALSE(engine::Tweens::IsTweening(counter));
    EXPECT_EQ(head->fiveMovesWarnings, 0);
    head->changeStep(5);
    EXPECT_TRUE(engine::Tweens::IsTweening(counter));
    EXPECT_EQ(head->fiveMovesWarnings, 1);
    head->changeStep(-2);
    EXPECT_EQ(head->m_stepText->text, "0");
    // The stored value is held at 0 as well as the text.
    EXPECT_EQ(head->shownStep, 0);
    head->changeStep(5);
    EXPECT_EQ(head->fiveMovesWarnings, 1); // once per level
}

TEST_F(RulesTest, CompletionRatioCapsACopyOfTheCounts) {
    Goal(1, Collections::Item_G, 10, 12);
    Goal(2, Collections::Item_Y, 10, 5);
    Goal(3, Collections::Item_B, 4, 1);
    // 12/10 counts as 1, so the surplus of one goal can't make up for another: 1.75 / 3 is about
    // 0.58.
    EXPECT_FLOAT_EQ(head->LevelCompleteRatio(), (1.0f + 0.5f + 0.25f) / 3.0f);
    EXPECT_EQ(head->ownCount1, 12); // "12/10" stays
    head->hideCondition(3);
    // Hidden slots leave both the sum and the divisor: (1 + 0.5) / 2.
    EXPECT_FLOAT_EQ(head->LevelCompleteRatio(), 0.75f);
    head->hideCondition(1);
    EXPECT_EQ(head->ConditionCount, 0);
    // With no slot left the ratio is 0 instead of a division by zero.
    EXPECT_FLOAT_EQ(head->LevelCompleteRatio(), 0.0f);
    EXPECT_EQ(head->ownCount1, 12);
}

TEST_F(RulesTest, HidingSlotsShrinksTheCountOnlyDownwards) {
    head->hideCondition(3);
    EXPECT_EQ(head->ConditionCount, 2);
    head->hideCondition(2);
    EXPECT_EQ(head->ConditionCount, 1);
    EXPECT_FALSE(head->m_conditions[1]->activeSelf());
    // Hiding slot 3 on its own would leave two slots; with one left, the count must not climb back
    // to 2.
    head->hideCondition(3);
    EXPECT_EQ(head->ConditionCount, 1);
    EXPECT_TRUE(head->m_conditions[0]->activeSelf());
    EXPECT_EQ(head->m_bgFrame->sizeDelta, engine::Vector2(500, 194));
}

TEST_F(RulesTest, LeastCompleteColourGoal) {
    Goal(1, Collections::Item_G, 10, 10);
    Goal(2, Collections::Book, 10);
    // The result is a slot number from 1. The book is emptier at 0/10 but is no colour, so the
    // full slot 1 is chosen.
    EXPECT_EQ(head->FindLeakCollection(false), 1);
    // With true, full goals are passed over too, and 0 means that no slot qualifies.
    EXPECT_EQ(head->FindLeakCollection(true), 0);
    Goal(3, Collections::Item_O, 10, 4);
    Goal(2, Collections::Item_V, 10, 4);
    EXPECT_EQ(head->FindLeakCollection(true), 2); // a tie keeps the earlier slot
}

TEST_F(RulesTest, NeedGrowsAndTargetsReadBack) {
    Goal(2, Collections::Jelly, 10, 3);
    // Set by hand so that the manager's copy starts at the same 10 as the head's; this array is
    // indexed by slot number.
    lm->needCounts[2] = 10;
    head->AddNeedCount(2, 4);
    EXPECT_EQ(head->needCount2, 14);
    EXPECT_EQ(lm->needCounts[2], 14);
    EXPECT_EQ(head->m_needCountTexts[1]->text, "3/14");
    const auto t = head->GetLevelTarget(2);
    EXPECT_EQ(t.NeedCount, 14);
    EXPECT_EQ(t.OwnCount, 3);
    // A slot number out of range yields an empty target and a rate of 0, so callers needn't check
    // it first.
    EXPECT_EQ(head->GetLevelTarget(7).NeedCount, 0);
    EXPECT_FLOAT_EQ(head->CollectRate(7), 0.0f);
}

TEST_F(RulesTest, GoalPositionsOfShownSlotsEveryFrame) {
    head->m_conditions[1]->transform().SetPosition(engine::Vector3(120, 900, 0));
    head->m_conditions[2]->transform().SetPosition(engine::Vector3(300, 900, 0));
    head->hideCondition(3);
    Frames(1);
    EXPECT_EQ(lm->m_CollectionPos2, engine::Vector2(120, 900));
    EXPECT_NE(lm->m_CollectionPos3, engine::Vector2(300, 900)); // hidden: not followed
    // Passing false also writes the position of the hidden slot 3, which the per-frame update left
    // alone.
    head->SetCollectionsPos(false);
    EXPECT_EQ(lm->m_CollectionPos3, engine::Vector2(300, 900));
}

TEST_F(RulesTest, CollegeChargeCapsAtTheNeedAndALaunchSpendsIt) {
    M_CollegeSkill skill;
    skill.Collections = Collections::Item_Y;
    skill.NeedCount = 10;
    head->m_skillCount = 1;
    head->SetCollegeSkill(skill, skill);
    EXPECT_EQ(head->m_skillCollectionNeeds, 10);
    EXPECT_EQ(head->shownCollectionIcon, 7);
    EXPECT_TRUE(lm->isModBless); // skill 0 is the bless skill
    lm->CollectBless(7);
    lm->CollectBless(7);
    // The charge stops at the need of 10, and a full charge is what makes the skill ready.
    EXPECT_EQ(head->m_skillCollectionHave, 10);
    EXPECT_TRUE(head->isSkillReady());
    head->LaunchSkill();
    EXPECT_EQ(head->m_skillCollectionHave, 0);
    // Launching with no charge changes nothing; taking off the need again would give -10.
    head->LaunchSkill();
    EXPECT_EQ(head->m_skillCollectionHave, 0);
}

TEST_F(RulesTest, BoosterExplanationByKind) {
    head->ShowToolsIntros(M_Tool_Type::Hammer);
    EXPECT_EQ(head->m_ToolIntroTitle->text, "Lollipop Hammer"); // from the text table
    EXPECT_EQ(head->m_ToolIntrodes->text, "Smash one candy or blocker of your choice.");
    EXPECT_TRUE(head->m_ToolImage1->activeSelf());
    EXPECT_FALSE(head->m_ToolImage2->activeSelf());
    EXPECT_TRUE(head->m_ToolZheZhao->activeSelf());
    // Switched without hiding first, so the new kind has to turn off the picture the hammer left
    // on.
    head->ShowToolsIntros(M_Tool_Type::MagicCap);
    EXPECT_EQ(head->m_ToolIntrodes->text, "Turn candies of one colour into specials.");
    EXPECT_FALSE(head->m_ToolImage1->activeSelf());
    EXPECT_TRUE(head->m_ToolImage2->activeSelf());
    head->HideToolsIntro();
    EXPECT_FALSE(head->m_ToolZheZhao->activeSelf());
}
