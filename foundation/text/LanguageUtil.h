#pragma once

// Stand-in for the localisation singleton until the text tables are loaded: it holds the
// current language and the texts that code puts into GameText. A missing text is empty.

#include <map>
#include <string>

#include "foundation/text/LanguageText.h"
#include "foundation/text/LanguageType.h"

class LanguageUtil {
public:
    static LanguageUtil& instance() {
        static LanguageUtil util;
        return util;
    }

    LanguageType languageType() const { return _currentType; }
    void SetLanguageType(LanguageType languageType) { _currentType = languageType; }

    std::string GetGameText(LanguageText key) const {
        auto it = GameText.find(key);
        return it == GameText.end() ? std::string() : it->second;
    }

    std::map<LanguageText, std::string> GameText;

private:
    LanguageUtil() = default;
    LanguageType _currentType = LanguageType::English;
};
