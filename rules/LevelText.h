#pragma once

// The level file's line rules, shared by the level file reader, the camera fit's scan and the
// cross walls' rows.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Line helpers (the file's line rules).
namespace LevelText {
// Splits at "\n", drops a trailing "\r" of each line and drops empty lines; each entry
// keeps its 1-based line number.
std::vector<std::pair<int, std::string>> SplitLines(std::string_view text);
std::string_view Trim(std::string_view s);
// Splits at `sep`; with `keepEmpty` false, empty pieces are dropped.
std::vector<std::string> Split(std::string_view s, char sep, bool keepEmpty);
std::optional<int> ParseInt(std::string_view s);
std::optional<float> ParseFloat(std::string_view s);
} // namespace LevelText
