#pragma once

#include <string>

#include "engine/Object.h"
#include "foundation/text/LanguageListener.h"
#include "foundation/text/LanguageType.h"

namespace engine {
class Text;
}

// A text from the text table (or, with directByKey, from any key=value line) and the
// language's font.
class LanguageUITxt : public engine::Component {
public:
    std::string key;
    bool directByKey = false;
    bool useDefaultFont = true;
    bool externalText = false; // the text is set by code: only the font changes

    engine::Text* text() const { return _txt.get(); }
    void Refresh();
    void RefreshAll() { Refresh(); }

    void Awake() override;
    void Start() override { Refresh(); }
    void OnEnable() override;
    void OnDisable() override { listener_.Unsubscribe(); }

private:
    engine::Ref<engine::Text> _txt;
    LanguageType _currentLgType = LanguageType::English;
    LanguageListener listener_;
};
