#pragma once
// Saved preferences: 32-bit ints, 32-bit floats and texts under text keys, in one SQLite
// table. Every setter is its own committed transaction (WAL), so a crash or a kill right
// after a set loses nothing; Save() exists for callers that expect it and does nothing.
//
// Until Prefs::Open/OpenDefault is called the store is an in-memory database, which is
// what tests get without asking. The game opens <data dir>/prefs.db at start-up
// (Application::persistentDataPath).
//
// A database that cannot be opened or fails its integrity check is renamed aside to
// "<name>.broken-<date>-<time>" (never deleted), the error is logged and reported in the
// returned PrefsOpenReport, and a fresh database is created in its place. If even that fails,
// the game goes on with an in-memory store and says so.
//
// A value read with the wrong kind (GetInt of a text) gives the default.
//
// ObscuredPrefs keeps values in the same table, encrypted (AES-256-GCM) under a key name
// that is itself a keyed hash, so neither the name nor the value shows in the file. Its key
// is the "obscured_key" setting (FIZZLEPOP_OBSCURED_KEY or the settings file); without it, a
// random key is made once per install and kept in "obscured.key" beside the database (a
// random key per process for in-memory stores). The key file is written whole or not at all
// (a 0600 temporary file, synced, renamed into place); an empty or unreadable one is renamed
// aside like a broken store and a new key made. Obscured values that do not open with the
// key in use are counted and logged once at open, read as their defaults and left in the
// file untouched.
//
// A store file of 0 bytes opens as an empty store; the open logs it as lost contents.
// Prefs::DeleteAll clears the obscured values too; ObscuredPrefs::DeleteAll only those.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

struct PrefsOpenReport {
    bool ok = true;         // the requested store is in use
    bool inMemory = true;   // the store lives only in memory
    bool recovered = false; // an unreadable file was kept aside and a fresh one made
    std::filesystem::path path;
    std::filesystem::path keptAside;
    bool lostContents = false;          // the store file was there but empty (0 bytes)
    std::filesystem::path keyKeptAside; // an empty or unreadable key file, renamed aside
    int obscuredUnreadable = 0;         // obscured values that do not open with the key
    std::string error;                  // empty when all went well
};

class Prefs {
public:
    static PrefsOpenReport Open(const std::filesystem::path& file);
    // <Application::persistentDataPath()>/prefs.db
    static PrefsOpenReport OpenDefault();
    static std::filesystem::path DefaultPath();
    // A fresh, empty in-memory store (tests).
    static void OpenInMemory();
    // Closes the current store; a fresh in-memory store takes its place.
    static void Close();
    static const PrefsOpenReport& LastOpen();

    static int GetInt(std::string_view key, int def = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float def = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view def = "");
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Save() {}
};

class ObscuredPrefs {
public:
    static int GetInt(std::string_view key, int def = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float def = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view def = "");
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
};

} // namespace engine
