// Level files as outside input: the malformed corpus is rejected with its line and reason,
// and every shipped level reads cleanly.
#include "level/LevelFileReader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Binary mode keeps carriage returns as they are in the file, so the reader meets the real line
// ends. A file that can't be opened gives an empty string, not an error.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The environment variable FIZZLEPOP_RES wins. Without it the levels are looked for in LevelRes,
// two folders above the test fixtures.
fs::path ResRoot() {
    const char* res = std::getenv("FIZZLEPOP_RES");
    return res ? fs::path(res) : fs::path(FIZZLEPOP_TEST_FIXTURES) / ".." / ".." / "LevelRes";
}

} // namespace

TEST(LevelFiles, MalformedFilesAreRejectedWithLineAndReason) {
    struct Case {
        const char* file;
        int line; // 0: the file as a whole
        const char* reason;
    };
    // Each reason is only a part of the expected message, so the text around it may change freely.
    // Line numbers count from 1, which leaves 0 free for faults that belong to no single line.
    const Case cases[] = {
        {"cell_out_of_range", 2, "PREL x 9 is off the board"},
        {"big_item_off_board", 2, "piece 73 at (8, 8) reaches off the board"},
        {"big_item_off_top", 2, "piece 73 at (3, 8) reaches off the board"},
        {"long_row", 6, "board row has 10 cells, at most 9"},
        {"tenth_board_row", 12, "the board has more than 9 rows"},
        {"crosswall_eleventh_row", 21, "MATRIX_CROSSWALL has more than 10 rows"},
        {"crosswall_long_row", 11, "MATRIX_CROSSWALL row has 11 cells, at most 10"},
        {"third_skill", 2, "more than two college skills"},
        {"gum_loop", 10, "gum chain from (3, 4) has no end at (3, 4)"}, // the chain's TATAGUM line
        {"gum_off_board", 10, "gum chain from (8, 4) leaves the board"},
        {"not_a_number", 1, "LMT value is not a whole number: \"abc\""},
        {"missing_fields", 1, "SSC needs 3 fields, has 2"},
        {"push_rocket_undefined", 9, "push rocket 3 has no PUSH line before it"},
        {"belt_off_board", 0, "belt segment at (8, 4) leads off the board"},
        {"portal_loop", 0, "portal 1 leads into a loop"},
        {"coco_short_parameter", 9, "coco-field cell needs a group digit and a petal digit"},
        {"gopher_two_fields", 1, "GOPHERCANDY needs 1 or 3 fields, has 2"},
        {"unknown_goal", 1, "goal code 5000 is unknown"},
        {"no_board", 0, "the file has no board rows"},
        {"empty_board", 0, "the board has no square"},
        {"crosswall_unknown_code", 11, "cross-wall code 99 is unknown"},
        {"star_score_zero", 1, "SSC star 3 must be above 0"},
        {"gum_head_off_board", 10, "TATAGUM head x 9 is off the board"},
    };
    const fs::path dir = fs::path(FIZZLEPOP_TEST_FIXTURES) / "levels" / "malformed";
    // Counts the corpus files so that a new one without a case fails the test. A case without its
    // file is caught separately below, where its text comes back empty.
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(dir))
        files += entry.path().extension() == ".txt";
    EXPECT_EQ(files, std::size(cases)) << "every corpus file has its case here";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        LevelReadContext ctx;
        // The reader puts this name at the start of its error message, which is checked further
        // down.
        ctx.fileName = c.file;
        const std::string text = ReadFile(dir / (std::string(c.file) + ".txt"));
        ASSERT_FALSE(text.empty());
        auto r = ReadLevelText(text, ctx);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.errorLine, c.line) << r.error;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
        // rfind from position 0 can match only at the very start, so this asks whether the message
        // begins with the file's name.
        EXPECT_EQ(r.error.rfind(c.file, 0), 0u) << r.error;
        // Nothing of a rejected file is handed on.
        EXPECT_TRUE(r.data.m_PreLoadItems.empty());
        EXPECT_TRUE(r.panelCalls.empty());
        EXPECT_TRUE(r.gumChains.empty());
    }
}

TEST(LevelFiles, EveryShippedLevelReadsCleanly) {
    const fs::path maps = ResRoot() / "Maps";
    ASSERT_TRUE(fs::is_directory(maps)) << maps;
    int count = 0;
    for (const auto& entry : fs::directory_iterator(maps)) {
        if (entry.path().extension() != ".txt") continue;
        SCOPED_TRACE(entry.path().string());
        LevelReadContext ctx;
        ctx.fileName = entry.path().filename().string();
        auto r = ReadLevelText(ReadFile(entry.path()), ctx);
        EXPECT_TRUE(r.ok) << r.error;
        // A level may read with messages, such as warnings, as long as none of them is an error.
        for (const auto& m : r.messages)
            EXPECT_NE(m.kind, LevelReadMessage::Kind::Error) << m.text;
        // Every level has at least one goal and a limit.
        EXPECT_NE(r.data.m_Collections[0], Collections::NoCollection);
        // A level is limited either by moves or by time, so one of the two values has to be above
        // 0.
        EXPECT_TRUE(r.data.LevelStep > 0 || r.data.LevelTime > 0);
        ++count;
    }
    // The lower bound also keeps the test from passing on an empty folder, where the loop would
    // check nothing.
    EXPECT_GE(count, 25);
    // Each file is named by its level's number; the map starts at level 1.
    EXPECT_TRUE(fs::exists(maps / "1.txt"));
    for (const auto& entry : fs::directory_iterator(maps)) {
        if (entry.path().extension() != ".txt") continue;
        const std::string stem = entry.path().stem().string();
        // The name must be the plain number: "27" passes, while "027" and "27b" fail. Levels are
        // loaded by a path made from the number, such as Maps/27, and a padded name would not be
        // found.
        EXPECT_FALSE(stem.empty() || stem.find_first_not_of("0123456789") != std::string::npos ||
                     stem[0] == '0')
            << stem;
    }
}

// Covers Windows line ends, a line holding nothing but a carriage return, doubled spaces between
// cells and spaces around the slash. The second LMT field is the number of moves, so "0 / 25" must
// give 25.
TEST(LevelFiles, CarriageReturnsAndSpacesAroundNumbers) {
    std::string text = "GM 1\r\nLMT  0 / 25 \r\n\r\n";
    for (int i = 0; i < 9; ++i)
        text += "1  1 1 1 1 1 1 1 1\r\n";
    auto r = ReadLevelText(text, {});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.data.GameMod, 1);
    EXPECT_EQ(r.data.LevelStep, 25);
}
