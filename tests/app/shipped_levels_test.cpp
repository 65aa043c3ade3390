// Every shipped level can be won: each colour goal has a colour the level draws, every item
// it draws has a template, and the automatic step wins it with at least one seed of 1 to 20.
// A level the automatic step never wins is a level-design fault or waits for a behaviour of
// an open issue: kWaitsFor names that behaviour and the issue, and its line goes when that
// issue lands.
#include <gtest/gtest.h>

#include <cstdio>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Resources.h"
#include "level/LevelFileReader.h"
#include "level/LevelSession.h"
#include "tests/app/board_faults.h"

namespace fs = std::filesystem;

namespace {

struct WaitsFor {
    int level;
    std::string_view behaviour;
    int issue;
};
// Every shipped level is won today; a level that waits for an open issue goes here.
constexpr std::array<WaitsFor, 0> kWaitsFor{};

std::string LevelText(int level) {
    std::ifstream in(engine::Resources::root() / "Maps" / (std::to_string(level) + ".txt"),
                     std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ShippedLevel : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevel, ColourGoalsAreDrawn) {
    const int level = GetParam();
    LevelReadContext ctx;
    ctx.fileName = std::to_string(level) + ".txt";
    ctx.mapCount = level;
    const LevelReadResult r = ReadLevelText(LevelText(level), ctx);
    ASSERT_TRUE(r.ok) << r.error;
    for (Collections goal : r.data.m_Collections) {
        const int code = static_cast<int>(goal);
        if (code >= 1 && code <= 6) {
            EXPECT_GT(r.data.ItemRates[static_cast<std::size_t>(code - 1)], 0)
                << "level " << level << ": a goal of colour " << code << " that is never drawn";
        }
    }
}

TEST_P(ShippedLevel, TheAutomaticStepWinsItWithSomeSeed) {
    const int level = GetParam();
    for (unsigned seed = 1; seed <= 20; ++seed) {
        LevelSession::Options o;
        o.level = level;
        o.seed = seed;
        o.checks = true;
        const LevelOutcome r = LevelSession::PlayLevel(std::move(o));
        // Every item the level draws has a template, whatever the seed.
        EXPECT_EQ(boardfaults::Of(r), "") << "level " << level << " seed " << seed;
        EXPECT_TRUE(r.end == PlayEnd::Won || r.end == PlayEnd::Lost)
            << "level " << level << " seed " << seed << ": " << PlayEndName(r.end) << " "
            << r.error;
        if (r.end == PlayEnd::Won) {
            for (const WaitsFor& w : kWaitsFor)
                EXPECT_NE(w.level, level) << "level " << level << " is won now: its excuse goes";
            return;
        }
    }
    for (const WaitsFor& w : kWaitsFor) {
        if (w.level != level) continue;
        std::printf("level %d: not won with seeds 1-20; waits for %s (issue %d)\n", level,
                    std::string(w.behaviour).c_str(), w.issue);
        return;
    }
    ADD_FAILURE() << "level " << level << " is not won with any seed of 1 to 20";
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedLevel, ::testing::ValuesIn(LevelSession::ShippedLevels()),
                         [](const auto& test) { return "Level" + std::to_string(test.param); });

} // namespace
