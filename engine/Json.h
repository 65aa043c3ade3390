#pragma once
// Reading JSON that comes from outside the program (settings, tuning and level data, server
// and Java answers). The JSON library recurses once per nesting level, so a deep enough text
// overflows the stack: every such read goes through ParseJson, which refuses text nested
// deeper than kJsonMaxDepth before the library sees it.
//
//   std::string why;
//   nlohmann::json j = engine::ParseJson(text, &why);
//   if (j.is_discarded()) Debug::LogError("settings: " + why);
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace engine {

// Far deeper than any data the game writes or ships (a few levels), far below the stack.
inline constexpr int kJsonMaxDepth = 256;

// The deepest nesting of arrays and objects in the text (strings skipped), counted up to
// limit + 1 at most.
int JsonDepth(std::string_view text, int limit = kJsonMaxDepth);

// The parsed value as Json (a nlohmann::basic_json), or a discarded value (is_discarded()) when
// the text is not JSON or is nested deeper than maxDepth; `error` then says which. Never
// throws. A reader that only walks the value once can take it with another allocator.
template <class Json>
Json ParseJsonAs(std::string_view text, std::string* error = nullptr,
                 int maxDepth = kJsonMaxDepth) {
    if (JsonDepth(text, maxDepth) > maxDepth) {
        if (error) *error = "nested deeper than " + std::to_string(maxDepth) + " levels; not read";
        return Json(Json::value_t::discarded);
    }
    Json j = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded() && error) *error = "not valid JSON";
    return j;
}

// ParseJsonAs for the plain value.
nlohmann::json ParseJson(std::string_view text, std::string* error = nullptr,
                         int maxDepth = kJsonMaxDepth);

} // namespace engine
