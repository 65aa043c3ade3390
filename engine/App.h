#pragma once
// Application facts and the settings they come from.
//
//   Settings     named text settings: Set() override > environment FIZZLEPOP_<NAME> > the
//                settings file (JSON object) > the caller's default. The file is
//                $FIZZLEPOP_CONFIG, else <data dir>/settings.json.
//   Application  persistent data path, version, platform, device language, network
//                reachability, OpenURL and Quit (both recorded, never launched).
//
// Settings the engine reads: "obscured_key" (Prefs), "version", "platform", "language",
// "reachability", "device_model", "streaming_assets". Server base addresses are settings
// too, read by the code that talks to each server (e.g. "data_server_url").
//
// The data dir is, in order: Application::SetDataDir (the --data-dir flag), $FIZZLEPOP_DATA,
// $XDG_DATA_HOME/fizzlepop, ~/.local/share/fizzlepop.
//
// The desktop build runs as the Android build with the SDK stand-in behind it, so
// platform() answers Android unless the "platform" setting says otherwise.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Settings {
public:
    // Names are lower snake case ("obscured_key"); the environment name is FIZZLEPOP_ + the
    // upper-cased name ("FIZZLEPOP_OBSCURED_KEY").
    static std::optional<std::string> Find(std::string_view name);
    static std::string GetString(std::string_view name, std::string_view def = "");
    static int GetInt(std::string_view name, int def);
    static bool GetBool(std::string_view name, bool def);
    // Overrides for this process (tests, command line). Clear removes every override.
    static void Set(std::string_view name, std::string_view value);
    static void Unset(std::string_view name);
    static void ClearOverrides();
    // Drops the cached settings file so the next read loads it again.
    static void Reload();
    static std::filesystem::path FilePath();
};

enum class RuntimePlatform { Android, IPhonePlayer, LinuxPlayer, WindowsEditor };

// Device languages the game can meet; names as the device reports them.
enum class SystemLanguage {
    English,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    French,
    German,
    Spanish,
    Portuguese,
    Russian,
    Japanese,
    Korean,
    Italian,
    Unknown,
};
std::string_view ToString(SystemLanguage lang);
// Unknown names give SystemLanguage::Unknown.
SystemLanguage ParseSystemLanguage(std::string_view name);

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};

class Application {
public:
    static std::filesystem::path persistentDataPath();
    // Moves the data dir (the --data-dir flag). Takes effect for stores opened afterwards.
    static void SetDataDir(const std::filesystem::path& dir);
    // Read-only packaged raw assets ("streaming_assets" setting, default
    // Resources::root()/StreamingAssets).
    static std::filesystem::path streamingAssetsPath();

    static std::string version();      // "version" setting, default "1.0.0"
    static std::string productName();  // "Fizzlepop"
    static std::string deviceModel();  // "device_model" setting, default "Desktop"
    static RuntimePlatform platform(); // "platform" setting: android (default), iphone, linux
    static bool isEditor() { return false; }
    static SystemLanguage systemLanguage(); // "language" setting, default English

    static NetworkReachability internetReachability(); // "reachability": none, carrier, lan
    static void SetInternetReachability(NetworkReachability r);

    // Recorded for tests and logged; nothing is launched. Quit also asks the host loop to
    // stop after the current frame (Engine::RequestQuit).
    static void OpenURL(std::string_view url);
    static const std::vector<std::string>& openedUrls();
    static void Quit();
    static bool quitRequested();
    static int quitCount();

    // Forgets recorded URLs, quits, the data dir override and the reachability override.
    static void ResetForTests();
};

} // namespace engine
