#pragma once
// What the Input stage tells the interface event system (see EventSystem.h).
#include "engine/Math.h"

namespace engine::detail {
void UiPointerDown(Vector2 screen);
void UiPointerMove(Vector2 screen, bool held);
void UiPointerUp(Vector2 screen);
void UiScroll(Vector2 delta);
void UiFrameEnd();
} // namespace engine::detail
