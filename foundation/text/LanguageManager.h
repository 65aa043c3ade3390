#pragma once

// Stand-in for the localisation facade until the localisation lands: the game font.

#include <optional>
#include <string>

#include "engine/Object.h"
#include "foundation/text/LanguageConfig.h"
#include "foundation/text/LanguageUtil.h"

class LanguageManager : public engine::Component {
public:
    // The font of the current language; none when the configuration has none.
    static std::optional<std::string> GetGameFont() {
        return LanguageConfig::instance().GetFont(LanguageUtil::instance().languageType());
    }
};
