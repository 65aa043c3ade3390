// Level files nobody shipped, played headless to their end: random valid levels from a
// seeded generator, and the reduced files of faults found that way (fixtures/levels/played).
//
// FIZZLEPOP_STRESS_LEVELS=N plays N generated levels instead of the default few dozen;
// FIZZLEPOP_STRESS_FIRST=S starts at seed S; FIZZLEPOP_STRESS_DUMP=DIR writes each level's
// text to DIR/<seed>.txt.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "level/LevelSession.h"
#include "engine/Debug.h"
#include "engine/Resources.h"
#include "tests/app/board_faults.h"
#include "tests/app/level_gen.h"
#include "support/LevelRoot.h"

namespace fs = std::filesystem;

namespace {

constexpr int kLevel = 9999; // a number no shipped level and no per-level table uses

long EnvNumber(const char* name, long fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    char* end = nullptr;
    const long n = std::strtol(v, &end, 10);
    return end && *end == '\0' && n > 0 ? n : fallback;
}

using testsupport::LevelRoot;

// Played with the board checks on: the game's log goes to standard error (shown for a failing
// test) and its error lines are kept.
LevelOutcome Play(const LevelRoot& root, const std::string& text, unsigned seed,
                  long maxFrames = 60L * 60 * 15 /* 15 simulated minutes */) {
    root.Write(kLevel, text);
    LevelSession::Options o;
    o.level = kLevel;
    o.seed = seed;
    o.checks = true;
    o.maxFrames = maxFrames;
    return LevelSession::PlayLevel(std::move(o));
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Describe(const LevelOutcome& r) {
    return std::string(PlayEndName(r.end)) + " after " + std::to_string(r.frames) + " frames, " +
           std::to_string(r.movesUsed) + " of " + std::to_string(r.movesLimit) +
           " moves, turn state " + std::to_string(r.turnState) + ", clears running " +
           std::to_string(r.clearsRunning) + (r.moveArmed ? "" : ", no move found") +
           (r.error.empty() ? "" : ", " + r.error) +
           (r.firstFault.empty() ? "" : ", " + r.firstFault);
}

// What every level must do: end won or lost within the budget, or be refused with a
// reason; never a run of three on a settled board or a negative clear count.
void ExpectCleanEnd(const LevelOutcome& r, const std::string& where, bool mayRefuse) {
    if (r.end == PlayEnd::Error) {
        EXPECT_TRUE(mayRefuse) << where << ": " << Describe(r);
        EXPECT_FALSE(r.error.empty()) << where;
        return;
    }
    EXPECT_TRUE(r.end == PlayEnd::Won || r.end == PlayEnd::Lost) << where << ": " << Describe(r);
    EXPECT_EQ(r.settledRunFrames, 0) << where << ": " << Describe(r);
    EXPECT_EQ(r.clearCountFaults, 0) << where << ": " << Describe(r);
    EXPECT_EQ(boardfaults::Of(r), "") << where;
    EXPECT_LE(r.movesUsed, r.movesLimit) << where;
}

TEST(GeneratedLevels, GeneratorIsSeededAndWritesWholeBoards) {
    const levelgen::Level a = levelgen::Generate(5), b = levelgen::Generate(5);
    EXPECT_EQ(a.text, b.text);
    EXPECT_NE(levelgen::Generate(6).text, a.text);
    for (unsigned seed = 1; seed <= 50; ++seed) {
        std::istringstream in(levelgen::Generate(seed).text);
        std::string line;
        int upperRows = -1;
        while (std::getline(in, line)) {
            if (line == "MATRIX_UP")
                upperRows = 0;
            else if (upperRows >= 0 && upperRows < 9 && !line.empty() && line[0] >= '0' &&
                     line[0] <= '9')
                ++upperRows;
            else if (upperRows >= 0 && upperRows < 9)
                break;
        }
        EXPECT_EQ(upperRows, 9) << "seed " << seed;
    }
}

// Generated levels: each is read, set up and played by the automatic step to its end.
TEST(GeneratedLevels, EveryGeneratedLevelEndsCleanly) {
    const long count = EnvNumber("FIZZLEPOP_STRESS_LEVELS", 30);
    const long first = EnvNumber("FIZZLEPOP_STRESS_FIRST", 1);
    const char* dump = std::getenv("FIZZLEPOP_STRESS_DUMP");
    if (dump && *dump) fs::create_directories(dump);
    LevelRoot root("levels");
    for (long seed = first; seed < first + count; ++seed) {
        const levelgen::Level lv = levelgen::Generate(static_cast<unsigned>(seed));
        if (dump && *dump)
            std::ofstream(fs::path(dump) / (std::to_string(seed) + ".txt")) << lv.text;
        std::string features;
        for (const auto& f : lv.features)
            features += (features.empty() ? "" : ", ") + f;
        const LevelOutcome r = Play(root, lv.text, static_cast<unsigned>(seed));
        // A generated level is valid: a refusal is a fault of the generator or the reader. A
        // stall fails too.
        ExpectCleanEnd(r,
                       "generated level " + std::to_string(seed) + " (" + features +
                           ")\nreplay: FIZZLEPOP_STRESS_FIRST=" + std::to_string(seed) +
                           " FIZZLEPOP_STRESS_LEVELS=1 build/tests/test_app "
                           "--gtest_filter=GeneratedLevels.EveryGeneratedLevelEndsCleanly\n",
                       false);
    }
}

// FIZZLEPOP_STRESS_FILE=FILE (with FIZZLEPOP_STRESS_FIRST as the seed) plays one level
// file by the same checks, for reducing a fault found above.
TEST(GeneratedLevels, FileNamedByTheEnvironment) {
    const char* file = std::getenv("FIZZLEPOP_STRESS_FILE");
    if (!file || !*file) GTEST_SKIP() << "FIZZLEPOP_STRESS_FILE is not set";
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << file;
    std::stringstream text;
    text << in.rdbuf();
    LevelRoot root("levels");
    const auto seed = static_cast<unsigned>(EnvNumber("FIZZLEPOP_STRESS_FIRST", 1));
    ExpectCleanEnd(Play(root, text.str(), seed), file, true);
}

// Reduced level files of faults found by the generator, each played with a few seeds; a file
// whose name ends in _s<N> is also played with seed N, the seed that found it.
std::vector<std::string> PlayedFixtures() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e :
         fs::directory_iterator(fs::path(FIZZLEPOP_TEST_FIXTURES) / "levels" / "played", ec))
        if (e.path().extension() == ".txt") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    if (names.empty()) names.push_back("none");
    return names;
}

