#pragma once

// A language switch for developers: when `debug` is set (in the editor) the game switches to
// `language` and logs the UI text of `key`.

#include <string>

#include "engine/Object.h"
#include "foundation/text/LanguageType.h"

class LanguageTest : public engine::Component {
public:
    std::string filePath; // not used
    std::string key;
    LanguageType language{};
    bool debug = false;

    void Update() override;
    std::string GetKey() const;
};
