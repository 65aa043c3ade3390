/*
 * Places a rectangle at the position listed for the current language.
 */
#include "foundation/text/LanguageUIAnchorPos.h"

#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/text/LanguageUtil.h"

void LanguageUIAnchorPos::Awake() {
    // The cast is valid only for a rect transform; with another kind _rt stays empty and Refresh
    // moves nothing.
    if (transform().isRect())
        _rt = engine::Ref<engine::RectTransform>(static_cast<engine::RectTransform&>(transform()));
}

void LanguageUIAnchorPos::OnEnable() {
    listener_.Subscribe([this] { Refresh(); });
    if (_currentLgType != LanguageUtil::instance().languageType()) Refresh();
}

void LanguageUIAnchorPos::Refresh() {
    const LanguageType L = LanguageUtil::instance().languageType();
    _currentLgType = L;
    engine::RectTransform* rt = _rt.get();
    if (!rt) return;
    for (const TxtFontOffSet& o : offSets) {
        // The first entry of the language wins.
        if (o.type != L) continue;
        rt->SetAnchoredPosition(o.pos);
        return;
    }
}
