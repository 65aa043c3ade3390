#pragma once

#include <string>

#include "engine/Object.h"
#include "foundation/text/LanguageListener.h"
#include "foundation/text/LanguageType.h"

namespace engine {
class Text;
}

// Chinese glyphs sit low in their line: while SimpleChinese is shown the text is raised by a
// tenth of its font size, and lowered again when another language is chosen.
class LanguageTxtChineseOffset : public engine::Component {
public:
    void Refresh();
    void Awake() override;
    void Start() override {
        if (!_hasInit) Refresh();
    }
    void OnEnable() override;
    void OnDisable() override { listener_.Unsubscribe(); }

private:
    engine::Ref<engine::Text> _txt;
    bool _hasInit = false;
    LanguageType _currentLgType = LanguageType::English;
    LanguageListener listener_;
};
