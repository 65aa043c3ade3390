#pragma once

// LanguageConfig: the language configuration asset "Language/LanguageConfig", loaded at the
// first access. A JSON object:
//   {"useSystemLanguage": true, "defaultType": 1, "fontSets": [{"type": 1, "font": "..."}]}
// where a type is a LanguageType number or name and a font is the path of a font file.
// A missing or broken asset keeps the values below (logged when broken).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/text/LanguageType.h"

struct LanguageFontSet {
    LanguageType type = LanguageType::English;
    std::string font;
};

class LanguageConfig {
public:
    static LanguageConfig& instance();
    // Forgets the loaded asset: the next access loads it again (tests).
    static void ResetInstance();

    // The font of the first entry of that language; none without one. The view lasts while
    // the configuration stays loaded.
    std::optional<std::string_view> GetFont(LanguageType type) const;

    bool useSystemLanguage = true;
    LanguageType defaultType = LanguageType::SimpleChinese;
    std::vector<LanguageFontSet> fontSets;

private:
    LanguageConfig() = default;
    void Load();
};
