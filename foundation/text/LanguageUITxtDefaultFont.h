/*
 * Keeps a text's font in step with the language while enabled.
 */
#pragma once

#include <string>

#include "engine/Object.h"
#include "foundation/text/LanguageListener.h"
#include "foundation/text/LanguageType.h"

namespace engine {
class Text;
}

// The language's configured font.
class LanguageUITxtDefaultFont : public engine::Component {
public:
    void Refresh();
    void Awake() override;
    void Start() override { Refresh(); }
    void OnEnable() override;
    void OnDisable() override { listener_.Unsubscribe(); }

private:
    engine::Ref<engine::Text> _txt;
    LanguageType _currentLgType = LanguageType::English;
    // Its callback captures this; its destructor unsubscribes, so the callback does not outlive
    // the component.
    LanguageListener listener_;
};
