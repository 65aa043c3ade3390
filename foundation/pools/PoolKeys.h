#pragma once

// Names that key the pools' own tables. Their nodes and texts come from the engine's per-size
// pools, so the first spawn of a kind in play keeps off the heap.

#include <map>
#include <string>
#include <string_view>

#include "engine/Object.h"

namespace Orvane {

using PoolText =
    std::basic_string<char, std::char_traits<char>, engine::detail::PoolAllocator<char>>;

// Orders names by their text, whatever string holds them.
struct ByText {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return a < b; }
};

template <class V>
using ByName =
    std::map<PoolText, V, ByText, engine::detail::PoolAllocator<std::pair<const PoolText, V>>>;

} // namespace Orvane
