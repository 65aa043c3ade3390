#pragma once

// The on-screen debug console: the last lines logged to it, each in a colour tag, on a
// canvas that survives scene changes. It exists only when its template ("LevelRes/DebugConsole")
// has `_isOn` set; the template is examined once per process, and without a console `log`
// and `clear` do nothing.
//
// Lines are cleaned before they are kept: a purchase list from the Java side shows only its
// size, and the values of receipts, tokens and signatures are masked.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Text;
} // namespace engine

class DebugConsole : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "LevelRes/DebugConsole";

    // Editor data of the template.
    bool _isOn = false;
    // What the console shows: the kept lines joined by line breaks, oldest first.
    std::string _log;
    std::int32_t _maxLine = 20;
    engine::Ref<engine::Text> _text; // where _log is drawn (the template's child "Log")

    // The console in use, or none; the first use examines the template.
    static DebugConsole* Con();
    // A colour with alpha below 1 becomes opaque white; the line
    // "<color=#rrggbbaa>" + msg + "</color>" joins the queue (cleared first with cls).
    static void log(std::string_view msg, engine::Color color, bool cls);
    static void clear();

    // The text a line shows of a message: secrets masked, line breaks as spaces.
    static std::string Clean(std::string_view msg);
    // (Re)builds the template; the shipped one is off. A test or a developer's build turns it
    // on, then ResetForTests lets the next use examine it again.
    static void RegisterTemplate(bool isOn);
    // Forgets the console and the template's answer (tests).
    static void ResetForTests();

    void Awake() override;

private:
    void Show();
    static std::deque<std::string>& _logList();
    static inline engine::Ref<DebugConsole> _con;
    static inline bool _isInit = false;
};
