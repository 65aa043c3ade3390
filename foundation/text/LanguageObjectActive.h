/*
 * Keeps a list of objects in step with the language, at start, on enabling and on each change
 * while enabled.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/Object.h"
#include "foundation/text/LanguageListener.h"
#include "foundation/text/LanguageType.h"

// Objects shown only in their language.
class LanguageObjectActive : public engine::Component {
public:
    struct LanguageObj {
        LanguageType type = LanguageType::English;
        engine::Ref<engine::GameObject> obj;
    };
    // An object listed under two languages ends in the state its later entry gives.
    std::vector<LanguageObj> fonts;

    void Refresh();
    void Start() override { Refresh(); }
    void OnEnable() override;
    void OnDisable() override { listener_.Unsubscribe(); }

private:
    LanguageType _currentLgType = LanguageType::English;
    LanguageListener listener_;
};
