// Level play rules: moves, continues, score timing, the level's end and its hand-over.
#include "support/PlatformSeen.h"
#include "rules_fixture.h"

#include "engine/Ui.h"
#include "foundation/helpers/Glb.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/Vals.h"
#include "level/ScoreShowManager.h"
#include "platform/AIManager.h"
#include "platform/Aux_PlatformAndroid.h"

namespace {
// Looks through the events started so far for an exact path; the fixture's SetUp resets the audio
// before each test.
bool Started(const std::string& path) {
    for (const auto& e : engine::Audio::startedEvents())
        if (e == path) return true;
    return false;
}
} // namespace

// At zero or below, the count is set to 5 and a debt is not carried over: -2 gives 5, not 3. Above
// zero the five are added, so 3 gives 8. An ad continue sets isRevivedByAds and leaves ReviveTime
// at 0.
TEST_F(RulesTest, ContinueGivesFiveMovesAtZeroElseAddsFive) {
    struct Case {
        int left;
        bool ads;
        int steps, revives;
    };
    for (const Case& c :
         {Case{0, false, 5, 1}, Case{-2, false, 5, 1}, Case{3, false, 8, 1}, Case{0, true, 5, 0}}) {
        SCOPED_TRACE(c.left);
        lm->ReviveTime = 0;
        lm->isRevivedByAds = false;
        lm->isGameOver = true;
        lm->StepLeft = c.left;
        // Rates unlike OrigRates, so that the comparison after the continue proves they were put
        // back.
        lm->ItemRates = {40, 12, 12, 12, 12, 12, 0, 0, 0};
        c.ads ? lm->AdsRevive() : lm->Revive();
        EXPECT_EQ(lm->StepLeft, c.steps);
        EXPECT_EQ(lm->ReviveTime, c.revives);
        EXPECT_EQ(lm->isRevivedByAds, c.ads);
        EXPECT_FALSE(lm->isGameOver);
        EXPECT_EQ(lm->ItemRates, lm->OrigRates); // easing undone
        EXPECT_EQ(head->shownStep, c.steps);
        EXPECT_EQ(gp->m_gameState(), M_GameState::playing);
    }
}

TEST_F(RulesTest, EasingAtFiveMovesOnlyBeforeAnyContinue) {
    Goal(1, Collections::Item_G, 10);
    // The move takes the count from 6 to 5, where the easing starts; index 0 is green's rate,
    // which rises above its usual 17.
    lm->StepLeft = 6;
    lm->moveOnce();
    EXPECT_GT(lm->ItemRates[0], 17);

    for (bool ads : {false, true}) {
        // Both marks are cleared in each round, so each kind of continue has to block the easing
        // by itself.
        lm->ReviveTime = 0;
        lm->isRevivedByAds = false;
        // 1 + 5 = 6, and the next move lands on 5, the count that raised green's rate above. The
        // continue also put the rates back, so any easing now would show as a difference from
        // OrigRates.
        lm->StepLeft = 1;
        ads ? lm->AdsRevive() : lm->Revive(); // 6 moves
        lm->moveOnce();
        EXPECT_EQ(lm->StepLeft, 5);
        EXPECT_EQ(lm->ItemRates, lm->OrigRates) << (ads ? "ad" : "gold");
    }
}

TEST_F(RulesTest, UselessMovesEventOncePerStretchWithoutProgress) {
    // Drops what was sent before, so the counts below start from zero.
    PlatformSeen::Clear();
    for (int i = 0; i < 5; ++i)
        lm->moveOnce();
    EXPECT_EQ(PlatformSeen::Sent("design", {"UselessStep_Level_10"}), 0);
    lm->moveOnce();
    EXPECT_EQ(PlatformSeen::Sent("design", {"UselessStep_Level_10"}), 1);
    for (int i = 0; i < 6; ++i)
        lm->moveOnce();
    EXPECT_EQ(PlatformSeen::Sent("design", {"UselessStep_Level_10"}), 1);
    EXPECT_EQ(lm->UnFeedBackSteps, 7); // moves 6..12
    lm->AddCollection(1, 1);
    EXPECT_EQ(lm->UnFeedBackSteps, 6); // the move that brought progress is not unproductive
    // After progress a new stretch begins, and six more moves bring the second event.
    for (int i = 0; i < 6; ++i)
        lm->moveOnce();
    EXPECT_EQ(PlatformSeen::Sent("design", {"UselessStep_Level_10"}), 2);
}

TEST_F(RulesTest, BoosterHintAfterFiveMovesWithoutProgress) {
    for (int i = 0; i < 5; ++i)
        lm->moveOnce();
    lm->CheckGuildUseToolForNoColletion();
    // The check uses up the first counter, while the second keeps its five moves.
    EXPECT_EQ(lm->NoCollectionSteps, 0);
    EXPECT_EQ(lm->NoCollectionSteps2, 5);
}

