/*
 * Hands out one static table of the window's calls through an unmangled, exported entry, valid
 * while the module stays loaded.
 */
#include "frontend/WindowModule.h"

extern "C" __attribute__((visibility("default"))) const frontend::WindowModule*
fizzlepop_window_module() {
    static const frontend::WindowModule table = {frontend::WindowModule::kVersion,
                                                 &frontend::DisplayAvailable,
                                                 &frontend::ShowMessage, &frontend::RunWindow};
    return &table;
}
