/*
 * Fills a text component with the current language's text and font.
 */
#include "foundation/text/LanguageUITxt.h"

#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/text/LanguageConfig.h"
#include "foundation/text/LanguageUtil.h"

void LanguageUITxt::Awake() {
    if (auto* t = GetComponent<engine::Text>()) _txt = engine::Ref<engine::Text>(*t);
}

void LanguageUITxt::OnEnable() {
    listener_.Subscribe([this] { Refresh(); });
    if (_currentLgType != LanguageUtil::instance().languageType()) Refresh();
}

void LanguageUITxt::Refresh() {
    LanguageUtil& util = LanguageUtil::instance();
    const LanguageType L = util.languageType();
    _currentLgType = L;
    engine::Text* txt = _txt.get();
    if (!txt) return;
    // A missing key shows as the key itself with directByKey, and as an empty text otherwise. Only
    // the second way reads "." as "_", so "A.B" finds the member A_B.
    if (!externalText) txt->text = directByKey ? util.DirectGetByKey(key) : util.GetGameText(key);
    if (useDefaultFont)
        if (auto font = LanguageConfig::instance().GetFont(L)) txt->font = *font;
}
