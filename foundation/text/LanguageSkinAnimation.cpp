/*
 * Chooses between two skeleton skins by the current language. Awake looks the skeleton up, and
 * Refresh does nothing without one.
 */
#include "foundation/text/LanguageSkinAnimation.h"

#include <stdexcept>
#include <string>

#include "engine/Debug.h"
#include "engine/Skeleton.h"
#include "foundation/text/LanguageUtil.h"

void LanguageSkinAnimation::Awake() {
    if (auto* s = GetComponent<engine::SkeletonAnimation>())
        _skAni = engine::Ref<engine::SkeletonAnimation>(*s);
}

void LanguageSkinAnimation::OnEnable() {
    listener_.Subscribe([this] { Refresh(); });
    if (_currentLgType != LanguageUtil::instance().languageType()) Refresh();
}

void LanguageSkinAnimation::Refresh() {
    const LanguageType L = LanguageUtil::instance().languageType();
    _currentLgType = L;
    engine::SkeletonAnimation* ani = _skAni.get();
    if (!ani) return;
    // ComplexChinese gets "YW" like the other languages.
    const char* skin = L == LanguageType::SimpleChinese ? "ZW" : "YW";
    // A skin refused with invalid_argument is logged here, so that the exception does not escape
    // into the language change that called Refresh.
    try {
        ani->skeleton().SetSkin(skin);
    } catch (const std::invalid_argument& e) {
        engine::Debug::LogError(std::string("LanguageSkinAnimation on ") + gameObject().name +
                                ": " + e.what());
    }
}
