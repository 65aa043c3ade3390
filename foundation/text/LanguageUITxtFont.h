/*
 * Holds font settings by language, applied at start, on enabling after a change, and on a change
 * while enabled.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/Object.h"
#include "foundation/text/LanguageListener.h"
#include "foundation/text/LanguageType.h"

namespace engine {
class Text;
}

// A font size and font per language.
class LanguageUITxtFont : public engine::Component {
public:
    struct TxtFontSize {
        LanguageType type = LanguageType::English;
        int size = 14;
        std::string font; // empty: keep the font
    };
    std::vector<TxtFontSize> fonts;

    void Refresh();
    void Awake() override;
    void Start() override { Refresh(); }
    void OnEnable() override;
    void OnDisable() override { listener_.Unsubscribe(); }

private:
    engine::Ref<engine::Text> _txt;
    // Starts as English without having been applied, so in English the first refresh comes from
    // Start, not OnEnable.
    LanguageType _currentLgType = LanguageType::English;
    LanguageListener listener_;
};
