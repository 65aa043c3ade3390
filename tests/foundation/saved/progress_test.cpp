// The progress family: newest level, milestones, chapters, button states, failures, the win
// streak and the analytics level ids.
#include "support/PlatformSeen.h"
#include "tests/foundation/saved/saved_fixture.h"

#include "engine/Debug.h"
#include "engine/Resources.h"
#include "foundation/saved/M_LevelState.h"
#include "foundation/tuning/M_Functions.h"

namespace {

// Adds nothing to the fixture, so each test starts with in-memory prefs, reset runtime values,
// cleared platform records and the clock at T0.
class ProgressTest : public SavedStateTest {};

TEST_F(ProgressTest, NewestLevelOnlyRisesAndMilestonesReportOnce) {
    M_GameData::setLastLevel(30);
    EXPECT_EQ(M_GameData::getLastLevel(), 30);
    // The jump from the default level 1 to 30 reports nothing; the milestone of 30 goes out with
    // the step to 31.
    EXPECT_EQ(Sent("attribution"), 0);

    for (int n : {30, 12}) { // equal or lower: nothing written, nothing sent
        // Raised again before each call, because setLastLevel can lower this flag and a change has
        // to come from the call under test.
        M_GameData::isAlreadyShowNovice = true;
        PlatformSeen::Clear();
        M_GameData::setLastLevel(n);
        EXPECT_EQ(M_GameData::getLastLevel(), 30) << n;
        EXPECT_EQ(Sent("attribution"), 0) << n;
        EXPECT_TRUE(M_GameData::isAlreadyShowNovice) << n;
    }
    M_GameData::setLastLevel(31);
    M_GameData::setLastLevel(31); // replaying and winning 30 again
    EXPECT_EQ(M_GameData::getLastLevel(), 31);
    // The records were last cleared inside the loop, so this covers both calls with 31. The total
    // and the count for the id together show that the one event is the milestone.
    EXPECT_EQ(Sent("attribution"), 1);
    EXPECT_EQ(PlatformSeen::Sent("attribution", {"lv31mq"}), 1); // the milestone of 30
}

TEST_F(ProgressTest, ReachingTwentyFiveFromTwentyFourLetsTheNoviceOfferShow) {
    M_GameData::setLastLevel(24);
    // Raised after the step to 24, so that only the step from 24 to 25 can have lowered it.
    M_GameData::isAlreadyShowNovice = true;
    M_GameData::setLastLevel(25);
    EXPECT_FALSE(M_GameData::isAlreadyShowNovice);
}

TEST_F(ProgressTest, ChaptersFollowTheLevelCountsPerMap) {
    // Three maps that hold levels 1 to 50, 51 to 100 and 101 to 160.
    Vals::Inst()._LevelCountPerMap = {50, 50, 60};
    struct Case {
        // Maps and buttons count from 0 while levels count from 1: level 51 is map 1, button 51 -
        // 50 - 1 = 0.
        int level, map, button;
        bool first;
    };
    // Both edges of each map are covered. Level 161 lies past the total of 160 and stays on the
    // last map, with button 161 - 100 - 1 = 60, one beyond that map's last button 59.
    for (const Case c : {Case{1, 0, 0, true}, Case{50, 0, 49, false}, Case{51, 1, 0, true},
                         Case{100, 1, 49, false}, Case{101, 2, 0, true}, Case{160, 2, 59, false},
                         Case{161, 2, 60, false}}) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(M_GameData::GetMapIdFromMapLevel(c.level), c.map);
        EXPECT_EQ(M_GameData::GetBtnIndexFromLevel(c.level), c.button);
        EXPECT_EQ(M_GameData::IsFirstLevelInMap(c.level), c.first);
    }
    EXPECT_EQ(M_GameData::TotalLevelCountBefore(0), 0);
    // The argument is a map index and that map's own levels are left out: 50 + 50 = 100 for map 2.
    EXPECT_EQ(M_GameData::TotalLevelCountBefore(2), 100);
    // Takes a level, not a map: 120 falls in 101 to 160, so the size of map 2 comes back.
    EXPECT_EQ(M_GameData::GetLevelCountFromLevel(120), 60);
    M_GameData::GameMapID(9); // clamped to the last map
    EXPECT_EQ(M_GameData::GameMapID(), 2);
}

