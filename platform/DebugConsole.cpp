#include "platform/DebugConsole.h"
#include "engine/StandIn.h"

#include <cmath>
#include <cstdio>

namespace {
int Channel(float v) {
    const float c = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    return static_cast<int>(std::lround(c * 255.0f));
}
} // namespace

void DebugConsole::log(const std::string& value, engine::Color color, bool clear) {
    STAND_IN("DebugConsole.log");
    if (!isOn) return;
    if (clear) lines.clear();
    if (color.a < 1.0f) color = engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
    char hex[16];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X%02X", Channel(color.r), Channel(color.g),
                  Channel(color.b), Channel(color.a));
    lines.push_back("<color=#" + std::string(hex) + ">" + value + "</color>");
    while (maxLine >= 0 && static_cast<int>(lines.size()) > maxLine)
        lines.pop_front();
}

std::string DebugConsole::text() {
    std::string out;
    for (const std::string& line : lines) {
        if (!out.empty()) out += '\n';
        out += line;
    }
    return out;
}
