/*
 * Checks that JSON nested deeper than kJsonMaxDepth is refused with a message, first through
 * ParseJson directly and then through a settings file. The second test points an environment
 * variable at a temporary file, opens the preference store on top of it, and puts the global
 * settings and store back at the end.
 */
#include "engine/App.h"
#include "engine/Debug.h"
#include "engine/Json.h"
#include "engine/Prefs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace engine;
namespace fs = std::filesystem;

TEST(Json, NestingBeyondTheBoundIsRefusedBeforeTheReaderSeesIt) {
    // Puts all openers before all closers, so depth 3 with square brackets gives [[[]]].
    auto nested = [](int depth, char open, char close) {
        return std::string(static_cast<std::size_t>(depth), open) +
               std::string(static_cast<std::size_t>(depth), close);
    };
    struct Case {
        const char* name;
        std::string text;
        bool reads;
        const char* error;
    };
    // Stray closers never go deep, so they must pass the depth check and fail in the parser, with
    // its different message.
    const Case cases[] = {
        {"at the bound", nested(kJsonMaxDepth, '[', ']'), true, ""},
        {"one past the bound", nested(kJsonMaxDepth + 1, '[', ']'), false, "nested deeper"},
        {"100000 deep", nested(100000, '[', ']'), false, "nested deeper"},
        {"100000 deep, never closed", std::string(100000, '['), false, "nested deeper"},
        {"deep objects",
         [] {
             std::string s;
             for (int i = 0; i < 100000; ++i)
                 s += "{\"a\":";
             return s + "1" + std::string(100000, '}');
         }(),
         false, "nested deeper"},
        {"brackets inside strings do not count",
         "{\"k\": \"" + std::string(100000, '[') + "\\\"[[\"}", true, ""},
        {"stray closers", "]]]]", false, "not valid JSON"},
        {"not JSON", "{ nope", false, "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        const nlohmann::json j = ParseJson(c.text, &why);
        // Failure shows as a discarded value, not as an exception.
        EXPECT_EQ(!j.is_discarded(), c.reads);
        if (!c.reads) {
            EXPECT_NE(why.find(c.error), std::string::npos) << why;
        }
    }
}

TEST(Json, SettingsFileNested100000DeepIsRefusedAndTheStoreStillOpens) {
    // mkdtemp writes the generated name over the X characters, so this must be a writable array.
    char tmpl[] = "/tmp/fizzlepop-deep-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path dir = tmpl;
    std::ofstream(dir / "settings.json")
        << "{\"obscured_key\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    // The variable has to be set before Reload for the new path to be used.
    setenv("FIZZLEPOP_CONFIG", (dir / "settings.json").c_str(), 1);
    Settings::Reload();

    // The capture starts after Reload, so the error expected below must come from settings being
    // read later, while the store opens or is used.
    Debug::Capture log;
    auto rep = Prefs::Open(dir / "prefs.db"); // looks the obscured key up in the settings
    EXPECT_TRUE(rep.ok);
    EXPECT_TRUE(log.ContainsError("nested deeper than"));
    // With no key readable from the settings, obscured values must still survive a write and a
    // read.
    ObscuredPrefs::SetInt("Dazev3_PlayerGold", 5);
    EXPECT_EQ(ObscuredPrefs::GetInt("Dazev3_PlayerGold"), 5);

    // Switching to the in-memory store first moves Prefs off the database file before its
    // directory is deleted. Unsetting the variable before Reload keeps later tests from using the
    // deleted settings.
    Prefs::OpenInMemory();
    unsetenv("FIZZLEPOP_CONFIG");
    Settings::Reload();
    fs::remove_all(dir);
}
