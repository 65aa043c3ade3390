/*
 * Swaps an image's sprite for the one listed under the current language.
 */
#include "foundation/text/LanguageUIImg.h"

#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/text/LanguageUtil.h"

void LanguageUIImg::Awake() {
    if (auto* i = GetComponent<engine::Image>()) _img = engine::Ref<engine::Image>(*i);
}

void LanguageUIImg::OnEnable() {
    listener_.Subscribe([this] { Refresh(); });
    if (_currentLgType != LanguageUtil::instance().languageType()) Refresh();
}

void LanguageUIImg::Refresh() {
    const LanguageType L = LanguageUtil::instance().languageType();
    // Recorded even without an image or entry, so OnEnable does not retry for the same language.
    _currentLgType = L;
    engine::Image* img = _img.get();
    if (!img) return;
    for (const ImgSprite& s : sprites) {
        if (s.type != L) continue;
        img->sprite = s.sprite;
        // Comes after the assignment so that the size follows the new sprite.
        if (useNativeSize) img->SetNativeSize();
        return;
    }
}
