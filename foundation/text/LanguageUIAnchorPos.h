/*
 * Holds positions by language and applies one at start, on enabling after a change, and on a
 * change while enabled.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "foundation/text/LanguageListener.h"
#include "foundation/text/LanguageType.h"

namespace engine {
class RectTransform;
}

// An anchored position per language.
class LanguageUIAnchorPos : public engine::Component {
public:
    struct TxtFontOffSet {
        LanguageType type = LanguageType::English;
        engine::Vector2 pos{0.0f, 0.0f};
    };
    // A language without an entry leaves the position as it is, even one set for the language
    // before.
    std::vector<TxtFontOffSet> offSets;

    void Refresh();
    void Awake() override;
    void Start() override { Refresh(); }
    void OnEnable() override;
    void OnDisable() override { listener_.Unsubscribe(); }

private:
    engine::Ref<engine::RectTransform> _rt;
    LanguageType _currentLgType = LanguageType::English;
    LanguageListener listener_;
};
