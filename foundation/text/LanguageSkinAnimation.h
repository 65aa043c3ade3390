/*
 * Ties a skeleton's skin to the current language, with a subscription held only while the
 * component is enabled.
 */
#pragma once

#include <string>

#include "engine/Object.h"
#include "foundation/text/LanguageListener.h"
#include "foundation/text/LanguageType.h"

namespace engine {
class SkeletonAnimation;
}

// The skeleton's skin: "ZW" for SimpleChinese, "YW" otherwise.
class LanguageSkinAnimation : public engine::Component {
public:
    void Refresh();
    void Awake() override;
    void Start() override { Refresh(); }
    void OnEnable() override;
    void OnDisable() override { listener_.Unsubscribe(); }

private:
    engine::Ref<engine::SkeletonAnimation> _skAni;
    // The language last applied; OnEnable refreshes only when it differs from the current one.
    LanguageType _currentLgType = LanguageType::English;
    LanguageListener listener_;
};
