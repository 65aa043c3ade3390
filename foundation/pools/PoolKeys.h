#pragma once

// Names that key the pools' own tables. Their nodes and texts come from the engine's per-size
// pools, so the first spawn of a kind in play keeps off the heap.

#include <map>
#include <string_view>

#include "engine/Object.h"

namespace Orvane {

// Orders names by their text, whatever string holds them.
struct ByText {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return a < b; }
};

template <class V>
using ByName =
    std::map<engine::detail::PoolString, V, ByText,
             engine::detail::PoolAllocator<std::pair<const engine::detail::PoolString, V>>>;

} // namespace Orvane
