/*
 * Gives a text component the font configured for the current language, leaving its words alone.
 */
#include "foundation/text/LanguageUITxtDefaultFont.h"

#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/text/LanguageConfig.h"
#include "foundation/text/LanguageUtil.h"

void LanguageUITxtDefaultFont::Awake() {
    if (auto* t = GetComponent<engine::Text>()) _txt = engine::Ref<engine::Text>(*t);
}

void LanguageUITxtDefaultFont::OnEnable() {
    listener_.Subscribe([this] { Refresh(); });
    // Catches a change made while disabled, when no subscription was held.
    if (_currentLgType != LanguageUtil::instance().languageType()) Refresh();
}

void LanguageUITxtDefaultFont::Refresh() {
    const LanguageType L = LanguageUtil::instance().languageType();
    _currentLgType = L;
    engine::Text* txt = _txt.get();
    if (!txt) return;
    // Without a configured font the text keeps the one it has.
    if (auto font = LanguageConfig::instance().GetFont(L)) txt->font = *font;
}