TEST_F(RulesTest, ScoreNumberAfterOneDelayCounterAfterTwo) {
    // A delay of 0.3 s puts the number on screen at 0.3 s and the points in the counter at 0.6 s.
    // The waits below stop just before and just after each of these times.
    lm->addScore(120, engine::Vector2(10, 20), 0.3f, engine::Color::white());
    Seconds(0.25f);
    EXPECT_EQ(engine::GameObject::FindObjectOfType<ScoreShowManager>(), nullptr);
    Seconds(0.1f); // 0.35 s
    ScoreShowManager* shown = engine::GameObject::FindObjectOfType<ScoreShowManager>();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(shown->Text_Score);
    EXPECT_EQ(shown->Text_Score->text, "120");
    EXPECT_EQ(lm->m_scoreInLevel, 0);
    Seconds(0.2f); // 0.55 s
    EXPECT_EQ(lm->m_scoreInLevel, 0);
    Seconds(0.1f); // 0.65 s
    EXPECT_EQ(lm->m_scoreInLevel, 120);
    EXPECT_EQ(head->newScores, 120);
    Seconds(1.5f);
    EXPECT_FALSE(shown->gameObject().activeSelf()); // back in its pool
}

TEST_F(RulesTest, WinHandsOverAfterOneSecondOrOnePointSixWithABoss) {
    for (bool boss : {false, true}) {
        SCOPED_TRACE(boss);
        // Both rounds use the same level and board, so the marks left by the first win are
        // cleared; with isLevelEnd still set, a further win is not handed over.
        lm->isLevelEnd = false;
        lm->isModBoss = boss;
        gp->isHarvest = false;
        gp->m_gameState(M_GameState::justWait);
        lm->ItemRates = {40, 12, 12, 12, 12, 12, 0, 0, 0};
        lm->EndLevel("Level Complete!", true);
        EXPECT_TRUE(gp->isPrepareHarvest);
        EXPECT_TRUE(lm->isLevelEnd);
        // The fixture keeps the board controller disabled, so the test itself starts the hand-over
        // and clears the flag.
        lm->StartPrepareHarvest();
        gp->isPrepareHarvest = false;
        const float wait = boss ? 1.6f : 1.0f;
        // Checked 0.05 s before the expected time and 0.05 s after it, which tells the 1.0 s wait
        // from the boss level's 1.6 s.
        Seconds(wait - 0.05f);
        EXPECT_FALSE(gp->isHarvest);
        Seconds(0.1f);
        EXPECT_TRUE(gp->isHarvest);
        EXPECT_EQ(gp->m_gameState(), M_GameState::playing);
        EXPECT_EQ(lm->ItemRates, lm->OrigRates);
        EXPECT_TRUE(Started("event:/UI/end_start"));
    }
}

TEST_F(RulesTest, EndLevelReportsOncePerOutcome) {
    // A win hands the level's records to the recorder once...
    engine::Debug::Capture log;
    // The history number goes up by one for each recorded level, so the difference counts the
    // records.
    const int levels = M_GameData::AiDataCollectHistoryID();
    lm->StepLeft = 7;
    lm->EndLevel("Level Complete!", true);
    // Cleared by hand so that a second hand-over would be seen setting it again.
    gp->isPrepareHarvest = false;
    lm->EndLevel("Level Complete!", true);
    EXPECT_FALSE(gp->isPrepareHarvest); // no second hand-over
    EXPECT_EQ(M_GameData::AiDataCollectHistoryID(), levels + 1);
    EXPECT_EQ(lm->m_StepLeft_Win, 7);
    // Each call closes the extra-move offer, the repeated win included; only the hand-over and the
    // record happen once.
    EXPECT_EQ(head->closeAddOneMovesCalls, 2);

    // ...and, in automatic play, a failure posts one result.
    Vals::Inst()._isAiMod = true;
    lm->EndLevel("Game Over!", false);
    lm->EndLevel("Game Over!", false);
    // The mode sits in the shared Vals object, not in the level, so it is switched off again at
    // once.
    Vals::Inst()._isAiMod = false;
    EXPECT_TRUE(lm->isGameOver);
    int posted = 0;
    for (const auto& line : log.lines())
        if (line.text.find("发送结果消息：") != std::string::npos) ++posted;
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(M_GameData::AiDataCollectHistoryID(), levels + 1); // not recorded in that mode
}

