// The one command line of every run: what it reads, what it refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/CommandLine.h"
#include "app/HeadlessRun.h"
#include "engine/Resources.h"

namespace {

// Puts a program name in front, since Parse takes its input in the shape of main's argc and argv;
// the tests then list options only, and an empty list still gives a count of 1. The vector is a
// copy, so the insertion leaves the caller's list alone. Unlike main's argv, the array has no null
// pointer after its last entry, so the count alone marks the end.
app::ParsedCommandLine ParseArgs(std::vector<const char*> args) {
    args.insert(args.begin(), "fizzlepop");
    return app::Parse(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, RefusesBadInputNamingTheOption) {
    struct Case {
        std::vector<const char*> args;
        const char* named; // a fragment of the refusal
    };
    // Each row breaks one rule: a value missing, out of range or not a number, a range that runs
    // backwards or has one end only, or options that exclude or require one another. The level
    // number has an upper bound: 100000 is refused here, while 9876 parses in LevelRunMessages
    // below and fails only when run.
    const Case cases[] = {
        {{"--headless", "--level"}, "--level needs"},
        {{"--headless", "--level", "0"}, "--level needs"},
        {{"--headless", "--level", "x1"}, "--level needs"},
        {{"--headless", "--level", "100000"}, "--level needs"},
        {{"--headless", "--levels", "5-3"}, "--levels needs"},
        {{"--headless", "--levels", "5"}, "--levels needs"},
        {{"--headless", "--level", "1", "--levels", "1-2"}, "one --level or --levels"},
        {{"--headless", "--level", "1", "--seed", "-4"}, "--seed needs"},
        {{"--headless", "--level", "1", "--bogus"}, "unknown option '--bogus'"},
        {{"--headless", "--level", "1", "--frames", "10"}, "--frames is not for level runs"},
        {{"--headless", "--seed", "3"}, "--seed needs --level"},
        {{"--verbose"}, "--verbose needs --level"},
        {{"--frames", "-1"}, "--frames needs"},
        {{"--seconds", "nan"}, "--seconds needs"},
        {{"--frames", "10", "--seconds", "1"}, "not both"},
        {{"--res"}, "--res needs a folder"},
    };
    for (const Case& c : cases) {
        const app::ParsedCommandLine p = ParseArgs(c.args);
        EXPECT_FALSE(p.ok) << c.args.back();
        // A fragment is enough, so the rest of the wording may change as long as the option stays
        // named.
        EXPECT_NE(p.error.find(c.named), std::string::npos) << p.error;
    }
}

TEST(CommandLine, ReadsLevelRunsAndSceneRuns) {
    auto levels = ParseArgs({"--headless", "--levels", "3-7", "--seed", "9", "--quiet", "--log",
                             "--verbose", "--res", "/tmp/r"});
    ASSERT_TRUE(levels.ok) << levels.error;
    EXPECT_EQ(levels.line.run, app::CommandLine::Run::Levels);
    EXPECT_EQ(levels.line.firstLevel, 3);
    EXPECT_EQ(levels.line.lastLevel, 7);
    EXPECT_EQ(levels.line.seed, 9u);
    EXPECT_TRUE(levels.line.quiet && levels.line.log && levels.line.verbose);
    EXPECT_EQ(levels.line.res, "/tmp/r");

    auto saving = ParseArgs({"--headless", "--level", "2", "--data-dir", "/tmp/s"});
    ASSERT_TRUE(saving.ok) << saving.error; // a level run may save its progress
    EXPECT_EQ(saving.line.run, app::CommandLine::Run::Levels);
    EXPECT_EQ(saving.line.dataDir, "/tmp/s");

    // A single level is a range of one, so both ends are 12. With no options beside it, the seed
    // is 1 and the data folder stays empty.
    auto one = ParseArgs({"--level", "12"});
    ASSERT_TRUE(one.ok);
    EXPECT_TRUE(one.line.dataDir.empty());
    EXPECT_EQ(one.line.firstLevel, 12);
    EXPECT_EQ(one.line.lastLevel, 12);
    EXPECT_EQ(one.line.seed, 1u);

    // Seconds become frames at 60 a second: 1.5 * 60 = 90. The count is marked as given even
    // though it came as seconds.
    auto scenes = ParseArgs({"--headless", "--seconds", "1.5", "--data-dir", "/tmp/d"});
    ASSERT_TRUE(scenes.ok) << scenes.error;
    EXPECT_EQ(scenes.line.run, app::CommandLine::Run::Scenes);
    EXPECT_EQ(scenes.line.frames, 90);
    EXPECT_TRUE(scenes.line.framesGiven);
    EXPECT_EQ(scenes.line.dataDir, "/tmp/d");
    EXPECT_FALSE(scenes.line.log);

    // The game's log while playing, in the window or headless.
    for (auto args : {std::vector<const char*>{"--log"},
                      std::vector<const char*>{"--headless", "--frames", "30", "--log"}}) {
        auto logged = ParseArgs(args);
        ASSERT_TRUE(logged.ok) << logged.error;
        EXPECT_EQ(logged.line.run, app::CommandLine::Run::Scenes);
        EXPECT_TRUE(logged.line.log);
    }

    // With no arguments the count is 600 frames, ten seconds at the same rate. Help wins over a
    // level named before it.
    EXPECT_EQ(ParseArgs({}).line.frames, 600);
    EXPECT_EQ(ParseArgs({"--level", "1", "--help"}).line.run, app::CommandLine::Run::Help);
}

} // namespace

namespace {

// What a level run says when it cannot start: the level named once, the file by its name,
// and a resource folder that cannot hold levels named as such.
TEST(LevelRunMessages, NameTheLevelOnceAndTheFolderItself) {
    namespace fs = std::filesystem;
    // SetRoot changes state shared by the whole process, so the root is kept here and put back
    // after each case.
    const fs::path shipped = engine::Resources::root();
    // The process id keeps test processes running at the same time from sharing, or removing, each
    // other's folder.
    const fs::path empty =
        fs::temp_directory_path() / ("fizzlepop_empty_res_" + std::to_string(::getpid()));
    fs::create_directories(empty);
    struct Case {
        std::vector<const char*> args;
        std::string said;
    };
    // The cases below store c_str() pointers into these strings, so both must be named and outlive
    // the loop.
    const std::string missing = (empty / "missing").string(), emptyDir = empty.string();
    const Case cases[] = {
        {{"--level", "9876", "--quiet"},
         "fizzlepop: level 9876: LevelRes/Maps/9876.txt: the level file is missing\n"},
        {{"--level", "1", "--res", missing.c_str()},
         "fizzlepop: the resource folder " + missing + " does not exist\n"},
        {{"--level", "1", "--res", emptyDir.c_str()},
         "fizzlepop: the resource folder " + emptyDir + " holds no level files (Maps/N.txt)\n"},
    };
    for (const Case& c : cases) {
        const app::ParsedCommandLine p = ParseArgs(c.args);
        ASSERT_TRUE(p.ok) << p.error;
        if (!p.line.res.empty()) engine::Resources::SetRoot(p.line.res);
        // Both streams are captured, but only stderr is compared, and in full: one extra line
        // there fails the case. The stdout text is fetched just to end its capture, because gtest
        // allows one capture of a stream at a time.
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        EXPECT_EQ(app::RunLevels(p.line), 1);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
        engine::Resources::SetRoot(shipped);
    }
    fs::remove_all(empty);
}

} // namespace
