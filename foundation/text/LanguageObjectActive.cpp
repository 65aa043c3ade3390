/*
 * Shows the objects of the current language and hides those of the others.
 */
#include "foundation/text/LanguageObjectActive.h"

#include "foundation/text/LanguageUtil.h"

void LanguageObjectActive::OnEnable() {
    listener_.Subscribe([this] { Refresh(); });
    if (_currentLgType != LanguageUtil::instance().languageType()) Refresh();
}

void LanguageObjectActive::Refresh() {
    const LanguageType L = LanguageUtil::instance().languageType();
    _currentLgType = L;
    // The loop runs to the end: several objects may share a language.
    for (const LanguageObj& o : fonts)
        if (engine::GameObject* go = o.obj.get()) go->SetActive(o.type == L);
}
