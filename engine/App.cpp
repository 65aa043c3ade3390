/*
 * Turns named text settings into application facts such as platform, language and data folder, and
 * records quit and URL requests. Two function-local statics hold the state: one for overrides and
 * the cached settings file, one for what the host or a test has set. A lookup reads the file
 * lazily, when neither an override nor the environment has the name. The file's default place
 * depends on the data dir, so that path is worked out straight from the environment, not through
 * the settings, and changing it marks the cached file stale. Neither state has a lock, so calls
 * must not overlap across threads.
 */
#include "engine/App.h"

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Resources.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>

namespace engine {

namespace {

struct SettingsState {
    // The transparent comparator std::less<> lets a string_view be looked up without building a
    // std::string first.
    std::map<std::string, std::string, std::less<>> overrides;
    bool fileLoaded = false;
    std::filesystem::path filePath;
    // Stays a JSON object at all times: LoadFile replaces it only with an empty object or with a
    // parsed value it has checked to be one.
    nlohmann::json file = nlohmann::json::object();
};

SettingsState& settings() {
    static SettingsState s;
    return s;
}

struct AppState {
    std::optional<std::filesystem::path> dataDir;
    std::optional<NetworkReachability> reachability;
    std::vector<std::string> urls;
    int quits = 0;
};

AppState& app() {
    static AppState s;
    return s;
}

// The environment variable of a setting, "FIZZLEPOP_" and the name in capitals; built once per
// name (the platform is asked for many times a frame).
const std::string& EnvName(std::string_view name) {
    // Map nodes do not move when others are added, so the returned reference stays good for the
    // rest of the program.
    static std::map<std::string, std::string, std::less<>> names;
    auto it = names.find(name);
    if (it != names.end()) return it->second;
    std::string env = "FIZZLEPOP_";
    for (char c : name)
        env += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return names.emplace(std::string(name), std::move(env)).first->second;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Sets the flag before reading, so a missing or malformed file counts as loaded and is not tried
// again on every lookup, until Reload. The old contents are dropped first, so a failed load leaves
// no settings from an earlier file.
void LoadFile(SettingsState& s) {
    s.fileLoaded = true;
    s.file = nlohmann::json::object();
    s.filePath = Settings::FilePath();
    std::error_code ec;
    // The error_code form does not throw; a path that cannot be examined reads as absent, and a
    // missing file is normal, so nothing is logged.
    if (!std::filesystem::exists(s.filePath, ec)) return;
    std::ifstream in(s.filePath, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string bad;
    nlohmann::json parsed = ParseJson(text, &bad);
    // Two cases end here: text that does not parse, whose message in bad is added to the log, and
    // valid JSON with another root, such as an array.
    if (parsed.is_discarded() || !parsed.is_object()) {
        Debug::LogError("settings: " + s.filePath.string() + " is not a JSON object" +
                        (parsed.is_discarded() ? " (" + bad + ")" : std::string()) +
                        "; its settings are ignored");
        return;
    }
    s.file = std::move(parsed);
}

} // namespace

std::filesystem::path Settings::FilePath() {
    // An empty variable counts as unset here, while Find takes an empty environment value as a
    // real value.
    if (const char* p = std::getenv("FIZZLEPOP_CONFIG"); p && *p) return p;
    return Application::persistentDataPath() / "settings.json";
}

std::optional<std::string> Settings::Find(std::string_view name) {
    SettingsState& s = settings();
    if (auto it = s.overrides.find(name); it != s.overrides.end()) return it->second;
    // The file is not touched when an override or the environment answers, so it may stay unread
    // for a long time.
    if (const char* v = std::getenv(EnvName(name).c_str()); v) return std::string(v);
    if (!s.fileLoaded) LoadFile(s);
    auto it = s.file.find(std::string(name));
    if (it == s.file.end()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    // A null in the file reads as a missing name, so the caller's default applies.
    if (it->is_null()) return std::nullopt;
    // Other JSON values become their JSON text: 5 gives "5" and true gives "true", which GetInt
    // and GetBool then read like text from any other source.
    return it->dump();
}

std::string Settings::GetString(std::string_view name, std::string_view def) {
    auto v = Find(name);
    return v ? *v : std::string(def);
}

int Settings::GetInt(std::string_view name, int def) {
    auto v = Find(name);
    if (!v) return def;
    char* end = nullptr;
    long n = std::strtol(v->c_str(), &end, 10);
    // Rejects text with no digits, text with anything left after the number, and values outside
    // int. "12px" stops at 'p', so the default is returned rather than 12; an empty value has no
    // digits and fails the same way.
    if (end == v->c_str() || *end != '\0' || n < INT32_MIN || n > INT32_MAX) {
        Debug::LogError("settings: \"" + std::string(name) + "\" is not a whole number");
        return def;
    }
    return static_cast<int>(n);
}

bool Settings::GetBool(std::string_view name, bool def) {
    auto v = Find(name);
    if (!v) return def;
    std::string l = Lower(*v);
    // Lower has already folded case, so "Yes" and "ON" match too. Text in neither list is logged
    // and gives the default.
    if (l == "1" || l == "true" || l == "yes" || l == "on") return true;
    if (l == "0" || l == "false" || l == "no" || l == "off") return false;
    Debug::LogError("settings: \"" + std::string(name) + "\" is not a yes/no value");
    return def;
}

void Settings::Set(std::string_view name, std::string_view value) {
    settings().overrides.insert_or_assign(std::string(name), std::string(value));
}

void Settings::Unset(std::string_view name) {
    auto& o = settings().overrides;
    // Finds first and erases by iterator, because erasing from a map by a string_view key is not
    // available before C++23.
    if (auto it = o.find(name); it != o.end()) o.erase(it);
}

void Settings::ClearOverrides() {
    settings().overrides.clear();
}

void Settings::Reload() {
    // Only clears the flag; the next Find that gets as far as the file does the reading, and works
    // out the path afresh.
    settings().fileLoaded = false;
}

std::string_view ToString(SystemLanguage lang) {
    switch (lang) {
    case SystemLanguage::English:
        return "English";
    case SystemLanguage::Chinese:
        return "Chinese";
    case SystemLanguage::ChineseSimplified:
        return "ChineseSimplified";
    case SystemLanguage::ChineseTraditional:
        return "ChineseTraditional";
    case SystemLanguage::French:
        return "French";
    case SystemLanguage::German:
        return "German";
    case SystemLanguage::Spanish:
        return "Spanish";
    case SystemLanguage::Portuguese:
        return "Portuguese";
    case SystemLanguage::Russian:
        return "Russian";
    case SystemLanguage::Japanese:
        return "Japanese";
    case SystemLanguage::Korean:
        return "Korean";
    case SystemLanguage::Italian:
        return "Italian";
    case SystemLanguage::Unknown:
        return "Unknown";
    }
    return "Unknown";
}

SystemLanguage ParseSystemLanguage(std::string_view name) {
    const std::string l = Lower(name);
    // Relies on the enumerators running from 0 without gaps and on Unknown being last; one added
    // after it would never be tried. "french" matches at i = 4.
    for (int i = 0; i <= static_cast<int>(SystemLanguage::Unknown); ++i) {
        auto lang = static_cast<SystemLanguage>(i);
        if (Lower(ToString(lang)) == l) return lang;
    }
    return SystemLanguage::Unknown;
}

std::filesystem::path Application::persistentDataPath() {
    // The override wins over every variable. Must not call Settings::Find, since LoadFile comes
    // through here to learn where the settings file is.
    if (app().dataDir) return *app().dataDir;
    if (const char* d = std::getenv("FIZZLEPOP_DATA"); d && *d) return d;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
        return std::filesystem::path(x) / "fizzlepop";
    if (const char* h = std::getenv("HOME"); h && *h)
        return std::filesystem::path(h) / ".local" / "share" / "fizzlepop";
    return std::filesystem::path(".") / "fizzlepop-data";
}

void Application::SetDataDir(const std::filesystem::path& dir) {
    app().dataDir = dir;
    // The default settings file lies in the data dir, so the cached one may belong to the old
    // folder.
    Settings::Reload();
}

std::filesystem::path Application::streamingAssetsPath() {
    if (auto v = Settings::Find("streaming_assets")) return *v;
    return Resources::root() / "StreamingAssets";
}

std::string Application::version() {
    return Settings::GetString("version", "1.0.0");
}

std::string Application::productName() {
    return "Fizzlepop";
}

std::string Application::deviceModel() {
    return Settings::GetString("device_model", "Desktop");
}

RuntimePlatform Application::platform() {
    const std::string p = Lower(Settings::GetString("platform", "android"));
    if (p == "android") return RuntimePlatform::Android;
    if (p == "iphone" || p == "ios") return RuntimePlatform::IPhonePlayer;
    if (p == "linux") return RuntimePlatform::LinuxPlayer;
    if (p == "editor") return RuntimePlatform::WindowsEditor;
    // Here p is already in lower case, so the log shows the folded text, not the setting as
    // written.
    Debug::LogError("settings: unknown platform \"" + p + "\"; running as android");
    return RuntimePlatform::Android;
}

SystemLanguage Application::systemLanguage() {
    auto v = Settings::Find("language");
    if (!v) return SystemLanguage::English;
    return ParseSystemLanguage(*v);
}

NetworkReachability Application::internetReachability() {
    // A value set in code hides the setting until ResetForTests.
    if (app().reachability) return *app().reachability;
    const std::string r = Lower(Settings::GetString("reachability", "lan"));
    if (r == "none" || r == "notreachable") return NetworkReachability::NotReachable;
    if (r == "carrier") return NetworkReachability::ReachableViaCarrierDataNetwork;
    // Any other text, not just "lan", ends here without a log entry.
    return NetworkReachability::ReachableViaLocalAreaNetwork;
}

void Application::SetInternetReachability(NetworkReachability r) {
    app().reachability = r;
}

void Application::OpenURL(std::string_view url) {
    app().urls.emplace_back(url);
    Debug::Log("Application.OpenURL: " + std::string(url));
}

const std::vector<std::string>& Application::openedUrls() {
    // Refers to the live list: a later OpenURL can invalidate its iterators, and ResetForTests
    // empties it.
    return app().urls;
}

void Application::Quit() {
    ++app().quits;
    Debug::Log("Application.Quit");
    Engine::RequestQuit(0); // the host loop stops after this frame
}

bool Application::quitRequested() {
    return app().quits > 0;
}

int Application::quitCount() {
    return app().quits;
}

void Application::ResetForTests() {
    // Settings overrides are kept; tests that set some must call Settings::ClearOverrides
    // themselves. The reload follows because dropping the data dir override can move the settings
    // file.
    app() = AppState{};
    Settings::Reload();
}

} // namespace engine
