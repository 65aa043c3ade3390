#pragma once

// LanguageObject: one row of the text table, a key and its text in each language.

#include <string>

#include "foundation/text/LanguageType.h"

class LanguageObject {
public:
    std::string Key;
    std::string English;
    std::string SimpleChinese;
    std::string ComplexChinese;
    std::string German;
    std::string French;
    std::string Spanish;
    std::string Russian;
    std::string Italian;

    // The text of a language; empty for a number that names none.
    const std::string& GetValue(LanguageType type) const;
    std::string ToString() const;
};
