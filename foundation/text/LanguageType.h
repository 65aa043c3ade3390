/*
 * Defines the languages and the names that belong to their numbers.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "foundation/enums/EnumInfo.h"

// Display languages; the numbers are saved and index the text table's columns.
enum class LanguageType : std::int32_t {
    English = 0,
    SimpleChinese = 1,
    ComplexChinese = 2,
    German = 3,
    French = 4,
    Spanish = 5,
    // A new language goes after Italian: LanguageUtil takes a saved number above Italian as
    // damaged.
    Russian = 6,
    Italian = 7,
};

template <> struct EnumInfo<LanguageType> {
    // The count must grow with the list: with 9 and only eight entries, the last would be English
    // with an empty name.
    static constexpr std::array<std::pair<LanguageType, std::string_view>, 8> members = {{
        {LanguageType::English, "English"},
        {LanguageType::SimpleChinese, "SimpleChinese"},
        {LanguageType::ComplexChinese, "ComplexChinese"},
        {LanguageType::German, "German"},
        {LanguageType::French, "French"},
        {LanguageType::Spanish, "Spanish"},
        {LanguageType::Russian, "Russian"},
        {LanguageType::Italian, "Italian"},
    }};
};
