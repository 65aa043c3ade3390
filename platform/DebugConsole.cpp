/*
 * Keeps the latest log lines in a static queue and redraws them as one text on a canvas. A call to
 * log finds the console through Con, cleans and colours the message, trims the queue and has Show
 * rebuild the text. Con looks at the template once and remembers the outcome, so registration has
 * to come before the first use.
 */
#include "platform/DebugConsole.h"

#include <array>
#include <cctype>
#include <cstdio>

#include "engine/Debug.h"
#include "engine/Resources.h"
#include "engine/Ui.h"

namespace {

// The console's canvas: off unless a build turns it on.
[[maybe_unused]] const bool kTemplate = [] {
    // Runs while the program's static objects are being set up, which registers the template ahead
    // of ordinary calls to log.
    DebugConsole::RegisterTemplate(false);
    return true;
}();

// Clamps first, so an overbright colour still fits two hex digits: 1.7 gives 255, and 0.5 gives
// 127.5, cut to 127 or "7f".
int Channel(float v) {
    const float c = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    return static_cast<int>(c * 255.0f); // truncated
}

// JSON members whose string values are never shown.
constexpr std::array<std::string_view, 6> kSecretKeys = {
    "receipt", "token", "purchaseToken", "signature", "developerPayload", "sign"};

bool IsSecretKey(std::string_view key) {
    for (std::string_view k : kSecretKeys) {
        if (k.size() != key.size()) continue;
        bool same = true;
        // Compares without regard to case, so "Token" matches "token". The casts matter: tolower
        // is undefined for a negative char.
        for (std::size_t i = 0; i < k.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(k[i])) ==
                   std::tolower(static_cast<unsigned char>(key[i]));
        if (same) return true;
    }
    return false;
}

// The end of the JSON string starting at text[open] == '"' (index of its closing quote), or
// npos.
std::size_t StringEnd(std::string_view text, std::size_t open) {
    for (std::size_t i = open + 1; i < text.size(); ++i) {
        // A backslash takes the next character with it, so an escaped quote inside a value does
        // not end the string early and leave the rest of a secret visible.
        if (text[i] == '\\') {
            ++i;
            continue;
        }
        if (text[i] == '"') return i;
    }
    return std::string_view::npos;
}

} // namespace

std::deque<std::string>& DebugConsole::_logList() {
    static std::deque<std::string> list;
    return list;
}

std::string DebugConsole::Clean(std::string_view msg) {
    // A purchase list carries receipts, tokens and signatures: only its size is shown.
    if (msg.starts_with("Purchase|"))
        return "Purchase|(" + std::to_string(msg.size() - 9) + " bytes)";
    std::string out;
    out.reserve(msg.size());
    for (std::size_t i = 0; i < msg.size();) {
        if (msg[i] != '"') {
            const unsigned char ch = static_cast<unsigned char>(msg[i]);
            out += ch < 0x20 || ch == 0x7f ? ' ' : msg[i];
            ++i;
            continue;
        }
        const std::size_t close = StringEnd(msg, i);
        if (close == std::string_view::npos) {
            out.append(msg.substr(i));
            break;
        }
        const std::string_view key = msg.substr(i + 1, close - i - 1);
        out.append(msg.substr(i, close - i + 1));
        i = close + 1;
        // The quoted text is already copied, so a secret name stays visible and its value alone is
        // replaced: {"token":"abc"} becomes {"token":"***"}.
        if (!IsSecretKey(key)) continue;
        // "key" : "value" -> "key" : "***"
        std::size_t j = i;
        while (j < msg.size() && (msg[j] == ' ' || msg[j] == ':'))
            ++j;
        // A quote must follow the spaces and colons for a value to be masked. In {"kind":"token"}
        // a brace follows, so "token" is taken as an ordinary value.
        if (j < msg.size() && msg[j] == '"') {
            out.append(msg.substr(i, j - i));
            const std::size_t valueEnd = StringEnd(msg, j);
            if (valueEnd == std::string_view::npos) break; // an unclosed secret: dropped
            out += "\"***\"";
            i = valueEnd + 1;
        }
    }
    return out;
}

void DebugConsole::RegisterTemplate(bool isOn) {
    engine::Resources::RegisterTemplate(kTemplatePath, [isOn](engine::GameObject& root) {
        root.AddComponent<engine::Canvas>();
        auto& console = root.AddComponent<DebugConsole>();
        engine::GameObject& text = engine::GameObject::Create("Log", &root.transform());
        console._text = &text.AddComponent<engine::Text>();
        console._isOn = isOn;
    });
}

DebugConsole* DebugConsole::Con() {
    if (!_isInit) {
        // Set before the lookup, so a missing or switched-off template is remembered too and the
        // error is logged once rather than on each log call.
        _isInit = true;
        const engine::Template* tpl = engine::Resources::FindTemplate(kTemplatePath);
        if (!tpl) {
            engine::Debug::LogError("no pfb DebugConsole");
            return nullptr;
        }
        // The switch is read from the template itself, so a console that is off costs no scene
        // object.
        const DebugConsole* model = tpl->GetComponent<DebugConsole>();
        if (model && model->_isOn) {
            engine::GameObject& copy = engine::Instantiate(*tpl);
            copy.name = tpl->name();
            _con = copy.GetComponent<DebugConsole>();
        }
    }
    return _con.get();
}

void DebugConsole::Awake() {
    engine::DontDestroyOnLoad(gameObject());
}

void DebugConsole::Show() {
    _log.clear();
    for (const std::string& line : _logList()) {
        if (!_log.empty()) _log += '\n';
        _log += line;
    }
    if (engine::Text* t = _text.get()) t->text = _log;
}

void DebugConsole::log(std::string_view msg, engine::Color color, bool cls) {
    DebugConsole* con = Con();
    if (!con) return;
    if (color.a < 1.0f) color = engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
    std::deque<std::string>& list = _logList();
    if (cls) list.clear();
    // Eight hex digits and the terminating null; opaque red gives "ff0000ff".
    char hex[9];
    std::snprintf(hex, sizeof hex, "%02x%02x%02x%02x", Channel(color.r), Channel(color.g),
                  Channel(color.b), Channel(color.a));
    list.push_back("<color=#" + std::string(hex) + ">" + Clean(msg) + "</color>");
    // With a limit of 20 the 21st line pushes out the oldest. The loop also catches up after
    // _maxLine has been lowered, and the signed comparison makes a negative limit empty the queue
    // instead of turning into a huge one.
    while (static_cast<std::int64_t>(list.size()) > con->_maxLine && !list.empty())
        list.pop_front();
    con->Show();
}

void DebugConsole::clear() {
    DebugConsole* con = Con();
    if (!con) return;
    _logList().clear();
    con->Show();
}

void DebugConsole::ResetForTests() {
    if (DebugConsole* con = _con.get()) engine::DestroyImmediate(con->gameObject());
    // Both the reference and the flag must be reset: with _isInit still true, Con would go on
    // returning no console.
    _con = {};
    _isInit = false;
    _logList().clear();
}
