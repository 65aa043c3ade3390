// Whole levels played headless through the level session: bomb boxes end their level, and
// the pre-level gifts fly in before the first move.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/PlatformSeen.h"
#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "foundation/enums/M_GameState.h"
#include "foundation/helpers/Glb.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "platform/Aux_PlatformAndroid.h"
#include "level/LevelSession.h"
#include "tests/app/board_faults.h"

namespace {

// Level 24 holds bomb boxes: whichever way the boxes count, the level ends.
TEST(LevelEndPlay, TheBombBoxLevelEndsOnEverySeed) {
    for (unsigned seed = 1; seed <= 8; ++seed) {
        LevelSession::Options o;
        o.level = 24;
        o.seed = seed;
        o.maxFrames = 60L * 60 * 15;
        const LevelOutcome r = LevelSession::PlayLevel(o);
        EXPECT_TRUE(r.end == PlayEnd::Won || r.end == PlayEnd::Lost)
            << "seed " << seed << ": " << PlayEndName(r.end) << " in " << r.turnStateName;
        EXPECT_EQ(boardfaults::Of(r), "") << "seed " << seed;
    }
}

// Each pre-level item chosen alone: its gift stands on the board when play starts, and the
// level still plays to its end.
TEST(LevelEndPlay, EachPreLevelItemFliesInAndTheLevelEnds) {
    const M_ItemType gifts[] = {M_ItemType::FourMarch_Column, M_ItemType::CrossMarch,
                                M_ItemType::FiveMarch};
    for (int index = 1; index <= 3; ++index) {
        SCOPED_TRACE(index);
        LevelSession::Options o;
        o.level = 3;
        o.preItems[static_cast<std::size_t>(index)] = true;
        LevelSession session(o);
        M_GamePlay* gp = M_GamePlay::Instance.get();
        ASSERT_NE(gp, nullptr);
        bool started = false;
        while (session.Step()) {
            if (gp->m_gameState() == M_GameState::playing) {
                started = true;
                break;
            }
        }
        ASSERT_TRUE(started);
        const engine::Vector2 cell = gp->m_kPreItemInPos[static_cast<std::size_t>(index)];
        const ItemManager* gift = gp->ItemAt(static_cast<int>(cell.x), static_cast<int>(cell.y));
        ASSERT_NE(gift, nullptr);
        EXPECT_EQ(gift->ItemType, gifts[index - 1]);
        EXPECT_FALSE(gp->_havePreItem);
        const LevelOutcome& r = session.Play();
        EXPECT_TRUE(r.end == PlayEnd::Won || r.end == PlayEnd::Lost) << PlayEndName(r.end);
        EXPECT_EQ(boardfaults::Of(r), "");
    }
}

} // namespace

namespace {

// A won level over saved-state fixtures: the hand-over requests the win's interstitial only
// with ads on, and a running energy activity's track moves on the win.
TEST(LevelEndPlay, AWonLevelOverSavedStateFixtures) {
    struct Case {
        const char* name;
        std::function<void()> fixture;
        int interstitials;
    };
    const Case cases[] = {
        {"fresh", [] {}, 1},
        {"ads off", [] { M_GameData::SetIsPlayAds(false); }, 0},
        {"VIP", [] { M_GameData::SetVIPState(VIPState::Subscribe); }, 1},
        {"unlimited lives",
         [] { M_GameData::SetUnlimitedLivesTimeStamp(7200, ResourceItemType::Test); }, 1},
        {"energy activity",
         [] {
             M_GameData::SetIsInActivityEnergy(true);
             engine::Prefs::SetInt("CurrentActivityEnergyIndex", 1);
             M_GameData::SetActivityEnergyOneWinBefLv(2);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelSession::Options o;
        o.level = 12; // won with seed 1
        o.savedState = [&c] {
            engine::Prefs::SetInt("Dazev3_LastLevel", 12);
            c.fixture();
        };
        LevelSession session(o);
        const LevelOutcome& r = session.Play();
        ASSERT_EQ(r.end, PlayEnd::Won) << PlayEndName(r.end);
        EXPECT_TRUE(r.resultSaved); // the session ran the hand-over before it reported the end
        EXPECT_EQ(boardfaults::Of(r), "");
        const int requests =
            PlatformSeen::Asked("showAdInter", {M_Functions::Event_Count_AdsShow_Inter_LevelPass});
        EXPECT_EQ(requests, c.interstitials);
        EXPECT_EQ(M_GameData::GetLevelScore(12), r.score);
        EXPECT_FALSE(M_GameData::getHeartUse()) << "a won level costs no heart";
        if (std::string(c.name) == "energy activity") {
            EXPECT_EQ(M_GameData::GetActivityEnergyOneWinCurLv(), 3);
            EXPECT_TRUE(M_GameData::GetActivityEnergyTakePrize());
        }
        if (std::string(c.name) == "VIP") {
            EXPECT_EQ(M_GameData::GetHeartUpperLimitCount(), 7);
        }
    }
}

} // namespace
