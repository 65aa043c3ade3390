// Fixed game records: every shipped level played with seeds 1 and 2 by the automatic step must
// give the recorded end, moves, score and final board hash, on every run and every machine.
// The table is tests/fixtures/game_records.txt, one line per game:
//
//   <level> <seed> <end> <moves> <score> <board hash, 16 hex digits>
//
// (moves: the player's, without the bonus phase's conversions at a win)
//
// A change that alters games (a rule that plays differently, a level file mended) regenerates
// the table in the same commit and says why in its message; a speed or structure change must
// leave it as it is. To regenerate it from the current build:
//
//   FIZZLEPOP_WRITE_RECORDS=1 build/tests/test_app --gtest_filter='GameRecords.*'
//
// (run from anywhere; the file is written in the source tree), then review `git diff`.
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>

#include "engine/Debug.h"
#include "level/LevelSession.h"

namespace {

constexpr unsigned kSeeds[] = {1u, 2u};

const std::string kTable = std::string(FIZZLEPOP_TEST_FIXTURES) + "/game_records.txt";

struct Record {
    std::string end;
    int moves = 0;
    int score = 0;
    std::uint64_t hash = 0;
};

std::string Show(const Record& r) {
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016" PRIx64, r.hash);
    return r.end + " " + std::to_string(r.moves) + " " + std::to_string(r.score) + " " + hash;
}

Record Play(int level, unsigned seed) {
    engine::Debug::SetEnabled(false);
    LevelSession::Options o;
    o.level = level;
    o.seed = seed;
    const LevelOutcome out = LevelSession::PlayLevel(std::move(o));
    engine::Debug::SetEnabled(true);
    EXPECT_EQ(out.waitsBroken, 0) << "level " << level << " seed " << seed
                                  << ": the board's watchdog broke a wait";
    return {PlayEndName(out.end), out.movesUsed, out.score, out.boardHash};
}

using Table = std::map<std::pair<int, unsigned>, Record>;

Table Read() {
    Table t;
    std::ifstream in(kTable);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream row(line);
        int level = 0;
        unsigned seed = 0;
        Record r;
        std::string hash;
        if (row >> level >> seed >> r.end >> r.moves >> r.score >> hash) {
            r.hash = std::strtoull(hash.c_str(), nullptr, 16);
            t[{level, seed}] = r;
        } else {
            ADD_FAILURE() << kTable << ": unreadable line '" << line << "'";
        }
    }
    return t;
}

TEST(GameRecords, EveryShippedLevelPlaysAsRecorded) {
    const auto levels = LevelSession::ShippedLevels();
    ASSERT_FALSE(levels.empty()) << "no shipped levels under the resource root";
    if (const char* w = std::getenv("FIZZLEPOP_WRITE_RECORDS"); w && *w) {
        std::ofstream out(kTable);
        ASSERT_TRUE(out) << "cannot write " << kTable;
        out << "# level seed end moves score board-hash (see tests/app/game_records_test.cpp)\n";
        for (int level : levels)
            for (unsigned seed : kSeeds)
                out << level << " " << seed << " " << Show(Play(level, seed)) << "\n";
        std::printf("wrote %s\n", kTable.c_str());
        return;
    }
    const Table table = Read();
    ASSERT_FALSE(table.empty()) << kTable << " is missing or empty";
    const char* again = " (if the change is meant to alter games, regenerate the table: see "
                        "the comment at the top of tests/app/game_records_test.cpp)";
    size_t expected = 0;
    for (int level : levels) {
        for (unsigned seed : kSeeds) {
            ++expected;
            const auto it = table.find({level, seed});
            if (it == table.end()) {
                ADD_FAILURE() << "level " << level << " seed " << seed << " has no record" << again;
                continue;
            }
            const Record now = Play(level, seed);
            EXPECT_EQ(Show(now), Show(it->second))
                << "level " << level << " seed " << seed << " plays differently" << again;
        }
    }
    EXPECT_EQ(table.size(), expected) << "the table holds levels that are not shipped" << again;
}

// The game program is linked apart from the tests, and its release build lays its code out by
// itself (whole-program optimisation, profile feedback): it must play the recorded games too.
// Read from its level runs' own lines: "level L END: score S, ... moves M of ..." and, with
// --verbose, "level L ended ... board hash H".
Table PlayedByTheProgram(int first, int last, unsigned seed) {
    const std::filesystem::path program =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" /
        "fizzlepop";
    const std::string command = "'" + program.string() + "' --headless --levels " +
                                std::to_string(first) + "-" + std::to_string(last) + " --seed " +
                                std::to_string(seed) + " --quiet --verbose";
    Table t;
    FILE* out = popen(command.c_str(), "r");
    if (!out) {
        ADD_FAILURE() << "cannot start " << command;
        return t;
    }
    char buf[512];
    while (std::fgets(buf, sizeof buf, out)) {
        int level = 0, score = 0, moves = 0;
        char end[32] = {}, hash[32] = {};
        if (std::sscanf(buf, "level %d %31[a-z]: score %d, stars %*d, moves %d of", &level, end,
                        &score, &moves) == 4) {
            Record& r = t[{level, seed}];
            r.end = end;
            r.score = score;
            r.moves = moves;
        } else if (std::sscanf(buf, "level %d ended %*[^,], board hash %31[0-9a-f]", &level,
                               hash) == 2) {
            t[{level, seed}].hash = std::strtoull(hash, nullptr, 16);
        }
    }
    EXPECT_EQ(pclose(out), 0) << command;
    return t;
}

TEST(GameRecords, TheGameProgramPlaysAsRecorded) {
    const auto levels = LevelSession::ShippedLevels();
    ASSERT_FALSE(levels.empty()) << "no shipped levels under the resource root";
    const Table table = Read();
    ASSERT_FALSE(table.empty()) << kTable << " is missing or empty";
    const auto [first, last] = std::minmax_element(levels.begin(), levels.end());
    for (unsigned seed : kSeeds) {
        const Table played = PlayedByTheProgram(*first, *last, seed);
        for (int level : levels) {
            const auto want = table.find({level, seed});
            if (want == table.end()) continue; // the in-process test names it
            const auto got = played.find({level, seed});
            if (got == played.end()) {
                ADD_FAILURE() << "the program did not report level " << level << " seed " << seed;
                continue;
            }
            EXPECT_EQ(Show(got->second), Show(want->second))
                << "the game program plays level " << level << " seed " << seed
                << " differently from its record";
        }
    }
}

} // namespace
