// Colour rates: the easing after a failure and at five moves left, and the board's draws.
#include "rules_fixture.h"

using Rates9 = std::array<int, 9>;

TEST_F(RulesTest, EasingAfterAFailureRaisesTheGoalColour) {
    Fails(10, 1);
    Goal(1, Collections::Item_G, 10);
    lm->StartEasyMode();
    // One failure on level 10 gives a factor of 1.3: 17 * 1.3 = 22.1, so green gets 22. The other
    // five share the remaining 78 in proportion to their old 83: 17 becomes 16 and 16 becomes 15.
    // OrigRates stays as it was, for the later reset.
    EXPECT_EQ(Rates(), (Rates9{22, 16, 16, 16, 15, 15, 0, 0, 0}));
    EXPECT_EQ(lm->OrigRates, (Rates9{17, 17, 17, 17, 16, 16, 0, 0, 0}));
}

TEST_F(RulesTest, EasingWithoutFailureOnlyAtFewMoves) {
    Goal(1, Collections::Item_G, 10);
    // There is no failure on record and 20 moves are left, so neither reason for easing holds.
    lm->StartEasyMode();
    EXPECT_EQ(Rates(), lm->OrigRates);
}

TEST_F(RulesTest, EasingAtFiveMovesRaisesTheLeastCompleteGoalAndHoldsTheOther) {
    Fails(10, 1);
    lm->StepLeft = 5;
    // Green is at 2 of 10 and yellow at 5 of 10, so green is raised while yellow keeps its 17. The
    // other four share what is left: 17 * 53 / 66 gives 14 and 16 * 53 / 66 gives 13.
    Goal(1, Collections::Item_G, 10, 2);
    Goal(2, Collections::Item_Y, 10, 5);
    engine::Debug::Capture log;
    lm->StartEasyMode();
    // a = 1.82, cap 83, 30/17 and 53/66; the sum 101 is taken off green.
    EXPECT_EQ(Rates(), (Rates9{29, 17, 14, 14, 13, 13, 0, 0, 0}));
    EXPECT_TRUE(log.Contains("允许最高概率：83", engine::Debug::Level::Log));
}

TEST_F(RulesTest, EasingTieAtFiveMovesRaisesTheEarlierSlot) {
    lm->StepLeft = 5;
    // Both goals are at 0 of 10. Blue, rate index 2, sits in the first slot and is raised; red,
    // index 3, is held at 17.
    Goal(1, Collections::Item_B, 10);
    Goal(2, Collections::Item_R, 10);
    lm->StartEasyMode();
    EXPECT_GT(Rates()[2], 17);
    EXPECT_EQ(Rates()[3], 17);
}

TEST_F(RulesTest, EasingWithNothingToChange) {
    Fails(10, 2);
    struct Case {
        const char* what;
        Collections code;
        int need, own;
    };
    for (const Case& c : {Case{"all goals done", Collections::Item_G, 5, 5},
                          Case{"no goals", Collections::NoCollection, 0, 0},
                          // a goal with no colour and no college skill: skipped, no index -1
                          Case{"book goal", Collections::Book, 5, 0}}) {
        SCOPED_TRACE(c.what);
        // Each case starts from the original rates, so a change made in one cannot pass into the
        // next.
        lm->ItemRates = lm->OrigRates;
        Goal(1, c.code, c.need, c.own);
        engine::Debug::Capture log;
        lm->StartEasyMode();
        EXPECT_TRUE(log.Contains("没有可修改目标", engine::Debug::Level::Log));
        EXPECT_EQ(Rates(), lm->OrigRates);
    }
}

TEST_F(RulesTest, EasingOfAColourWithoutRateRaisesTheCollegeSkillColour) {
    Fails(10, 1);
    // Orange, index 5, has no rate and must not appear on the board through easing. The college
    // skill's yellow, index 1, is raised in its place, and the rates must still add up to 100.
    lm->OrigRates = lm->ItemRates = Rates9{20, 20, 20, 20, 20, 0, 0, 0, 0};
    lm->m_CollegeCollection = Collections::Item_Y;
    Goal(1, Collections::Item_O, 10);
    lm->StartEasyMode();
    const Rates9 r = Rates();
    EXPECT_GT(r[1], 20);
    EXPECT_EQ(r[5], 0);
    int sum = 0;
    for (int v : r)
        sum += v;
    EXPECT_EQ(sum, 100);
}

TEST_F(RulesTest, CollectionRateByLevelBandAndFails) {
    Fails(10, 1);
    Fails(30, 2);
    Fails(200, 9); // beyond the table: the last column
    EXPECT_FLOAT_EQ(LevelManager::GetLevelCollectionRate(10), 1.3f);
    EXPECT_FLOAT_EQ(LevelManager::GetLevelCollectionRate(30), 1.15f);
    EXPECT_FLOAT_EQ(LevelManager::GetLevelCollectionRate(200), 1.25f);
    // Level 60 has no failure stored, so its factor is the neutral 1.0.
    EXPECT_FLOAT_EQ(LevelManager::GetLevelCollectionRate(60), 1.0f);
}

