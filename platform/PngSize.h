#pragma once
// The width and height a PNG's header gives, read from its bytes without decoding it.
#include <cstdint>
#include <string_view>

#include "engine/Math.h"

namespace PngSize {

// (0, 0) when the bytes are not a PNG, or a side is 0 or above `maxSide`.
engine::Vector2 Of(std::string_view bytes, std::uint32_t maxSide);

} // namespace PngSize
