// The RichMan board over the map: the point-to-level table, rolls as (point, face) with their
// prize stops, payments and level starts, the walk back after a loss, a pending level, a
// pending flag on point 0 and a payment cut off.
#include "tests/activities/solo_fixture.h"

#include "activities/ActivityRichMan.h"

namespace {

class RichMan : public SoloTest {
protected:
    void SetUp() override {
        SoloTest::SetUp();
        StartRun(ActivityName::RichMan);
        for (int p : ActivityRichMan::PrizeLevelPoint)
            engine::Prefs::SetInt(ActivityRichMan::PrizeKey(p), 0);
        engine::Prefs::SetInt("LastPoint_RichMan", 0);
        engine::Prefs::SetInt("CompleteLastLevel_RichMan", 1);
    }
    ActivityRichMan& OpenAt(int point) {
        engine::Prefs::SetInt("LastPoint_RichMan", point);
        return Open<ActivityRichMan>();
    }
    // The pack's claim reaching the hub: the next reward step, then the board's call back.
    void Claim(ActivityRichMan& p) {
        // The box opened and its pack was claimed.
        if (engine::SkeletonGraphic* box = map->_giftBoxAnim.get())
            box->gameObject().SetActive(false);
        M_GameData::SetActivityNextRewardIndex(M_GameData::GetActivityNextRewardIndex() + 1);
        M_GameData::SetActivityTakePrize(false);
        p.CallBack();
    }
    static bool DieReady(ActivityRichMan& p) {
        return p.diceButton->gameObject().activeSelf() && !p.PlayButton->activeSelf();
    }
    // Ticks until the board rests (nothing running), a payment waits or a level starts (its
    // curtain is taken away); answers the levels started.
    int Settle(ActivityRichMan& p) {
        engine::Ref<ActivityRichMan> live(&p);
        int levels = 0;
        for (int frame = 0; frame < 8 * 60; ++frame) {
            engine::Engine::Tick(1.0f / 60.0f);
            levels += LevelsStarted();
            if (levels > 0 || !live || !live->doingSomthing || GiftBoxUp()) break;
        }
        return levels;
    }
    bool TokenOn(ActivityRichMan& p, int point) const {
        return Distance(*p.smallPerson, *p.levelPoints->GetChild(point)) < 0.01f;
    }
};

TEST(RichManBoard, PointsAndTheirLevels) {
    for (const auto& [point, levelOf] :
         {std::pair{1, 1}, std::pair{6, 6}, std::pair{8, 7}, std::pair{11, 10}, std::pair{14, 13},
          std::pair{16, 14}, std::pair{21, 19}, std::pair{23, 20}, std::pair{25, 22}})
        EXPECT_EQ(ActivityRichMan::TransferLevelPointToMapIndex(point), levelOf) << point;
}

TEST_F(RichMan, ASixFromFiveStopsAtSevenPaysThenWalksToElevenAndStartsLevelTen) {
    ActivityRichMan& p = OpenAt(5);
    ASSERT_EQ(p.LastPoint(), 26);
    EXPECT_EQ(p.existPrizePoint, (std::vector<int>{7, 15, 22, 26}));
    p.RollFace(6);
    EXPECT_TRUE(p.doingSomthing);
    p.RollFace(3);
    p.CloseButtonClick();
    EXPECT_FALSE(p.isEnd) << "no second roll, no close during a move";
    Seconds(2.0f);
    EXPECT_EQ(engine::Prefs::GetInt("LastPoint_RichMan", 0), 11) << "the roll's target";
    EXPECT_EQ(engine::Prefs::GetInt("CompleteLastLevel_RichMan", 1), 0);
    EXPECT_TRUE(TokenOn(p, 7));
    EXPECT_EQ(engine::Prefs::GetInt("RichManCurrentPrizeLevel", 0), 7);
    EXPECT_EQ(p.remindStepNum, 4);
    EXPECT_TRUE(GiftBoxUp()) << "group 0 is paid through the map's gift";
    EXPECT_EQ(LevelsStarted(), 0);
    Claim(p);
    EXPECT_EQ(engine::Prefs::GetInt("PrizeLevelPoint_RichMan7", 0), 1);
    EXPECT_EQ(Settle(p), 1) << "the landing point's level starts at once";
    EXPECT_TRUE(TokenOn(p, 11));
    EXPECT_EQ(M_GameData::GetActivityLevel(), 10);
    EXPECT_EQ(M_GameData::getMapLevel(false), 310000 + 10);
}

TEST_F(RichMan, RollsAsPointAndFace) {
    struct Case {
        int from, face;
        int stop;  // where the token stands when the walk ends or pauses for a payment
        bool pays; // a prize point stopped it
        int after; // where it stands once the claim's walk is over
        int level; // the level that started (0: none, the die is ready)
    };
    for (const Case c :
         {Case{1, 6, 7, true, 7, 0}, Case{8, 2, 10, false, 10, 9}, Case{12, 3, 15, true, 15, 0},
          Case{24, 6, 26, true, 26, 0}, Case{20, 4, 22, true, 24, 21}}) {
        SCOPED_TRACE("from " + std::to_string(c.from) + " face " + std::to_string(c.face));
        for (int prize : ActivityRichMan::PrizeLevelPoint)
            engine::Prefs::SetInt(ActivityRichMan::PrizeKey(prize), prize < c.from ? 1 : 0);
        M_GameData::SetActivityLevel(1);
        (void)LevelsStarted();
        ActivityRichMan& p = OpenAt(c.from);
        engine::Ref<ActivityRichMan> live(&p);
        p.RollFace(c.face);
        int levels = Settle(p);
        EXPECT_TRUE(TokenOn(p, c.stop));
        EXPECT_EQ(GiftBoxUp(), c.pays);
        if (c.pays) Claim(p);
        if (c.after == 26) {
            EXPECT_TRUE(p.isEnd) << "the last prize closes the board";
            EXPECT_TRUE(M_GameData::IsActivityHaveFinished(ActivityName::RichMan));
            Seconds(1.0f);
            EXPECT_FALSE(live) << "slid out and gone";
            continue;
        }
        if (c.pays) levels += Settle(p);
        ASSERT_TRUE(live);
        EXPECT_TRUE(TokenOn(p, c.after));
        EXPECT_EQ(levels, c.level ? 1 : 0);
        if (c.level) {
            EXPECT_EQ(M_GameData::GetActivityLevel(), c.level);
        } else {
            EXPECT_TRUE(DieReady(p)) << "an exact prize landing leaves the die ready";
            EXPECT_FALSE(p.doingSomthing);
            EXPECT_EQ(engine::Prefs::GetInt("CompleteLastLevel_RichMan", 0), 1);
        }
        engine::Destroy(p.gameObject().transform().root().gameObject());
        Seconds(0.1f);
    }
}

TEST_F(RichMan, FromTwentyFourEveryRollMovesAtMostTwo) {
    for (int prize : {7, 15, 22})
        engine::Prefs::SetInt(ActivityRichMan::PrizeKey(prize), 1);
    ActivityRichMan& p = OpenAt(24);
    p.RollFace(5);
    Seconds(2.0f);
    EXPECT_EQ(engine::Prefs::GetInt("LastPoint_RichMan", 0), 26);
    EXPECT_TRUE(TokenOn(p, 26));
    EXPECT_EQ(M_GameData::MonthlyActivityCalendarStamp(), 1) << "the last point stamps the month";
}

TEST_F(RichMan, ALossAtTwelveWalksBackToTheStartAndSevenStaysOpen) {
    engine::Prefs::SetInt(ActivityRichMan::PrizeKey(7), 1);
    M_GameData::SetActivityNextRewardIndex(1);
    hub->activityIsFail = true;
    map->lastActivityLevel = 12; // the map put the token's saved point back to 0
    ActivityRichMan& p = OpenAt(0);
    EXPECT_TRUE(TokenOn(p, 12));
    EXPECT_TRUE(p.doingSomthing);
    p.RollFace(2);
    Seconds(5.5f);
    EXPECT_TRUE(TokenOn(p, 0));
    EXPECT_FALSE(p.doingSomthing);
    EXPECT_FALSE(hub->activityIsFail);
    EXPECT_EQ(p.existPrizePoint, (std::vector<int>{15, 22, 26}));
    engine::Transform* seven = p.levelPoints->GetChild(7);
    EXPECT_TRUE(seven->GetChild(1)->gameObject().activeSelf()) << "open";
    EXPECT_FALSE(seven->GetChild(0)->gameObject().activeSelf());
    // Later, past 7 without a stop: the next payment waits at 15, for the next group.
    engine::Destroy(p.gameObject());
    Seconds(0.1f);
    ActivityRichMan& later = OpenAt(5);
    later.RollFace(4);
    EXPECT_EQ(Settle(later), 1);
    EXPECT_FALSE(GiftBoxUp());
    EXPECT_EQ(M_GameData::GetActivityLevel(), 8);
    EXPECT_EQ(later.existPrizePoint.front(), 15);
    EXPECT_EQ(M_GameData::GetActivityNextRewardIndex(), 1);
}

TEST_F(RichMan, QuittingBeforeASwapLeavesThePendingLevelsPlay) {
    engine::Prefs::SetInt(ActivityRichMan::PrizeKey(7), 1);
    engine::Prefs::SetInt("CompleteLastLevel_RichMan", 0);
    ActivityRichMan& p = OpenAt(11);
    EXPECT_TRUE(TokenOn(p, 11));
    EXPECT_TRUE(p.PlayButton->activeSelf());
    EXPECT_FALSE(p.diceButton->gameObject().activeSelf());
    p.PlayStart();
    p.PlayStart();
    EXPECT_EQ(LevelsStarted(), 1);
    EXPECT_EQ(M_GameData::GetActivityLevel(), 10);
}

TEST_F(RichMan, APendingFlagOnTheStartLeavesTheDieReady) {
    engine::Prefs::SetInt("CompleteLastLevel_RichMan", 0);
    ActivityRichMan& p = OpenAt(0);
    EXPECT_TRUE(DieReady(p));
    p.RollFace(3);
    EXPECT_TRUE(p.doingSomthing);
}

TEST_F(RichMan, APaymentCutOffStartsAgainAtTheNextOpening) {
    // The game closed while the gift of point 7 waited; the roll had aimed at 11.
    engine::Prefs::SetInt("CompleteLastLevel_RichMan", 0);
    ActivityRichMan& p = OpenAt(11);
    EXPECT_TRUE(p.doingSomthing);
    EXPECT_EQ(engine::Prefs::GetInt("RichManCurrentPrizeLevel", 0), 7);
    EXPECT_TRUE(GiftBoxUp());
    Claim(p);
    EXPECT_EQ(engine::Prefs::GetInt("PrizeLevelPoint_RichMan7", 0), 1);
    EXPECT_FALSE(p.doingSomthing);
    EXPECT_TRUE(p.PlayButton->activeSelf()) << "the level of 11 is still to play";
}

} // namespace