TEST_F(RulesTest, GoalSlotOfAColour) {
    Goal(1, Collections::Book_G, 5);
    Goal(2, Collections::Stone_G, 5);
    Goal(3, Collections::Item_R, 5);
    // The answer is a slot number from 1, with 0 for no match. Stone and book goals match by kind,
    // whatever the colour: Stone_Y finds the Stone_G goal. A plain green candy matches neither of
    // them and gives 0.
    EXPECT_EQ(lm->checkCollectionColor(M_ItemColor::Color_Stone_Y), 2);
    EXPECT_EQ(lm->checkCollectionColor(M_ItemColor::Color_Book_Y), 1);
    EXPECT_EQ(lm->checkCollectionColor(M_ItemColor::Color_R), 3);
    EXPECT_EQ(lm->checkCollectionColor(M_ItemColor::Color_G), 0);
    EXPECT_EQ(lm->checkCollectionColor(M_ItemColor::Color_Null), 0);
}

TEST_F(RulesTest, ColourWheelWithTwoColours) {
    // The wheel is built from OrigRates. Two colours alternate over the first four places, and the
    // last two stay Color_Null.
    lm->OrigRates = Rates9{50, 50, 0, 0, 0, 0, 0, 0, 0};
    engine::Debug::Capture log;
    const auto c = lm->checkBombColors();
    using C = M_ItemColor;
    EXPECT_EQ(c, (std::array<C, 6>{C::Color_G, C::Color_Y, C::Color_G, C::Color_Y, C::Color_Null,
                                   C::Color_Null}));
    EXPECT_TRUE(log.Contains("配置颜色过少！", engine::Debug::Level::Log));
}

TEST_F(RulesTest, ColourWheelWithFourColoursRepeatsTwoInOrder) {
    // Rates stand at indexes 0, 2, 3 and 4, so the first four places run from green to violet. The
    // last two repeat two different colours of these, with the lower one first.
    lm->OrigRates = Rates9{25, 0, 25, 25, 25, 0, 0, 0, 0};
    const auto c = lm->checkBombColors();
    EXPECT_EQ(c[0], M_ItemColor::Color_G);
    EXPECT_EQ(c[3], M_ItemColor::Color_V);
    EXPECT_NE(c[4], M_ItemColor::Color_Null);
    EXPECT_LT(static_cast<int>(c[4]), static_cast<int>(c[5])); // kept in the order found
}

TEST_F(RulesTest, ColourAvoidingUsedOnes) {
    lm->ItemRates = Rates9{17, 17, 17, 17, 16, 16, 0, 0, 0};
    EXPECT_EQ(lm->ChangeItemIndex({{0, 1}, {1, 3}}), 2);
    // Six entries, as many as there are colours with a rate, leave nothing to choose; 100 is the
    // answer for that and must not be used as an index.
    EXPECT_EQ(lm->ChangeItemIndex({{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}}), 100);
}

TEST_F(RulesTest, BonusPhaseRates) {
    lm->ItemRates = Rates9{25, 25, 25, 0, 25, 0, 0, 7, 0};
    lm->SetHarvestRate();
    // Five colours get 100 / 5 = 20 each, index 5 among them although its rate was 0, while index
    // 3 stays at 0. The 7 at index 7 is not part of the sharing and is kept.
    EXPECT_EQ(Rates(), (Rates9{20, 20, 20, 0, 20, 20, 0, 7, 0}));
    lm->ItemRates = Rates9{17, 17, 17, 17, 16, 16, 0, 0, 0};
    lm->SetHarvestRate();
    // 100 / 6 gives 16 each, and the 4 left over go to index 3, which makes 20.
    EXPECT_EQ(Rates(), (Rates9{16, 16, 16, 20, 16, 16, 0, 0, 0}));
    lm->ResetRate();
    EXPECT_EQ(Rates(), lm->OrigRates);
}

TEST_F(RulesTest, WeightedDrawsFollowTheRates) {
    // Only index 2 has any weight, so the result does not depend on the random seed.
    lm->ItemRates = Rates9{0, 0, 100, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(lm->RandomItemIndex(false), 2);
        EXPECT_EQ(lm->RandomItemColor(), 2);
    }
    // With no weight at all, both draws fall back to index 0.
    lm->ItemRates = Rates9{};
    EXPECT_EQ(lm->RandomItemColor(), 0);
    EXPECT_EQ(lm->RandomItemIndex(false), 0);
}

TEST_F(RulesTest, DeriveBoxItem) {
    // The entry with both an id and a rate gives its id, 501. Without the rate the answer is 0 and
    // one error is logged; an empty list also gives 0.
    lm->DeriveItemRates = {{10}, {501, 10}};
    EXPECT_EQ(lm->GetDeriveItemID(), 501);
    lm->DeriveItemRates = {{10}, {501}};
    engine::Debug::Capture log;
    EXPECT_EQ(lm->GetDeriveItemID(), 0);
    EXPECT_EQ(log.Count(engine::Debug::Level::Error), 1);
    lm->DeriveItemRates = {};
    EXPECT_EQ(lm->GetDeriveItemID(), 0);
}

TEST_F(RulesTest, LeakColourOnlyForColourGoals) {
    // A book goal has no candy colour, so the answer is Color_Null until the second slot brings an
    // unfinished violet goal, 3 of 10.
    Goal(1, Collections::Book, 10);
    EXPECT_EQ(lm->CheckLeakColor(), M_ItemColor::Color_Null);
    Goal(2, Collections::Item_V, 10, 3);
    EXPECT_EQ(lm->CheckLeakColor(), M_ItemColor::Color_V);
}
