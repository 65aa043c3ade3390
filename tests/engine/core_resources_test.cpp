/*
 * Exercises loading of text files and templates through Resources, against a folder of fixture
 * files and, for files that change, a temporary folder. The fixture sets the root before a test
 * and clears it afterwards, so a test that moves the root does not affect the next. Paths are
 * relative to that root and carry no extension. Direct loads answer at once, while asynchronous
 * requests need a ticked frame before their result can be read.
 */
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core_fixture.h"
#include "engine/Debug.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/Routine.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

class ResourcesTest : public EngineTest {
protected:
    // The base runs first here and last in TearDown, so the root is only touched between the two.
    void SetUp() override {
        EngineTest::SetUp();
        Resources::SetRoot(std::string(FIZZLEPOP_TEST_FIXTURES) + "/engine_res");
    }
    void TearDown() override {
        Resources::SetRoot({});
        EngineTest::TearDown();
    }
};

TEST_F(ResourcesTest, TextAssetsLoadByPathUnderTheRoot) {
    auto level = Resources::LoadText("LevelRes/Maps/12");
    // Ends the test if the file is missing, as the lines below read through the result.
    ASSERT_TRUE(level);
    EXPECT_EQ(level->text, "12 level\n");
    EXPECT_EQ(level->name, "12");
    EXPECT_EQ(Resources::LoadText("LevelRes/Maps/MapLevelInfo/LevelOffset")->text, "1:0\n2:5\n");
    EXPECT_EQ(Resources::LoadText("Maps/Chapter2/7")->text, "7\n");
    EXPECT_EQ(Resources::LoadText("Language/en/b_table")->text, "{\"a\":1}");
}

TEST_F(ResourcesTest, MissingAndUnsafePathsAreRefusedWithAnError) {
    Debug::Capture capture;
    const char* bad[] = {
        "LevelRes/Maps/13",   "LevelRes/../../etc/passwd", "/etc/passwd", "Maps\\12", "",
        "Language/en/d_image"};
    for (const char* path : bad) {
        EXPECT_FALSE(Resources::LoadText(path)) << path;
    }
    // One error for each of the six paths; a path added above must raise this count too.
    EXPECT_EQ(capture.Count(Debug::Level::Error), 6);
    EXPECT_TRUE(capture.ContainsError("'..'"));
}

TEST_F(ResourcesTest, FolderListingIsRecursiveTextOnlyAndInStableOrder) {
    auto all = Resources::LoadAllText("Language/en");
    std::vector<std::string> paths;
    for (const auto& a : all)
        paths.push_back(a.path);
    // The file in the subfolder keeps its whole path from the root, and d_image, refused in the
    // test above, is left out.
    EXPECT_EQ(paths, (std::vector<std::string>{"Language/en/a_words", "Language/en/b_table",
                                               "Language/en/c_quest", "Language/en/more/e_sub"}));
    EXPECT_EQ(all[0].text, "hello=你好\n");
    EXPECT_EQ(all[3].name, "e_sub");
    EXPECT_TRUE(Resources::LoadAllText("Language/none").empty());
}

TEST_F(ResourcesTest, AsyncLoadCompletesAtTheEndOfTheFrame) {
    Resources::RegisterTemplate("LevelRes/Vals", [](GameObject&) {});
    ResourceRequest text = Resources::LoadAsync("LevelRes/Maps/12");
    ResourceRequest tmpl = Resources::LoadAsync("LevelRes/Vals");
    EXPECT_FALSE(text.isDone());
    EXPECT_EQ(text.text(), nullptr);
    Frames(1);
    ASSERT_TRUE(text.isDone());
    ASSERT_NE(text.text(), nullptr);
    EXPECT_EQ(text.text()->text, "12 level\n");
    EXPECT_EQ(tmpl.asset(), Resources::FindTemplate("LevelRes/Vals"));

    struct Host : Component {};
    Host& host = GameObject::Create("RefResLoader").AddComponent<Host>();
    std::string loaded;
    auto r = [](std::string* out) -> Routine {
        ResourceRequest req = Resources::LoadAsync("LevelRes/Maps/MapLevelInfo/LevelOffset");
        co_await req;
        if (req.text()) *out = req.text()->text;
    };
    host.StartCoroutine(r(&loaded));
    // The request is made inside StartCoroutine; the first frame completes it at its end, and the
    // second lets the waiting routine go on and copy the text.
    Frames(2);
    EXPECT_EQ(loaded, "1:0\n2:5\n");
}

TEST_F(ResourcesTest, RootFollowsTheEnvironmentUnlessSet) {
    Resources::SetRoot({});
    const char* env = std::getenv("FIZZLEPOP_RES");
    // With the variable unset or empty, the default root goes unchecked.
    if (env && *env) {
        EXPECT_EQ(Resources::root(), std::filesystem::path(env));
    }
    Resources::SetRoot("/tmp/elsewhere");
    EXPECT_EQ(Resources::root(), std::filesystem::path("/tmp/elsewhere"));
}

// Texts are kept between reads of a file, which a change to the file must never hide: one
// changed again at once, to the same size, as a test or an editor does, and one changed long
// after it was kept.
TEST_F(ResourcesTest, AChangedTextFileIsReadAnew) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running side by side out of each other's files.
    const fs::path dir =
        fs::temp_directory_path() / ("fizzlepop_kept_" + std::to_string(::getpid()));
    fs::create_directories(dir / "Maps");
    Resources::SetRoot(dir);
    const fs::path file = dir / "Maps" / "5.txt";
    // The temporary stream closes at the end of the statement, so the whole text is written before
    // the next load.
    auto write = [&](const char* text) { std::ofstream(file, std::ios::binary) << text; };

    write("aaaa");
    EXPECT_EQ(Resources::LoadText("Maps/5")->text, "aaaa");
    // Same size as before and perhaps the same timestamp, so neither is sure to show the change.
    write("bbbb");
    EXPECT_EQ(Resources::LoadText("Maps/5")->text, "bbbb");

    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
    EXPECT_EQ(Resources::LoadText("Maps/5")->text, "bbbb");
    EXPECT_EQ(Resources::LoadText("Maps/5")->text, "bbbb"); // the kept copy
    // Still four bytes, so only the time tells: it jumps from an hour ago to now. The write after
    // this one changes the size too.
    write("cccc");
    EXPECT_EQ(Resources::LoadText("Maps/5")->text, "cccc");
    write("cccccc");
    EXPECT_EQ(Resources::LoadText("Maps/5")->text, "cccccc");
    fs::remove(file);
    Debug::Capture capture;
    // A kept text must not outlive its file.
    EXPECT_FALSE(Resources::LoadText("Maps/5"));

    Resources::SetRoot({});
    fs::remove_all(dir);
}

} // namespace
