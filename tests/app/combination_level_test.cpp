// The shipped level whose start board holds only swappable specials under a field of ropes:
// played headless, its automatic step swaps them, so the combinations, the five-match started
// by a swap and the square special's flight all run in a whole game.
#include <gtest/gtest.h>

#include <string>

#include "engine/Debug.h"
#include "level/LevelSession.h"
#include "tests/app/board_faults.h"

namespace {

TEST(CombinationLevel, SwapsItsSpecialsAndEndsWon) {
    engine::Debug::SetEnabled(true);
    engine::Debug::Capture log;
    LevelSession::Options o;
    o.level = 29;
    o.seed = 1;
    o.checks = true;
    const LevelOutcome r = LevelSession::PlayLevel(o);
    EXPECT_EQ(r.end, PlayEnd::Won) << PlayEndName(r.end) << " " << r.error;
    EXPECT_EQ(r.clearCountFaults, 0);
    // A square special swapped with a cross flies off with the cross's blast.
    EXPECT_TRUE(log.Contains("交换消除的 index = 1031", engine::Debug::Level::Log));
    // The five-match swapped with a candy clears that candy's colour.
    EXPECT_TRUE(log.Contains("交换消除的 index = 1050", engine::Debug::Level::Log));
    EXPECT_TRUE(log.Contains("五消元件跳", engine::Debug::Level::Log));
    // The bonus phase turned the moves left into specials, and the win was saved.
    EXPECT_GT(r.bonusMoves, 0);
    EXPECT_TRUE(r.resultSaved);
    EXPECT_EQ(boardfaults::Of(r), "");
}

} // namespace

namespace {

// A shipped level the automatic step loses (level 5, seed 1: 30 moves) reaches the
// out-of-moves offer, answered each way: the exit ends it lost with its failure counted; five
// moves for gold (up to five times) give moves; with a rewarded video the level ends too.
TEST(OutOfMovesOffer, ALostLevelEndsWhateverTheAnswer) {
    using Answer = LevelSession::Options::OutOfMoves;
    for (Answer a : {Answer::Exit, Answer::Gold, Answer::Video}) {
        SCOPED_TRACE(static_cast<int>(a));
        LevelSession::Options o;
        o.level = 5;
        o.seed = 1;
        o.checks = true;
        o.outOfMoves = a;
        const LevelOutcome r = LevelSession::PlayLevel(o);
        EXPECT_TRUE(r.end == PlayEnd::Won || r.end == PlayEnd::Lost) << PlayEndName(r.end);
        EXPECT_TRUE(r.resultSaved);
        EXPECT_EQ(boardfaults::Of(r), "");
        if (a == Answer::Exit) {
            EXPECT_EQ(r.end, PlayEnd::Lost);
            EXPECT_EQ(r.movesLimit, 30);
            EXPECT_EQ(r.movesUsed, 30);
        } else if (a == Answer::Gold) {
            EXPECT_GE(r.movesLimit, 30 + 5) << "no moves bought";
            if (r.end == PlayEnd::Lost) {
                EXPECT_EQ(r.movesLimit, 30 + 5 * 5);
            }
        } else {
            EXPECT_GE(r.movesLimit, 30);
        }
    }
}

} // namespace
