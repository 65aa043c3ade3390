#pragma once

// LanguageUtil: the texts of the current language and the language choice.
//
// The first access chooses the language (the player's saved choice, else the device language
// or the configured default). The texts are read when a text is first asked for, and only
// the current language's: two maps, GameText from the text table
// "LevelRes/Languages/Fizzlepop" (rows of a key and a column per language), and langMap from
// the same rows plus the key=value files of "Language/<folder>". A change of language drops
// them, and the next text asked for reads the new language's. A missing text is an empty
// text (DirectGetByKey: the key itself), never an error.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/Signal.h"
#include "foundation/text/LanguageText.h"
#include "foundation/text/LanguageType.h"

class LanguageUtil {
public:
    static LanguageUtil& instance();
    // Forgets the singleton: the next access chooses the language and loads again (tests).
    static void ResetInstance();
    // The singleton if it has been made, else none (never makes it).
    static LanguageUtil* existing();

    LanguageType languageType() const { return _currentType; }
    // Saves the choice, drops the texts (the next text asked for reads the new language's)
    // and raises onLanguageChange; nothing for the current language.
    void SetLanguageType(LanguageType languageType);

    // The table's own text (an empty one when missing), valid until the language changes or
    // the texts are loaded again: copy it to keep it longer.
    const std::string& GetGameText(LanguageText key) const;
    // By name: "." counts as "_"; empty when the name is no LanguageText member.
    const std::string& GetGameText(std::string_view key) const;
    const std::string& GetUI(std::string_view key) const { return GetGameText(key); }
    // A text of the table by its own key (such as "request.20012"); empty when missing.
    std::string GetTask(std::string_view key) const;
    // Any row or key=value line; the key itself when missing.
    std::string DirectGetByKey(const std::string& key) const;

    // str with every "${param}" replaced by newStr.
    static std::string ReplaceParam(std::string str, std::string_view param,
                                    std::string_view newStr);
    static LanguageType GetSystemLanguageType();
    // The folder of the key=value files of a language ("en" for any unknown number).
    static std::string_view FolderOf(LanguageType type);
    // The text table's column of a language.
    static std::string_view ColumnOf(LanguageType type);

    static constexpr std::string_view IGNOR_LINE = "#";
    static constexpr char SPLIT_CHAR = '=';

    // A number that changes whenever the texts are dropped or read again (a change of
    // language, a new singleton): what was built from them before is stale once it differs.
    static std::uint64_t TextsVersion() { return s_textsVersion; }
    // How many "no such text" lines have been logged (whether logging is on or not): what
    // was built while this moved met a missing text.
    static std::uint64_t MissingTextLines() { return s_missingTextLines; }

    engine::Signal<> onLanguageChange;
    // The texts of the current language by member and by key, read first if they are not yet.
    std::map<LanguageText, std::string>& GameText() const;
    std::unordered_map<std::string, std::string>& langMap() const;

private:
    LanguageUtil();
    void Load() const;
    void LoadFiles() const;
    void LoadOtherFiles() const;
    LanguageType _currentType = LanguageType::SimpleChinese;
    // Read on the first ask (the const look-ups fill them).
    mutable bool _loaded = false;
    mutable std::map<LanguageText, std::string> _gameText;
    mutable std::unordered_map<std::string, std::string> _langMap;
    static inline std::uint64_t s_textsVersion = 0;
    static inline std::uint64_t s_missingTextLines = 0;
    // Logs that the text asked for is missing; every look-up reports one through here.
    static void LogMissing(std::string_view key);
};
