// The shipped level whose start board holds only swappable specials under a field of ropes:
// played headless, its automatic step swaps them, so the combinations, the five-match started
// by a swap and the square special's flight all run in a whole game.
#include <gtest/gtest.h>

#include <string>

#include "engine/Debug.h"
#include "level/LevelSession.h"

namespace {

TEST(CombinationLevel, SwapsItsSpecialsAndEndsWon) {
    engine::Debug::SetEnabled(true);
    engine::Debug::Capture log;
    LevelSession::Options o;
    o.level = 29;
    o.seed = 2;
    o.checks = true;
    const LevelOutcome r = LevelSession::PlayLevel(o);
    EXPECT_EQ(r.end, LevelEnd::Won) << LevelEndName(r.end) << " " << r.error;
    EXPECT_EQ(r.negativeClearFrames, 0);
    // A square special swapped with a cross flies off with the cross's blast.
    EXPECT_TRUE(log.Contains("交换消除的 index = 1031", engine::Debug::Level::Log));
    // The five-match swapped with a candy clears that candy's colour.
    EXPECT_TRUE(log.Contains("交换消除的 index = 1050", engine::Debug::Level::Log));
    EXPECT_TRUE(log.Contains("五消元件跳", engine::Debug::Level::Log));
    for (const char* name : {"checkExchangeExplosion", "doFiveMarchExpolosin", "StartASquareMarch",
                             "HarvestStepChange"})
        EXPECT_FALSE(log.Contains(std::string("[stand-in] ") + name, engine::Debug::Level::Log))
            << name;
}

} // namespace
