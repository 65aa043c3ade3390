#pragma once

// Stand-in for the on-screen debug console: keeps the last maxLine lines while it is on.

#include <deque>
#include <string>

#include "engine/Math.h"

class DebugConsole {
public:
    DebugConsole() = delete;

    // A colour with alpha below 1 becomes white; the line is wrapped in a colour tag
    // "<color=#RRGGBBAA>…</color>". With clear the console is emptied first.
    static void log(const std::string& value, engine::Color color, bool clear);
    // The shown text: the kept lines joined by line breaks.
    static std::string text();

    static inline bool isOn = false;
    static inline int maxLine = 20;
    static inline std::deque<std::string> lines;
};