class PlayedFixture : public ::testing::TestWithParam<std::string> {};

TEST_P(PlayedFixture, EndsCleanly) {
    const fs::path file =
        fs::path(FIZZLEPOP_TEST_FIXTURES) / "levels" / "played" / (GetParam() + ".txt");
    if (!fs::exists(file)) GTEST_SKIP() << "no played fixtures yet";
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    LevelRoot root("levels");
    std::vector<unsigned> seeds = {1u, 2u};
    const std::string name = GetParam();
    if (const auto at = name.rfind("_s"); at != std::string::npos)
        seeds.push_back(static_cast<unsigned>(std::strtoul(name.c_str() + at + 2, nullptr, 10)));
    for (unsigned seed : seeds) {
        const LevelOutcome r = Play(root, text.str(), seed);
        ExpectCleanEnd(r, file.filename().string() + " seed " + std::to_string(seed), false);
    }
}

// A board of two colours cascades for minutes of play, as its rates allow (the level's, not a
// fault), and meets what other boards rarely do: five-match specials set off when every
// candy left is already being cleared (no colour to take), and runs long enough to put two
// new special candies in one record. Neither may name a blast for colour 0 or lose a special
// candy's step.
TEST(FaultLevels, TwoColourCascadesNameEveryBlastAndMakeEverySpecial) {
    const std::string text =
        ReadFile(fs::path(FIZZLEPOP_TEST_FIXTURES) / "levels" / "faults" / "two_colours.txt");
    ASSERT_FALSE(text.empty());
    LevelRoot root("levels");
    for (unsigned seed : {3u, 4u}) {
        const LevelOutcome r = Play(root, text, seed, 60L * 60 * 12);
        EXPECT_EQ(boardfaults::Of(r), "") << "seed " << seed;
        EXPECT_EQ(r.clearCountFaults, 0) << "seed " << seed << " " << r.firstFault;
    }
}

// Jelly spreads over empty cells too, and here it covers every drop cell of the top row: no
// candy comes in, the board has no move and the shuffle cannot deal one, so the board waits for
// a booster. The automatic player hammers the jellies that seal the columns (a hammered jelly
// opens its square), waits for each hammer's turn to end before it judges the board again, and
// play goes on with candies coming in: the level ends on its moves, its result saved.
TEST(FaultLevels, JellySealingTheDropsIsHammeredOpenAndTheLevelEndsOnItsMoves) {
    const std::string text = ReadFile(fs::path(FIZZLEPOP_TEST_FIXTURES) / "levels" / "faults" /
                                      "jelly_seals_the_drops.txt");
    ASSERT_FALSE(text.empty());
    LevelRoot root("levels");
    const LevelOutcome r = Play(root, text, 8781);
    EXPECT_FALSE(r.noMoveLeft) << Describe(r);
    EXPECT_EQ(r.end, PlayEnd::Lost) << Describe(r);
    EXPECT_TRUE(r.resultSaved) << Describe(r);
    EXPECT_EQ(r.movesUsed, r.movesLimit) << Describe(r);
    // The dead board was met and mended by hammers alone, no more than one per column: a hammer
    // launched every turn before the board had looked for a move would be many more.
    EXPECT_FALSE(r.boostersUsed.empty());
    EXPECT_EQ(std::count(r.boostersUsed.begin(), r.boostersUsed.end(), M_Tool_Type::Hammer),
              static_cast<long>(r.boostersUsed.size()));
    EXPECT_LE(r.boostersUsed.size(), 9u) << Describe(r);
    EXPECT_EQ(boardfaults::Of(r), "");
}

INSTANTIATE_TEST_SUITE_P(Fixtures, PlayedFixture, ::testing::ValuesIn(PlayedFixtures()),
                         [](const auto& test) { return test.param; });

} // namespace
