#pragma once
// Opens the window module (frontend/WindowModule.h) the first time a window is wanted: the
// one beside the program, else the installed one under ../lib/fizzlepop/.
#include <string>

namespace frontend {
struct WindowModule;
}

namespace app {

// The module's calls, or nullptr with the reason in *why (the same answer on later calls).
const frontend::WindowModule* LoadWindowModule(std::string* why);

} // namespace app
