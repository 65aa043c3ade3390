#pragma once
// The "tap to continue" line under a dialog that has no button and goes on at the next touch
// (the hero's hints, the map's first greeting, the tutorial's bubbles). Its text is the
// key=value line "TapToContinue" of the current language, and it follows language changes.
#include "engine/Math.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace TapHint {

inline constexpr const char* kName = "TapHint";
inline constexpr const char* kKey = "TapToContinue";

// A one-line hint centred at `pos` in `parent`, `width` wide; it takes no touches.
engine::GameObject& Make(engine::Transform& parent, engine::Vector2 pos, float width,
                         engine::Color color);

} // namespace TapHint
