/*
 * Checks where the application's facts come from: the data folder and the settings each have an
 * order of sources, and a test sets a lower source first and then a higher one to see it win. The
 * sources belong to the whole process, so ScopedEnv restores the environment at the end of its
 * scope and the fixture clears overrides and application state around each test. After the
 * settings file or the variable naming it changes, the tests call Settings::Reload before reading.
 * The last test covers the log's switch and the hold that overrules it.
 */
#include "engine/App.h"
#include "engine/Debug.h"
#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Sets an environment variable for the scope of a test and restores it.
class ScopedEnv {
public:
    // A null value unsets the variable, which hides whatever the machine running the test has in
    // it.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string at once, because a later setenv or unsetenv may invalidate the
        // pointer from getenv.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive this object. The tests pass literals.
    const char* name_;
    // Empty when the variable was not set before. The destructor then unsets it, which is not the
    // same as leaving it with empty text.
    std::optional<std::string> old_;
};

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Application::ResetForTests();
        Settings::ClearOverrides();
    }
    void TearDown() override {
        Application::ResetForTests();
        Settings::ClearOverrides();
        Engine::Reset();
    }
};

} // namespace

TEST_F(AppTest, DataDirComesFromFlagThenEnvironmentThenXdg) {
    // Hidden first, since a value from the machine would win over both paths checked below.
    ScopedEnv data("FIZZLEPOP_DATA", nullptr);
    ScopedEnv xdg("XDG_DATA_HOME", "/xdg");
    ScopedEnv home("HOME", "/home/player");
    EXPECT_EQ(Application::persistentDataPath(), fs::path("/xdg/fizzlepop"));
    {
        // The inner guard saves /xdg and puts it back when the block ends. In between, the path
        // falls back to .local/share under HOME.
        ScopedEnv noXdg("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(Application::persistentDataPath(),
                  fs::path("/home/player/.local/share/fizzlepop"));
    }
    ScopedEnv env("FIZZLEPOP_DATA", "/env/data");
    EXPECT_EQ(Application::persistentDataPath(), fs::path("/env/data"));
    Application::SetDataDir("/flag/data");
    EXPECT_EQ(Application::persistentDataPath(), fs::path("/flag/data"));
}

TEST_F(AppTest, SettingsComeFromOverrideThenEnvironmentThenFile) {
    // A writable array and not a pointer to a literal, because mkdtemp writes the folder's real
    // name over the X characters.
    char tmpl[] = "/tmp/fizzlepop-settings-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path file = fs::path(tmpl) / "settings.json";
    std::ofstream(file)
        << R"({"data_server_url": "http://127.0.0.1:8080/DBServer", "version": "1.2.0",
                              "language": "French", "reachability": "none", "timeout": 10})";
    ScopedEnv config("FIZZLEPOP_CONFIG", file.c_str());
    ScopedEnv version("FIZZLEPOP_VERSION", "1.3.0");
    Settings::Reload();

    EXPECT_EQ(Settings::GetString("data_server_url"), "http://127.0.0.1:8080/DBServer");
    // The 3 is what a missing key would give. The file holds 10, so 10 comes back.
    EXPECT_EQ(Settings::GetInt("timeout", 3), 10);
    EXPECT_EQ(Application::version(), "1.3.0"); // the environment beats the file
    Settings::Set("version", "1.4.0");
    EXPECT_EQ(Application::version(), "1.4.0"); // an override beats both
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::French);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    EXPECT_EQ(Settings::GetString("absent", "dflt"), "dflt");

    Debug::Capture log;
    // A file that no longer parses costs the values read earlier: after the reload the address
    // gives the caller's default and not the old text.
    std::ofstream(file) << "{ not json";
    Settings::Reload();
    EXPECT_EQ(Settings::GetString("data_server_url", "none"), "none");
    EXPECT_TRUE(log.ContainsError("not a JSON object"));
    fs::remove_all(tmpl);
}

TEST_F(AppTest, DeviceFactsDefaultsAndRecordedActions) {
    // With no file to read and the language variable hidden, the values below are the built-in
    // defaults.
    ScopedEnv config("FIZZLEPOP_CONFIG", "/nonexistent/settings.json");
    ScopedEnv lang("FIZZLEPOP_LANGUAGE", nullptr);
    Settings::Reload();
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::English);
    EXPECT_EQ(Application::platform(), RuntimePlatform::Android);
    EXPECT_EQ(Application::productName(), "Fizzlepop");
    EXPECT_FALSE(Application::isEditor());
    EXPECT_EQ(Application::internetReachability(),
              NetworkReachability::ReachableViaLocalAreaNetwork);
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);

    struct Case {
        const char* name;
        SystemLanguage lang;
    };
    // Names match in any case, so "german" is found. An unknown name gives Unknown and not the
    // English used when nothing is set.
    for (Case c :
         {Case{"ChineseSimplified", SystemLanguage::ChineseSimplified},
          Case{"german", SystemLanguage::German}, Case{"Klingon", SystemLanguage::Unknown}}) {
        Settings::Set("language", c.name);
        EXPECT_EQ(Application::systemLanguage(), c.lang) << c.name;
    }
    EXPECT_EQ(ToString(SystemLanguage::ChineseTraditional), "ChineseTraditional");

    Application::OpenURL("market://details?id=com.fizzlepop.free");
    EXPECT_EQ(Application::openedUrls(),
              std::vector<std::string>{"market://details?id=com.fizzlepop.free"});
    // Checked before Quit, so the true below is known to come from it.
    EXPECT_FALSE(Engine::quitRequested());
    Application::Quit();
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_TRUE(Engine::quitRequested()); // the host loop stops after this frame
}

// A log asked for on the command line stays on when the game switches its own log off.
TEST(DebugHold, AHeldLogIgnoresTheGamesSwitch) {
    engine::Debug::HoldEnabled(true);
    engine::Debug::SetEnabled(false); // the title's tuning flag
    engine::Debug::Capture log;
    engine::Debug::Log("still logged");
    EXPECT_TRUE(log.Contains("still logged", engine::Debug::Level::Log));
    engine::Debug::HoldEnabled(false);
    // Switched off once more after the hold is released, so the result does not depend on what
    // became of the switch made under it.
    engine::Debug::SetEnabled(false);
    engine::Debug::Log("not logged");
    EXPECT_FALSE(log.Contains("not logged", engine::Debug::Level::Log));
    // The switch is global, so it is put back on for the tests that follow.
    engine::Debug::SetEnabled(true);
}
