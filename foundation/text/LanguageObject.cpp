/*
 * Picks one language's text out of a row, or joins the whole row into one line.
 */
#include "foundation/text/LanguageObject.h"

const std::string& LanguageObject::GetValue(LanguageType type) const {
    // Static because a reference is returned: a local string would be gone before the caller could
    // read it.
    static const std::string none;
    switch (type) {
    case LanguageType::English:
        return English;
    case LanguageType::SimpleChinese:
        return SimpleChinese;
    case LanguageType::ComplexChinese:
        return ComplexChinese;
    case LanguageType::German:
        return German;
    case LanguageType::French:
        return French;
    case LanguageType::Spanish:
        return Spanish;
    case LanguageType::Russian:
        return Russian;
    case LanguageType::Italian:
        return Italian;
    }
    // Reached only by a number outside 0 to 7, such as 9, since the switch has no default.
    return none;
}

std::string LanguageObject::ToString() const {
    return "JsonObject:Key:" + Key + ",SimpleChinese=" + SimpleChinese + ",English=" + English +
           ",German=" + German + ",French=" + French + ",Spanish=" + Spanish +
           ",ComplexChinese=" + ComplexChinese + ", Russian = " + Russian +
           ", Italian = " + Italian;
}
