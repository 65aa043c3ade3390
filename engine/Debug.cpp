/*
 * Sends log lines to stdout or stderr and records them in the open captures. The three log
 * functions go through Write, which consults the global switches and a chain of captures linked
 * from the innermost outwards. The state is plain globals with no locking.
 */
#include "engine/Debug.h"

#include <cstdio>

namespace engine {

namespace {
bool g_enabled = true;
bool g_held = false;
bool g_allToStderr = false;
Debug::Capture* g_capture = nullptr;
} // namespace

void Debug::Log(std::string_view text) {
    Write(Level::Log, text);
}
void Debug::LogWarning(std::string_view text) {
    Write(Level::Warning, text);
}
void Debug::LogError(std::string_view text) {
    Write(Level::Error, text);
}

void Debug::SetEnabled(bool enabled) {
    // While held, a request to switch off has no effect. Ending the hold leaves logging on until
    // the next SetEnabled(false).
    g_enabled = enabled || g_held;
}
bool Debug::enabled() {
    return g_enabled;
}
void Debug::HoldEnabled(bool hold) {
    g_held = hold;
    if (hold) g_enabled = true;
}
bool Debug::enabledHeld() {
    return g_held;
}
void Debug::SetAllToStderr(bool allToStderr) {
    g_allToStderr = allToStderr;
}
bool Debug::allToStderr() {
    return g_allToStderr;
}

void Debug::Write(Level level, std::string_view text) {
    // When logging is off, open captures record nothing either.
    if (!g_enabled) return;
    bool echo = true;
    // Every open capture records the line (an inner one, such as a level session's, hides
    // nothing from a test's outer one); the innermost decides whether it is printed.
    if (g_capture) echo = g_capture->echo_;
    for (Capture* c = g_capture; c; c = c->outer_)
        c->lines_.push_back({level, std::string(text)});
    if (!echo) return;
    std::FILE* out = level == Level::Log && !g_allToStderr ? stdout : stderr;
    const char* prefix =
        level == Level::Log ? "" : (level == Level::Warning ? "warning: " : "error: ");
    // The precision bounds the output because a string_view need not end in a null.
    std::fprintf(out, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
}

// outer_ takes the previous capture before the body replaces it. Captures must therefore end in
// reverse order of creation, as nested scopes do.
Debug::Capture::Capture(bool echo) : echo_(echo), outer_(g_capture) {
    g_capture = this;
}

Debug::Capture::~Capture() {
    g_capture = outer_;
}

// The level must match exactly: an error does not count as a warning.
bool Debug::Capture::Contains(std::string_view fragment, Level level) const {
    for (const Line& line : lines_) {
        if (line.level == level && line.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

int Debug::Capture::Count(Level level) const {
    int n = 0;
    for (const Line& line : lines_)
        n += line.level == level ? 1 : 0;
    return n;
}

} // namespace engine
