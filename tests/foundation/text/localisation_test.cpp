/*
 * Checks how LanguageUtil and LanguageManager find texts, using a small fixture folder, tables
 * written to a temporary folder and the shipped resources. Both language singletons are dropped by
 * ResetInstance and built again at the next instance() call, so a test first arranges the resource
 * root, device language and saved preference and then resets. Texts are asked for through
 * LanguageText names or by raw key, and the two ways differ in what they return and log for a
 * missing text. Expected messages are read from a Debug::Capture, which has to be alive while the
 * lookup or the reading of the table runs.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/App.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "foundation/enums/EnumInfo.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/text/LanguageConfig.h"
#include "foundation/text/LanguageManager.h"
#include "foundation/text/LanguageObject.h"
#include "foundation/text/LanguageUtil.h"

namespace {

using engine::Debug;
using engine::Prefs;

// Starts the localisation afresh on a resource root (the small fixture by default) and a
// device language.
class LocalisationTest : public ::testing::Test {
protected:
    void SetUp() override { Start("English"); }
    // Clears the root and the overrides as well as the singletons, so that nothing read from a
    // fixture or temporary folder reaches the next test.
    void TearDown() override {
        engine::Resources::SetRoot({});
        engine::Settings::ClearOverrides();
        LanguageConfig::ResetInstance();
        LanguageUtil::ResetInstance();
    }
    // The singletons are dropped last, after the preferences, root and device language are in
    // place, so whatever they read when built again belongs to the new setup. With shipped true
    // the root is the empty path, the same value TearDown sets.
    static void Start(const char* deviceLanguage, bool shipped = false) {
        engine::Engine::Reset();
        Prefs::OpenInMemory();
        engine::Resources::SetRoot(shipped ? std::filesystem::path()
                                           : std::filesystem::path(FIZZLEPOP_TEST_FIXTURES) /
                                                 "language");
        engine::Settings::Set("language", deviceLanguage);
        LanguageConfig::ResetInstance();
        LanguageUtil::ResetInstance();
    }
    // Fetches the instance at each call instead of keeping a reference, so a test that calls
    // ResetInstance halfway works with the new one.
    static LanguageUtil& L() { return LanguageUtil::instance(); }
};

TEST_F(LocalisationTest, DuplicateKeyStopsTheTableButTheFilesStillLoad) {
    // The capture must exist before the first lookup, because that lookup reads the table and logs
    // the duplicate.
    Debug::Capture log;
    EXPECT_EQ(L().GetGameText(LanguageText::Title_Gold), "Coins");
    EXPECT_EQ(L().GetGameText(LanguageText::Time_Days), "days");        // the first row of the key
    EXPECT_EQ(L().GetGameText(LanguageText::DynamicPrice_offline), ""); // after the duplicate
    EXPECT_FALSE(L().langMap().contains("DynamicPrice_offline"));
    EXPECT_EQ(L().DirectGetByKey("greeting"), " Hello there ");
    EXPECT_TRUE(log.ContainsError("row 6: the key Time_Days is there twice"));
}

TEST_F(LocalisationTest, KeyValueLines) {
    struct Case {
        const char* key;
        const char* text;
    };
    const Case cases[] = {
        {"greeting", " Hello there "}, // key trimmed, value as written
        {"note", "a=b"},               // split at the first "="
        {"Shop_title", "The shop"},    // a file's name prefixes its keys
        {"title", "Table title"},      // the table wins over the files
        {"multi", "one\ntwo"},         // \n is a line break
        {"crlf", "yes"},               // CR and LF both end a line
        {"after", "crlf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(L().DirectGetByKey(c.key), c.text) << c.key;
    // None of these may become an entry: an empty key, a key that starts with #, and a line
    // without an equals sign.
    EXPECT_FALSE(L().langMap().contains(""));
    EXPECT_FALSE(L().langMap().contains("#hidden"));
    EXPECT_FALSE(L().langMap().contains("noequals"));
    Debug::Capture log;
    // A raw key that is missing comes back as its own text, with a plain log line and not an
    // error.
    EXPECT_EQ(L().DirectGetByKey("missing"), "missing");
    EXPECT_TRUE(log.Contains("没有这个文本missing", Debug::Level::Log));
}

TEST_F(LocalisationTest, LookupsByName) {
    // A dot in the name stands for an underscore, so Title.Gold reaches the member Title_Gold.
    EXPECT_EQ(L().GetUI("Title.Gold"), "Coins");
    EXPECT_EQ(L().GetTask("Title_Gold"), "Coins");
    Debug::Capture log;
    // A name outside LanguageText gives an empty text and logs nothing, although DirectGetByKey
    // finds a text under the same key.
    EXPECT_EQ(L().GetUI("title"), ""); // in langMap but no LanguageText member
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(LanguageManager::GetGameText(LanguageText::Title_Gold), "Coins");
    // Skip is a LanguageText member without a text in the fixture. The result is empty as for an
    // unknown name, but here the name is logged.
    EXPECT_EQ(L().GetGameText(LanguageText::Skip), "");
    EXPECT_TRUE(log.Contains("没有这个文本Skip", Debug::Level::Log));
}

TEST_F(LocalisationTest, GuideTextFallsBackToTheLevelsText) {
    // The arguments are the level and the step; the text of the step is preferred to that of the
    // level.
    EXPECT_EQ(LanguageManager::GetGuideText(1, 1), "Swap two candies");
    EXPECT_EQ(LanguageManager::GetGuideText(6, 3), "Level six"); // no step key: the level's
    Debug::Capture log;
    // Only LanguageText names count: there is no key Guide_Level_5, nor one for level 27.
    EXPECT_EQ(LanguageManager::GetGuideText(5, 3), "");
    EXPECT_TRUE(log.ContainsError("没有找到新手引导文字：Level_5_3"));
    EXPECT_EQ(LanguageManager::GetGuideText(27, 1), "");
}

TEST_F(LocalisationTest, ReplaceParamReplacesEveryPlaceholder) {
    // Both places of n are filled in, while the unrelated placeholder m stays as written.
    EXPECT_EQ(LanguageUtil::ReplaceParam("${n} of ${n}, ${m}", "n", "3"), "3 of 3, ${m}");
    // The inserted value is not scanned again; a value that contains its own placeholder could
    // otherwise be replaced without end.
    EXPECT_EQ(LanguageUtil::ReplaceParam("${n}", "n", "${n}"), "${n}");
}

TEST_F(LocalisationTest, DeviceLanguageChoosesTheStartingLanguage) {
    struct Case {
        const char* device;
        LanguageType expected;
    };
    // Both Chinese names lead to SimpleChinese, French and German to themselves, and the other
    // device languages here to English, even Italian, which is a LanguageType of its own.
    const Case cases[] = {
        {"ChineseTraditional", LanguageType::SimpleChinese},
        {"Chinese", LanguageType::SimpleChinese},
        {"French", LanguageType::French},
        {"German", LanguageType::German},
        {"Spanish", LanguageType::English},
        {"Russian", LanguageType::English},
        {"Italian", LanguageType::English},
        {"Japanese", LanguageType::English},
    };
    for (const Case& c : cases) {
        // Start drops the singleton, so each device name is judged by a newly built instance.
        Start(c.device);
        EXPECT_EQ(L().languageType(), c.expected) << c.device;
        // -1 stands for no saved choice.
        EXPECT_EQ(M_GameData::LanguageSelectType(), -1) << "the device's choice is not saved";
    }
}

TEST_F(LocalisationTest, SavedChoiceWinsOverTheDevice) {
    // The preference holds the enum's number. Resetting after it is written makes sure that the
    // instance is built with the choice in place.
    Prefs::SetInt("LanguageSelectType", static_cast<int>(LanguageType::German));
    LanguageUtil::ResetInstance();
    EXPECT_EQ(L().languageType(), LanguageType::German);
    EXPECT_EQ(L().GetGameText(LanguageText::Title_Gold), "Münzen");
    // A row that is empty in this language still counts as found, so the result is an empty text.
    // The greeting has no entry at all in German and therefore comes back as its key.
    EXPECT_EQ(L().DirectGetByKey("title"), "");            // the table's row, empty in German
    EXPECT_EQ(L().DirectGetByKey("greeting"), "greeting"); // English files are not read
}

TEST_F(LocalisationTest, DamagedSavedChoiceFallsBackToTheDevice) {
    Prefs::SetInt("LanguageSelectType", 12);
    LanguageUtil::ResetInstance();
    // ResetInstance only drops the instance and the next L() builds it, so a capture made here
    // still catches the error about the saved number.
    Debug::Capture log;
    EXPECT_EQ(L().languageType(), LanguageType::English);
    EXPECT_EQ(L().GetGameText(LanguageText::Title_Gold), "Coins");
    EXPECT_TRUE(log.ContainsError("saved language 12 names no language"));
}

TEST_F(LocalisationTest, SwitchingSavesReloadsAndTellsListenersOnce) {
    int told = 0;
    // The lookup inside the listener proves the order: texts are replaced first, listeners told
    // second. The listener refers to the local counter, so no switch may happen once the test body
    // has ended; TearDown drops the instance without switching.
    L().onLanguageChange.AddListener([&] {
        ++told;
        EXPECT_EQ(L().GetGameText(LanguageText::Title_Gold), "金币"); // already reloaded
    });
    L().SetLanguageType(LanguageType::SimpleChinese);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(M_GameData::LanguageSelectType(), 1);
    EXPECT_EQ(L().DirectGetByKey("greeting"), "greeting"); // zh-cn has no files here

    // Two traces are laid before choosing the current language again. If that call saved, the
    // deleted key would be back; if it reloaded, the altered text would be replaced.
    Prefs::DeleteKey("LanguageSelectType");
    L().GameText()[LanguageText::Title_Gold] = "changed";
    L().SetLanguageType(LanguageType::SimpleChinese); // the current language: nothing at all
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(Prefs::HasKey("LanguageSelectType"));
    EXPECT_EQ(L().GetGameText(LanguageText::Title_Gold), "changed");
}

TEST_F(LocalisationTest, ConfigurationGivesTheFirstFontOfALanguage) {
    EXPECT_TRUE(LanguageConfig::instance().useSystemLanguage);
    EXPECT_EQ(LanguageConfig::instance().GetFont(LanguageType::German), "de.ttf");
    // A language without a configured font gives nullopt, not a substitute name. GetGameFont below
    // takes no language and answers for the one in use, so the switch has to come first.
    EXPECT_EQ(LanguageConfig::instance().GetFont(LanguageType::English), std::nullopt);
    L().SetLanguageType(LanguageType::SimpleChinese);
    EXPECT_EQ(LanguageManager::GetGameFont(), "zh.ttf");
}

TEST_F(LocalisationTest, WithoutResourcesTextsAreEmptyAndTheDefaultsHold) {
    engine::Resources::SetRoot("/nonexistent-fizzlepop-root");
    // Both singletons are dropped after the root has changed, since one built earlier could still
    // hold what it read from the fixture.
    LanguageConfig::ResetInstance();
    LanguageUtil::ResetInstance();
    Debug::Capture log;
    EXPECT_EQ(L().GetGameText(LanguageText::Title_Gold), "");
    EXPECT_EQ(LanguageConfig::instance().defaultType, LanguageType::SimpleChinese);
    EXPECT_TRUE(LanguageConfig::instance().fontSets.empty());
    // Absent files are not an error, in contrast to a table that is there but cannot be read.
    EXPECT_EQ(log.Count(Debug::Level::Error), 0);
}

TEST_F(LocalisationTest, BrokenTablesKeepTheRowsBeforeTheFault) {
    struct Case {
        const char* table;
        std::size_t rows; // texts loaded
        const char* error;
    };
    // Errors count rows from 1. In the case without a key, row 1 is loaded, row 2 stops the
    // reading and the sound row 3 is never reached, which leaves one text.
    const Case cases[] = {
        {"not json", 0, "is not a JSON array"},
        {R"({"Key": "Title_Gold"})", 0, "is not a JSON array"},
        {R"([{"Key": "Title_Gold", "English": "Coins"}, {"English": "no key"},
             {"Key": "Skip", "English": "Skip"}])",
         1, "row 2: no Key"},
        {R"([{"Key": "Title_Gold", "English": "Coins"}, {"Key": "Skip", "English": 3}])", 1,
         "row 2: English of Skip is not a text"},
        // Every column is checked, not only the language read.
        {R"([{"Key": "Title_Gold", "English": "Coins", "German": {"a": [1]}}])", 0,
         "row 1: German of Title_Gold is not a text"},
        {R"([{"Key": "Title_Gold", "English": "Coins"}, [{"Key": "Time_Days"}]])", 1,
         "row 2: not an object"},
        {R"([{"Key": 1, "English": "Coins"}])", 0, "row 1: no Key"},
        // A syntax fault anywhere loads nothing, not even the rows before it.
        {R"([{"Key": "Title_Gold", "English": "Coins"}, {"Key": "Time_Days", "English": ])", 0,
         "is not a JSON array: not valid JSON"},
    };
    // One folder a process: test runs of other checkouts may run at the same time.
    const auto root = std::filesystem::temp_directory_path() /
                      ("fizzlepop_broken_table_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Languages");
    for (const Case& c : cases) {
        // The temporary stream is closed at the end of the statement, so the whole table is on
        // disk before anything reads it. Opening it also empties the file of the case before.
        std::ofstream(root / "Languages" / "Fizzlepop.json") << c.table;
        engine::Resources::SetRoot(root);
        LanguageUtil::ResetInstance();
        Debug::Capture log;
        // GameText() triggers the reading, so the capture above has to be in place by now.
        EXPECT_EQ(L().GameText().size(), c.rows) << c.table;
        EXPECT_TRUE(log.ContainsError(c.error)) << c.table;
    }
    // A failed EXPECT does not leave the test, so the folder is removed even when a case fails.
    std::filesystem::remove_all(root);
}

// The table is read at the first text asked for, the current language's column alone, and
// again for the new language after a switch; members that are no column are passed over,
// whatever they hold, and a repeated member counts as its last.
TEST_F(LocalisationTest, TheTableIsReadWhenATextIsFirstAskedForInTheLanguageInUse) {
    const auto root = std::filesystem::temp_directory_path() /
                      ("fizzlepop_lazy_table_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Languages");
    const auto write = [&](const char* table) {
        std::ofstream(root / "Languages" / "Fizzlepop.json") << table;
    };
    // This first table must never be seen. Asking for the language builds the instance, the file
    // is then replaced, and the first text has to be "Coins"; "old" would mean that the table was
    // read too early.
    write(R"([{"Key": "Title_Gold", "English": "old"}])");
    engine::Resources::SetRoot(root);
    LanguageUtil::ResetInstance();
    EXPECT_EQ(L().languageType(), LanguageType::English); // made, nothing read yet
    write(R"([{"Key": "Title_Gold", "Note": {"a": [1, {"b": null}]}, "English": "Coins",
               "German": "Gold", "German": "Münzen", "Italian": "Monete"},
              {"Key": "Time_Days", "English": "days"}])");
    EXPECT_EQ(L().GetGameText(LanguageText::Title_Gold), "Coins");
    EXPECT_EQ(L().GetGameText(LanguageText::Time_Days), "days");
    L().SetLanguageType(LanguageType::German);
    EXPECT_EQ(L().GetGameText(LanguageText::Title_Gold), "Münzen");
    // A row without the new language's column gives an empty text; the English "days" must not
    // survive the switch.
    EXPECT_EQ(L().GetGameText(LanguageText::Time_Days), ""); // no German column
    EXPECT_EQ(L().DirectGetByKey("Title_Gold"), "Münzen");
    L().SetLanguageType(LanguageType::English);
    EXPECT_EQ(L().GetGameText(LanguageText::Title_Gold), "Coins");
    // Removed last, because each switch above makes the table be read from this folder again.
    std::filesystem::remove_all(root);
}

TEST(LanguageObjectRow, ValuesByLanguageAndItsText) {
    LanguageObject row;
    row.Key = "K";
    row.English = "en";
    row.SimpleChinese = "zh";
    row.Italian = "it";
    EXPECT_EQ(row.GetValue(LanguageType::Italian), "it");
    // The cast makes a number that matches none of the columns filled above; it gives an empty
    // text and not some neighbouring column.
    EXPECT_EQ(row.GetValue(static_cast<LanguageType>(8)), "");
    // The uneven spaces around Russian and Italian belong to the expected text, as do the empty
    // values of unset columns.
    EXPECT_EQ(row.ToString(), "JsonObject:Key:K,SimpleChinese=zh,English=en,German=,French=,"
                              "Spanish=,ComplexChinese=, Russian = , Italian = it");
}

TEST_F(LocalisationTest, ManagerLivesOnAHiddenPersistentObject) {
    LanguageManager& m = LanguageManager::GetInstance();
    EXPECT_EQ(m.gameObject().name, "Go_LanguageManager");
    EXPECT_EQ(m.gameObject().hideFlags(), engine::HideFlags::HideAndDontSave);
    // Comparing addresses shows that a second call returns the same manager and makes no other.
    EXPECT_EQ(&LanguageManager::GetInstance(), &m);
}

// The shipped table: every key once, an English text for each, and every row read in every
// language; the shipped configuration names a font file for each language.
TEST_F(LocalisationTest, ShippedTableCoversEveryKeyInEveryLanguage) {
    for (const auto& [type, name] : EnumInfo<LanguageType>::members) {
        Start("English", /*shipped=*/true);
        Debug::Capture log;
        // For English this is the language already in use, so nothing happens here and the table
        // is read by GameText() below. The capture is made before either can log.
        L().SetLanguageType(type);
        // The size finds members without a row, and the loop below finds rows whose text is empty.
        EXPECT_EQ(L().GameText().size(), EnumInfo<LanguageText>::members.size()) << name;
        EXPECT_EQ(log.Count(Debug::Level::Error), 0) << name;
        for (const auto& [key, keyName] : EnumInfo<LanguageText>::members)
            EXPECT_FALSE(L().GameText()[key].empty()) << name << " " << keyName;
        EXPECT_TRUE(LanguageManager::GetGameFont().has_value()) << name;
        // DirectGetByKey returns the key when it finds nothing, so any other result means that the
        // text exists.
        EXPECT_NE(L().DirectGetByKey("GameName"), "GameName") << name;
    }
    Start("English", true);
    EXPECT_EQ(L().GetGameText(LanguageText::Time_Days), "days");
}

} // namespace