TEST_F(ProgressTest, FailuresStopAtFiveAndTheFirstWinReportsThem) {
    M_GameData::setLastLevel(7);
    // Six losses, one more than the cap, so the count has to hold at 5 instead of reaching 6.
    for (int i = 0; i < 6; ++i)
        M_GameData::SetLevelEnd(7, true);
    EXPECT_EQ(M_GameData::GetLevelFailTime(7), 5);
    // The failure count is the column index into the rate table, so the cap also bounds which
    // column is read.
    EXPECT_FLOAT_EQ(M_GameData::GetLevelCollectionRate(7),
                    M_Functions::CollectionRateChange_FailTime[0][5]);

    M_GameData::setLastLevel(8); // the victory raises the newest level first
    M_GameData::SetLevelEnd(7, false);
    // The win removes the key, so the next count for this level starts from nothing.
    EXPECT_FALSE(engine::Prefs::HasKey("LevelFailTime_7"));
    ASSERT_EQ(DesignEvents("Values:FailTimes_Pass:stage0:level_7"), 1);
    // The count travels as text in the field after the event id, and it is the capped 5, not the
    // six losses played.
    EXPECT_EQ(
        PlatformSeen::Design(std::vector<std::string>{"Values:FailTimes_Pass:stage0:level_7", "5"}),
        1);

    // With the newest level at 9, level 7 is no longer the one just passed. The records are not
    // cleared here, so a total still at 1 means the replay sent no second event.
    M_GameData::setLastLevel(9);      // level 8 won too
    M_GameData::SetLevelEnd(7, true); // 7 replayed: lost, then won again
    M_GameData::SetLevelEnd(7, false);
    EXPECT_FALSE(engine::Prefs::HasKey("LevelFailTime_7"));
    EXPECT_EQ(DesignEvents("Values:FailTimes_Pass:stage0:level_7"), 1);
}

TEST_F(ProgressTest, NewestLevelFailuresReadZeroWhileAnOlderLevelIsReplayed) {
    // FailTimes depends on two values, the newest level and the level being played; the stored
    // count is reachable while they are equal.
    M_GameData::setLastLevel(12);
    M_GameData::setMapLevel(12);
    M_GameData::FailTimes(3);
    EXPECT_EQ(M_GameData::FailTimes(), 3);
    M_GameData::setMapLevel(9);
    EXPECT_EQ(M_GameData::FailTimes(), 0);
    M_GameData::FailTimes(4); // written only while the newest level is played
    M_GameData::setMapLevel(12);
    // Reading 3 and not 4 shows that the write during the replay was dropped and that the stored
    // count outlived the detour to level 9.
    EXPECT_EQ(M_GameData::FailTimes(), 3);
}

TEST_F(ProgressTest, WinStreakCountsNewestAndActivityLevelsOnly) {
    M_GameData::setLastLevel(5);
    M_GameData::SetWinLevel(5);
    // Far above the newest level 5, yet it counts as an activity level and takes the streak from 1
    // to 2.
    M_GameData::SetWinLevel(120101);
    EXPECT_EQ(engine::Prefs::GetInt("WinTime", 0), 2);
    // Level 3 is below the newest and no activity level, so winning it sets the streak back to 0
    // instead of leaving it at 2.
    M_GameData::SetWinLevel(3);
    EXPECT_EQ(engine::Prefs::GetInt("WinTime", 0), 0);
}