TEST_F(RulesTest, HarvestEndHandsOverAfterAHundredthWithTheFullScore) {
    lm->addScore(300, engine::Vector2(0, 0), 0.2f, engine::Color::white());
    lm->addScore(1000, engine::Vector2(0, 0), 0.2f, engine::Color::white());
    // With a delay of 0.2 s the numbers show at 0.2 s and would be counted at 0.4 s. At 0.25 s
    // both are still waiting, so HarvestEnd has to book 300 + 1000 itself.
    Seconds(0.25f); // numbers shown, not yet counted
    EXPECT_EQ(lm->m_scoreInLevel, 0);
    lm->HarvestEnd();
    EXPECT_EQ(lm->m_scoreInLevel, 1300); // waiting score booked at the level's end
    // 0.005 s is short of the hundredth; the next step makes 0.011 s and passes it.
    engine::Engine::Tick(0.005f);
    EXPECT_EQ(M_GameData::GetLevelScore(10), 0);
    engine::Engine::Tick(0.006f);
    EXPECT_EQ(M_GameData::GetLevelScore(10), 1300); // the board's hand-over saved it
    Seconds(0.5f);                                  // the flushed timers book nothing twice
    EXPECT_EQ(lm->m_scoreInLevel, 1300);
}

TEST_F(RulesTest, EnergyLadderCountsTheWin) {
    engine::Prefs::SetInt("IsInActivityEnergy", 1);
    // At index 1 a single win is enough: the count goes from 2 to 3 and the prize is marked. At
    // index 2 the win only adds to the total, 5 to 6, with no prize yet.
    engine::Prefs::SetInt("CurrentActivityEnergyIndex", 1);
    engine::Prefs::SetInt("ActivityEnergyOneWinBefLv", 2);
    lm->CheckActivtyEnergyState();
    EXPECT_EQ(engine::Prefs::GetInt("ActivityEnergyIsTakePrize", 0), 1);
    EXPECT_EQ(engine::Prefs::GetInt("ActivityEnergyOneWinCurLv", 0), 3);

    engine::Prefs::SetInt("CurrentActivityEnergyIndex", 2);
    engine::Prefs::SetInt("ActivityEnergyIsTakePrize", 0);
    engine::Prefs::SetInt("ActivityEnergyTotalWinBefLv", 5);
    lm->CheckActivtyEnergyState();
    EXPECT_EQ(engine::Prefs::GetInt("ActivityEnergyIsTakePrize", 0), 0);
    EXPECT_EQ(engine::Prefs::GetInt("ActivityEnergyTotalWinCurLv", 0), 6);

    // The map level is 10 and the newest is now 11. A counted win would have written 7 + 1 = 8, so
    // the 6 from before shows that nothing was stored.
    engine::Prefs::SetInt("Dazev3_LastLevel", 11); // a replayed level counts for nothing
    engine::Prefs::SetInt("ActivityEnergyTotalWinBefLv", 7);
    lm->CheckActivtyEnergyState();
    EXPECT_EQ(engine::Prefs::GetInt("ActivityEnergyTotalWinCurLv", 0), 6);
}

TEST_F(RulesTest, VarianceOverASingleDelta) {
    Goal(1, Collections::Item_G, 10);
    head->hideCondition(2); // one shown slot
    lm->moveOnce();         // stores 0
    // With 10 needed, the progress goes 0, 0.2, 0.6. The changes are 0.2 and 0.4, each 0.1 from
    // their mean of 0.3, so the variance is (0.01 + 0.01) / 2 = 0.01.
    head->ownCount1 = 2;
    lm->moveOnce(); // delta 0.2
    head->ownCount1 = 6;
    const float v = lm->Variance(); // appends 0.4 (0.6 from 0.2): mean 0.3
    ASSERT_EQ(lm->ContributeList.size(), 2u);
    EXPECT_NEAR(v, 0.01f, 1e-5f);
}

TEST_F(RulesTest, LeavingResetsTheStarsOfTheNewestLevelOnly) {
    engine::Prefs::SetInt("Dazev3_Level10", 2);
    engine::Prefs::SetInt("Dazev3_Level9", 3);
    // Destroying the level object stands for leaving it. The map level and the newest level are
    // both 10 here, so the stars go to 0; the default of -1 tells a stored 0 from a missing value.
    engine::DestroyImmediate(lm->gameObject());
    EXPECT_EQ(engine::Prefs::GetInt("Dazev3_Level10", -1), 0);
    // Level 9 is older than the newest level, 10, so its three stars must survive.
    engine::Prefs::SetInt("MapLevel", 9);
    engine::GameObject::Create("LM2").AddComponent<LevelManager>().SetEnabled(false);
    engine::DestroyImmediate(*engine::GameObject::Find("LM2"));
    EXPECT_EQ(engine::Prefs::GetInt("Dazev3_Level9", -1), 3);
}
