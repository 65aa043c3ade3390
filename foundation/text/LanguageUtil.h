#pragma once

// LanguageUtil: the texts of the current language and the language choice.
//
// The first access chooses the language (the player's saved choice, else the device language
// or the configured default) and loads two maps: GameText from the text table
// "LevelRes/Languages/Fizzlepop" (rows of a key and a column per language), and langMap from
// the same rows plus the key=value files of "Language/<folder>". A missing text is an empty
// text (DirectGetByKey: the key itself), never an error.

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
    // Saves the choice, reloads the texts and raises onLanguageChange; nothing for the
    // current language.
    void SetLanguageType(LanguageType languageType);

    std::string GetGameText(LanguageText key) const;
    // By name: "." counts as "_"; empty when the name is no LanguageText member.
    std::string GetGameText(std::string_view key) const;
    std::string GetUI(std::string_view key) const { return GetGameText(key); }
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

    engine::Signal<> onLanguageChange;
    std::map<LanguageText, std::string> GameText;
    std::unordered_map<std::string, std::string> langMap;

private:
    LanguageUtil();
    void LoadFiles();
    void LoadOtherFiles();
    LanguageType _currentType = LanguageType::SimpleChinese;
};
