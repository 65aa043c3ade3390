// Whole levels played headless through the level session: bomb boxes end their level, and
// the pre-level gifts fly in before the first move.
#include <gtest/gtest.h>

#include <string>

#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "foundation/enums/M_GameState.h"
#include "level/LevelSession.h"

namespace {

// Level 24 holds bomb boxes: whichever way the boxes count, the level ends.
TEST(LevelEndPlay, TheBombBoxLevelEndsOnEverySeed) {
    for (unsigned seed = 1; seed <= 8; ++seed) {
        LevelSession::Options o;
        o.level = 24;
        o.seed = seed;
        o.maxFrames = 60L * 60 * 15;
        const LevelOutcome r = LevelSession::PlayLevel(o);
        EXPECT_TRUE(r.end == LevelEnd::Won || r.end == LevelEnd::Lost)
            << "seed " << seed << ": " << LevelEndName(r.end) << " in " << r.turnStateName;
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
        EXPECT_TRUE(r.end == LevelEnd::Won || r.end == LevelEnd::Lost) << LevelEndName(r.end);
    }
}

} // namespace
