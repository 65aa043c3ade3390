#pragma once

// Stand-in for the language configuration asset until the localisation lands: the
// per-language fonts, set by code.

#include <optional>
#include <string>
#include <vector>

#include "foundation/text/LanguageType.h"

struct LanguageFontSet {
    LanguageType type = LanguageType::English;
    std::string font;
};

class LanguageConfig {
public:
    static LanguageConfig& instance() {
        static LanguageConfig config;
        return config;
    }

    // The font of the first entry of that language; none without one.
    std::optional<std::string> GetFont(LanguageType type) const {
        for (const LanguageFontSet& set : fontSets)
            if (set.type == type) return set.font;
        return std::nullopt;
    }

    bool useSystemLanguage = true;
    LanguageType defaultType = LanguageType::SimpleChinese;
    std::vector<LanguageFontSet> fontSets;

private:
    LanguageConfig() = default;
};
