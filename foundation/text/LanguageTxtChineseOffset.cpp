/*
 * Moves a text up or down when the language switches to or from SimpleChinese. The move is
 * relative, so _currentLgType tells whether the text is raised now.
 */
#include "foundation/text/LanguageTxtChineseOffset.h"

#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/text/LanguageUtil.h"

void LanguageTxtChineseOffset::Awake() {
    if (auto* t = GetComponent<engine::Text>()) _txt = engine::Ref<engine::Text>(*t);
}

void LanguageTxtChineseOffset::OnEnable() {
    listener_.Subscribe([this] { Refresh(); });
    if (_currentLgType != LanguageUtil::instance().languageType()) Refresh();
}

void LanguageTxtChineseOffset::Refresh() {
    _hasInit = true;
    const LanguageType L = LanguageUtil::instance().languageType();
    engine::Text* txt = _txt.get();
    if (txt && transform().isRect()) {
        auto& rt = static_cast<engine::RectTransform&>(transform());
        // With font size 30 the shift is 3: y goes from 10 to 13 for SimpleChinese and back to 10
        // for German.
        const float shift = 0.1f * static_cast<float>(txt->fontSize);
        engine::Vector2 p = rt.anchoredPosition();
        if (_currentLgType == LanguageType::SimpleChinese) {
            if (L != LanguageType::SimpleChinese) p.y -= shift;
        } else if (L == LanguageType::SimpleChinese) {
            p.y += shift;
        }
        rt.SetAnchoredPosition(p);
    }
    // Stored last, since the comparison above needs the previous language; a repeated Refresh then
    // moves nothing.
    _currentLgType = L;
}
