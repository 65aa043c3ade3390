#pragma once
// The desktop window: an SDL2 window that draws the scene tree every frame (SceneRenderer)
// and feeds the mouse to the engine's input as the primary finger.
//
//   mouse press / drag / release (left button)  the primary pointer
//   Escape (and a device's back key)             KeyCode::Escape, the back key
//   resizing                                     the 1080x1920 layout scaled to fit, with
//                                                bars where the shape differs
//   focus / minimise                             application focus / pause notices
//   closing the window                           the quit notice, then the loop ends
#include <string>

#include "engine/Math.h"

namespace frontend {

struct WindowOptions {
    long frames = -1;       // stop after this many frames (-1: until closed or quit)
    std::string screenshot; // PNG of the last frame drawn, written on the way out
    std::string title = "Fizzlepop";
};

// Whether a window can be shown: DISPLAY or WAYLAND_DISPLAY is set, or SDL's video starts.
bool DisplayAvailable();

// A message box the player closes (the start-up's refusals); false when none can be shown.
bool ShowMessage(const std::string& title, const std::string& text);

// Runs the engine in a window until it is closed, the game quits or the frames are done.
// Returns the exit status (the game's own on a quit; 1 when the window cannot be opened,
// with the reason on stderr).
int RunWindow(const WindowOptions& options);

// A position in the renderer's logical space (top-left origin) as engine screen pixels
// (bottom-left origin).
engine::Vector2 LogicalToScreen(float x, float y);

} // namespace frontend
