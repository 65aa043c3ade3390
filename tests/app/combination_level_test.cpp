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
    EXPECT_EQ(r.end, PlayEnd::Won) << PlayEndName(r.end) << " " << r.error;
    EXPECT_EQ(r.clearCountFaults, 0);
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

namespace {

// A shipped level lost headless passes through the out-of-moves offer, answered each way.
TEST(OutOfMovesOffer, ALostLevelEndsWhateverTheAnswer) {
    using Answer = LevelSession::Options::OutOfMoves;
    for (Answer a : {Answer::Exit, Answer::Gold, Answer::Video}) {
        SCOPED_TRACE(static_cast<int>(a));
        engine::Debug::SetEnabled(false);
        LevelSession::Options o;
        o.level = 3;
        o.seed = 1;
        o.checks = true;
        o.outOfMoves = a;
        const LevelOutcome r = LevelSession::PlayLevel(o);
        engine::Debug::SetEnabled(true);
        EXPECT_TRUE(r.end == PlayEnd::Won || r.end == PlayEnd::Lost) << PlayEndName(r.end);
        if (a == Answer::Exit) {
            EXPECT_EQ(r.movesLimit, 25);
        }
        // Five continues for gold, five moves each.
        if (a == Answer::Gold && r.end == PlayEnd::Lost) {
            EXPECT_EQ(r.movesLimit, 25 + 5 * 5);
        }
        if (a == Answer::Video) {
            EXPECT_GE(r.movesLimit, 25);
        }
    }
}

} // namespace
