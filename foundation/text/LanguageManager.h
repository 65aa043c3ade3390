#pragma once

// LanguageManager: the localisation facade on the hidden persistent object
// "Go_LanguageManager". Its look-ups go to LanguageUtil and LanguageConfig.

#include <optional>
#include <string>
#include <string_view>

#include "engine/Object.h"
#include "foundation/text/LanguageText.h"

class LanguageManager : public engine::Component {
public:
    inline static engine::Ref<LanguageManager> instance;

    // Makes the hidden object with the component at the first call.
    static LanguageManager& GetInstance();

    // The text of a key (the same as LanguageUtil's, and as long-lived).
    static const std::string& GetGameText(LanguageText key);
    // The font of the current language; none when the configuration has none.
    static std::optional<std::string_view> GetGameFont();
    // The tutorial text of a level's step: "Guide_Level_<level>_<index>", else
    // "Guide_Level_<level>", else an empty text and an error line.
    static std::string GetGuideText(int Level, int index);

    void Awake() override;
};
