// The clear count over many boards: every clearing step that raises explosionCount lowers it
// exactly once, so whatever a check clears, the count never drops below 0 and comes back to
// exactly 0 when the clears end.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "ClearFixture.h"

namespace {

using clearfix::Board;

// A 9 x 9 board of four colours with some line, cross and five-match specials and some
// locked cells.
std::vector<std::string> RandomBoard(unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> colour(1, 4), roll(0, 99);
    std::vector<std::string> rows;
    for (int r = 0; r < 9; ++r) {
        std::string row;
        for (int x = 0; x < 9; ++x) {
            std::string cell = std::to_string(colour(rng));
            const int k = roll(rng);
            if (k < 4)
                cell += "R";
            else if (k < 8)
                cell += "C";
            else if (k < 10)
                cell += "X";
            else if (k < 11)
                cell += "F";
            if (roll(rng) < 6) cell += "L";
            row += (x ? " " : "") + cell;
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(ClearBalance, CountNeverGoesBelowZeroAndEndsAtZero) {
    int cleared = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        const std::vector<std::string> rows = RandomBoard(seed);
        Board b;
        b.Set(std::vector<std::string_view>(rows.begin(), rows.end()));
        if (!b.march().checkMatch()) continue;
        ++cleared;
        SCOPED_TRACE("seed " + std::to_string(seed));
        b.gp().destroyAndCreatNewItems();
        int lowest = b.gp().explosionCount();
        for (int f = 0; f < 600; ++f) {
            engine::Engine::Tick(1.0f / 60.0f);
            lowest = std::min(lowest, b.gp().explosionCount());
        }
        EXPECT_GE(lowest, 0);
        EXPECT_EQ(b.gp().explosionCount(), 0);
    }
    EXPECT_GT(cleared, 20); // most random boards hold a match
}

} // namespace
