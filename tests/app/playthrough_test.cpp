// Whole levels played headless by the board's automatic step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/LevelSession.h"
#include "engine/Debug.h"
#include "tests/app/board_faults.h"

namespace {

// Every shipped level, with two seeds, ends won or lost within the frame budget, never shows
// a run of three on a settled board and never a negative clear count.
class Playthrough : public ::testing::TestWithParam<int> {};

TEST_P(Playthrough, EveryShippedLevelEndsCleanly) {
    const int level = GetParam();
    for (unsigned seed : {1u, 2u}) {
        engine::Debug::SetEnabled(false);
        LevelSession::Options o;
        o.level = level;
        o.seed = seed;
        o.checks = true;
        const LevelOutcome r = LevelSession::PlayLevel(o);
        engine::Debug::SetEnabled(true);
        std::string where = "level " + std::to_string(level) + " seed " + std::to_string(seed) +
                            ": " + PlayEndName(r.end) + " after " + std::to_string(r.frames) +
                            " frames, " + std::to_string(r.movesUsed) + " moves " + r.error;
        if (r.end == PlayEnd::Stalled)
            where += " waiting in turn state " + std::to_string(r.turnState) + " with " +
                     std::to_string(r.clearsRunning) + " clears running" +
                     (r.moveArmed ? "" : ", no move armed");
        EXPECT_TRUE(r.end == PlayEnd::Won || r.end == PlayEnd::Lost) << where;
        EXPECT_FALSE(r.noMoveLeft) << where << ": the board was left without a move";
        EXPECT_LT(r.frames, o.maxFrames) << where;
        EXPECT_EQ(r.settledRunFrames, 0) << where << " " << r.firstFault;
        EXPECT_EQ(r.clearCountFaults, 0) << where << " " << r.firstFault;
        EXPECT_EQ(boardfaults::Of(r), "") << where;
        EXPECT_TRUE(r.resultSaved) << where << ": the end was not handed over";
        EXPECT_GT(r.movesUsed, 0) << where;
        EXPECT_LE(r.movesUsed, r.movesLimit) << where;
        EXPECT_GE(r.stars, 0);
        EXPECT_LE(r.stars, 3);
        // The bonus phase turns every move left into 1000 points: a won level, early or
        // late, reaches at least its first star.
        if (r.end == PlayEnd::Won) {
            EXPECT_GE(r.stars, 1) << where;
        }
    }
}

std::vector<int> Levels() {
    std::vector<int> levels = LevelSession::ShippedLevels();
    if (levels.empty()) levels.push_back(1); // reports the missing resources as a failure
    return levels;
}

INSTANTIATE_TEST_SUITE_P(Shipped, Playthrough, ::testing::ValuesIn(Levels()),
                         [](const auto& test) { return "Level" + std::to_string(test.param); });

TEST(ShippedLevels, FoundUnderTheResourceRoot) {
    const auto levels = LevelSession::ShippedLevels();
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(levels.front(), 1);
}

// Same level and seed: the same moves and the same final board. Another seed: another game.
TEST(Determinism, SameSeedSameGameOtherSeedOtherGame) {
    engine::Debug::SetEnabled(false);
    auto play = [](unsigned seed) {
        LevelSession::Options o;
        o.level = 1;
        o.seed = seed;
        return LevelSession::PlayLevel(o);
    };
    const LevelOutcome a = play(7), b = play(7), c = play(8);
    engine::Debug::SetEnabled(true);
    ASSERT_FALSE(a.moves.empty());
    ASSERT_EQ(a.moves.size(), b.moves.size());
    for (size_t i = 0; i < a.moves.size(); ++i) {
        EXPECT_EQ(a.moves[i].from, b.moves[i].from) << "move " << i + 1;
        EXPECT_EQ(a.moves[i].to, b.moves[i].to) << "move " << i + 1;
        EXPECT_EQ(a.moves[i].score, b.moves[i].score) << "move " << i + 1;
    }
    EXPECT_EQ(a.boardHash, b.boardHash);
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.score, b.score);
    bool sameMoves = a.moves.size() == c.moves.size();
    for (size_t i = 0; sameMoves && i < a.moves.size(); ++i)
        sameMoves = a.moves[i].from == c.moves[i].from && a.moves[i].to == c.moves[i].to;
    EXPECT_FALSE(sameMoves && a.boardHash == c.boardHash);
}

} // namespace
