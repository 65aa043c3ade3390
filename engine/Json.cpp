/*
 * Measures how deeply JSON text nests in one flat scan without recursion, and provides the
 * depth-checked parser for the plain nlohmann::json value.
 */
#include "engine/Json.h"

namespace engine {

int JsonDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is passed over, so an escaped quote does not end the
            // string.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            if (++depth > deepest) {
                deepest = depth;
                if (deepest > limit) return deepest;
            }
            break;
        case ']':
        case '}':
            // A stray closer stays at 0, so ]][ still has depth 1.
            if (depth > 0) --depth;
            break;
        default:
            break;
        }
    }
    return deepest;
}

nlohmann::json ParseJson(std::string_view text, std::string* error, int maxDepth) {
    return ParseJsonAs<nlohmann::json>(text, error, maxDepth);
}

} // namespace engine
