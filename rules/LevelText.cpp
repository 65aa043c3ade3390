/*
 * Splits text into lines and fields and turns fields into numbers. The parsers return nullopt for
 * unusable input instead of a default, so the caller can tell a bad field from a zero.
 */
#include "rules/LevelText.h"

#include <charconv>
#include <cmath>

namespace LevelText {

// Blank lines are dropped but still counted, so the numbers match the source text: "a\r\n\nb"
// gives {1, "a"} and {3, "b"}. A line of spaces is kept.
std::vector<std::pair<int, std::string>> SplitLines(std::string_view text) {
    std::vector<std::pair<int, std::string>> lines;
    int number = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        ++number;
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) lines.emplace_back(number, std::string(line));
        if (end == text.size()) break;
        start = end + 1;
    }
    return lines;
}

std::string_view Trim(std::string_view s) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// With '|', "a||b" gives a, "", b when keepEmpty is set, otherwise a, b. Empty input gives one
// empty part or none.
std::vector<std::string> Split(std::string_view s, char sep, bool keepEmpty) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t end = s.find(sep, start);
        std::string_view piece =
            s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (keepEmpty || !piece.empty()) parts.emplace_back(piece);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return parts;
}

std::optional<int> ParseInt(std::string_view s) {
    s = Trim(s);
    // from_chars accepts a minus sign but no leading plus.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    int value = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The pointer check rejects trailing characters such as "12x"; ec covers non-numbers and
    // values outside int.
    if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    return value;
}

std::optional<float> ParseFloat(std::string_view s) {
    s = Trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    float value = 0.0f;
    auto [ptr, ec] =
        std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::fixed);
    // The fixed format stops at an exponent, so "1e3" is refused as trailing text. from_chars can
    // read "inf" and "nan", hence the isfinite test.
    if (ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace LevelText
