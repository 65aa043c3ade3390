/*
 * Finds the window module on disk and opens it as a shared library while the program runs, so a
 * run that wants no window does not load it. Open() does the search and the checks and yields
 * either the module's table of calls or a reason. LoadWindowModule() keeps that first result, so a
 * failure is not tried again.
 */
#include "app/WindowLoader.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "frontend/WindowModule.h"

namespace app {

namespace {

struct Loaded {
    const frontend::WindowModule* module = nullptr;
    std::string why;
};

// The /proc link names the running binary whatever the working directory. For /opt/bin/fizzlepop
// the places are /opt/bin and then /opt/lib/fizzlepop.
Loaded Open() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {nullptr, "cannot find the program's own folder: " + ec.message()};
    const fs::path dir = program.parent_path();
    const std::vector<fs::path> places = {dir / FIZZLEPOP_WINDOW_MODULE_FILE,
                                          dir.parent_path() / "lib" / "fizzlepop" /
                                              FIZZLEPOP_WINDOW_MODULE_FILE};
    std::string why;
    for (const fs::path& place : places) {
        if (!fs::exists(place, ec)) continue;
        // The first file that exists decides: if it fails to load, the second place is not tried.
        // RTLD_NOW makes unresolved functions fail here, not in the middle of play.
        void* handle = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) return {nullptr, dlerror()};
        using Entry = const frontend::WindowModule* (*)();
        const auto entry = reinterpret_cast<Entry>(dlsym(handle, FIZZLEPOP_WINDOW_MODULE_ENTRY));
        const frontend::WindowModule* module = entry ? entry() : nullptr;
        // The version is compared before the calls are looked at, since another version may lay
        // out the table differently.
        if (!module || module->version != frontend::WindowModule::kVersion ||
            !module->displayAvailable || !module->showMessage || !module->runWindow) {
            dlclose(handle);
            return {nullptr, place.string() + " is not this program's window module"};
        }
        return {module, {}}; // kept open for the process's life
    }
    return {nullptr, "no " FIZZLEPOP_WINDOW_MODULE_FILE " in " + places[0].parent_path().string() +
                         " or " + places[1].parent_path().string()};
}

} // namespace

const frontend::WindowModule* LoadWindowModule(std::string* why) {
    // A local static is initialised once, even with several threads calling.
    static const Loaded loaded = Open();
    if (!loaded.module && why) *why = loaded.why;
    return loaded.module;
}

} // namespace app
