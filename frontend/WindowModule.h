#pragma once
// The window as a module the game loads when it opens a window: the program itself links no
// SDL, so a headless run or --help starts without SDL's libraries. The module resolves the
// engine's symbols from the program that loads it (the program exports them), so both work
// on one engine.
//
// The program opens the module and calls its one C entry for this table of the window's
// calls (frontend/Window.h); a table of another version is not used.
#include <string>

#include "frontend/Window.h"

namespace frontend {

struct WindowModule {
    static constexpr int kVersion = 1;
    int version = kVersion;
    bool (*displayAvailable)() = nullptr;
    bool (*showMessage)(const std::string& title, const std::string& text) = nullptr;
    int (*runWindow)(const WindowOptions& options) = nullptr;
};

} // namespace frontend

// The module's file name, and the name of its entry.
#define FIZZLEPOP_WINDOW_MODULE_FILE "fizzlepop-window.so"
#define FIZZLEPOP_WINDOW_MODULE_ENTRY "fizzlepop_window_module"

extern "C" const frontend::WindowModule* fizzlepop_window_module();