TEST_F(ProgressTest, LevelPlayedAndItsAnalyticsIds) {
    M_GameData::setMapLevel(12);
    EXPECT_EQ(M_Functions::getDClevelID(), "LV12");
    EXPECT_EQ(M_GameData::GetLevelInfo(), "stage0:level_12");
    M_GameData::isChallengeMod = true;
    EXPECT_EQ(M_Functions::getDClevelID(), "LV12_Challenge");
    // Lowered again so that the activity ids below are read without challenge mode.
    M_GameData::isChallengeMod = false;

    // An activity level: Pearl (1), chapter 2, level 3.
    M_GameData::SetIsInActivity(true);
    M_GameData::SetActivityMap(2, 1);
    engine::Prefs::SetInt("CurrentActivityIndex", 1);
    M_GameData::SetActivityLevel(3);
    // The terms add up to 230003. The analytics name below carries its last five digits, 30003,
    // behind the activity's name.
    EXPECT_EQ(M_GameData::getMapLevel(false), 110000 + 100000 + 20000 + 3);
    // Passing true still gives the ordinary map level set at the top, which the activity level
    // does not overwrite.
    EXPECT_EQ(M_GameData::getMapLevel(true), 12);
    EXPECT_EQ(M_GameData::GetLevelInfo(), "Pearl:level_30003");
}

TEST_F(ProgressTest, ButtonStateComesOnceFromTheLevelFile) {
    M_GameData::setLastLevel(3);
    EXPECT_EQ(M_GameData::getLevelState(2), static_cast<int>(M_LevelState::NORMAL_P));
    EXPECT_EQ(M_GameData::getLevelState(3), static_cast<int>(M_LevelState::NORMAL_P));
    // Level 4 lies above the newest level 3, which gives it the other state.
    EXPECT_EQ(M_GameData::getLevelState(4), static_cast<int>(M_LevelState::NORMAL_N));
    M_GameData::setIsOpenNewLevel(true); // the newest level's unlock still to be shown
    EXPECT_FALSE(M_GameData::IsNewItemUnlock());
    EXPECT_EQ(M_GameData::getLevelState(3), static_cast<int>(M_LevelState::NORMAL_P))
        << "computed once, then read from its key";
    // Without its key the state is worked out again, and this time the pending unlock turns level
    // 3 to NORMAL_N.
    engine::Prefs::DeleteKey("Dazev3_LevelState3");
    EXPECT_EQ(M_GameData::getLevelState(3), static_cast<int>(M_LevelState::NORMAL_N));
    {
        engine::Debug::Capture quiet;
        EXPECT_EQ(M_GameData::getLevelState(99999), 0); // no file: nothing saved
    }
    // The 0 must not be kept, since a saved state is read back without another look at the level
    // file.
    EXPECT_FALSE(engine::Prefs::HasKey("Dazev3_LevelState99999"));
}

TEST_F(ProgressTest, FreshInstallDefaults) {
    // Nothing is set beforehand, so these are the values given for absent keys; levels start at 1,
    // not 0.
    EXPECT_EQ(M_GameData::getLastLevel(), 1);
    EXPECT_EQ(M_GameData::getMapLevel(false), 1);
    EXPECT_TRUE(M_GameData::IsNewItemUnlock());
    EXPECT_FALSE(M_GameData::getIsOpenNewLevel());
    EXPECT_FALSE(M_GameData::IsPlayedInCurrentMap());
}

TEST_F(ProgressTest, StarsKeepTheChallengeListCurrent) {
    M_GameData::setLevelStar(4, 2);
    M_GameData::setLevelStar(4, 1);
    M_GameData::setLevelStar(6, 3);
    // Two results below three stars list level 4 once, and level 6 with its full three stars stays
    // out.
    EXPECT_EQ(M_GameData::m_UnFullStarLevelList, std::vector<int>{4});
    M_GameData::setLevelStar(4, 3);
    EXPECT_TRUE(M_GameData::m_UnFullStarLevelList.empty());
    // Levels 4 and 6 hold three stars each, so the sum for 6 takes in level 6 itself.
    EXPECT_EQ(M_GameData::getTotalStar(6), 6);
    M_GameData::SetLevelScore(4, 900);
    M_GameData::SetLevelScore(4, 500); // a lower score is not written
    EXPECT_EQ(M_GameData::GetLevelScore(4), 900);
}

} // namespace
