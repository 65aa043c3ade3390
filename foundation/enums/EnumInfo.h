#pragma once

// Member tables of game enumerations: names for saved keys, logs and error texts, and the
// value lists the enumeration helpers count. An enumeration opts in by specialising
// EnumInfo<E> with `static constexpr std::array<std::pair<E, std::string_view>, N> members`.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

template <class E> struct EnumInfo;

template <class E>
concept HasEnumInfo = requires {
    EnumInfo<E>::members;
};

// Name of the first member with this value; the decimal number when no member has it.
template <HasEnumInfo E> std::string EnumName(E value) {
    for (const auto& [member, name] : EnumInfo<E>::members)
        if (member == value) return std::string(name);
    return std::to_string(static_cast<long long>(value));
}

// Member of this name, if any (exact, case-sensitive).
template <HasEnumInfo E> std::optional<E> EnumParse(std::string_view name) {
    for (const auto& [member, memberName] : EnumInfo<E>::members)
        if (memberName == name) return member;
    return std::nullopt;
}
