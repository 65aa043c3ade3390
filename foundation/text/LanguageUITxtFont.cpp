/*
 * Sets a text's size, and where given its font, from the current language's entry.
 */
#include "foundation/text/LanguageUITxtFont.h"

#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/text/LanguageUtil.h"

void LanguageUITxtFont::Awake() {
    if (auto* t = GetComponent<engine::Text>()) _txt = engine::Ref<engine::Text>(*t);
}

void LanguageUITxtFont::OnEnable() {
    listener_.Subscribe([this] { Refresh(); });
    if (_currentLgType != LanguageUtil::instance().languageType()) Refresh();
}

void LanguageUITxtFont::Refresh() {
    const LanguageType L = LanguageUtil::instance().languageType();
    _currentLgType = L;
    engine::Text* txt = _txt.get();
    if (!txt) return;
    for (const TxtFontSize& f : fonts) {
        if (f.type != L) continue;
        txt->fontSize = f.size;
        // An empty name keeps whatever font is set now, which may be that of the language before.
        if (!f.font.empty()) txt->font = f.font;
        return;
    }
}
