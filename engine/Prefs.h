#pragma once
// Saved preferences: 32-bit ints, 32-bit floats and texts under text keys, in one SQLite
// table. Every setter is its own committed transaction (WAL), so a crash or a kill right
// after a set loses nothing; Save() exists for callers that expect it and does nothing.
//
// Until Prefs::Open/OpenDefault is called the store is an in-memory database, which is
// what tests get without asking. The game opens <data dir>/prefs.db at start-up
// (Application::persistentDataPath).
//
// One process at a time: the store's folder is locked (flock on the folder itself) from the
// first open until the store is closed or the process ends, and HoldFolder keeps it locked
// for the process's whole life. An open of a folder another process holds is refused
// (folderInUse; the game says "another Fizzlepop is using DIR" and stops). The folder is
// made 0700 and every file the store makes 0600.
//
// Every row keeps a CRC-32 of its key, kind and value. A row whose checksum fails is reported
// once, counted and replaced by its copy in the backup ("prefs.db.backup", written with
// SQLite's online backup at every KeepBackup: each scene change and each close, so at every
// level's end and at exit); without a good copy it is dropped and reads as its default. A
// store that cannot be opened or fails its integrity check is renamed aside to
// "<name>.broken-<date>-<time>" (never deleted); a new one is made from the backup and every
// row of the old one that still passes its checksum. A damaged write-ahead log (a frame of
// the log in use whose checksum fails) is copied aside and reported, and values the backup
// holds that the store lost come back from it. A store written before checksums existed
// gains them at its first open.
//
// A save that fails (disk full, read-only, locked past the frame's budget, I/O error) is kept
// pending in memory: reads see it, and it is written with the next set that gets through, so
// saving resumes by itself once there is room. The first failure of a kind tells the player
// once (the save-problem handler: a toast in the window, one line on standard error
// headless); further failures are counted, not logged. A store that can be read but not
// written (a read-only or full folder) is opened read-only and played on.
//
// A value read with the wrong kind (GetInt of a text) gives the default.
//
// ObscuredPrefs keeps values in the same table, encrypted (AES-256-GCM) under a key name
// that is itself a keyed hash, so neither the name nor the value shows in the file. Its key
// is the "obscured_key" setting (FIZZLEPOP_OBSCURED_KEY or the settings file); without it, a
// random key is made once per install and kept in "obscured.key" beside the database (a
// random key per process for in-memory stores). The key file is written whole or not at all
// (a 0600 temporary file, synced, linked into place); temporary key files an earlier process
// left are removed at open. An empty or unreadable key file is renamed aside like a broken
// store and a new key made. Obscured values that do not open with the key in use are counted
// and logged once at open, read as their defaults and left in the file untouched.
//
// A store file of 0 bytes opens as an empty store (filled from the backup when there is one);
// the open logs it as lost contents. Prefs::DeleteAll clears the obscured values too;
// ObscuredPrefs::DeleteAll only those.
#include <filesystem>
#include <functional>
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
    bool folderInUse = false;           // another process holds the store's folder
    bool readOnly = false;              // opened read-only: saves are refused and told
    bool logDamaged = false;            // the write-ahead log was damaged (copied aside)
    int checksumFailures = 0;           // rows whose checksum failed
    int restored = 0;                   // values brought back from the backup
    int dropped = 0;                    // damaged values without a good copy in the backup
    std::string error;                  // empty when all went well
};

// What saving has met since the store was opened.
struct SaveStatus {
    int failures = 0;      // sets and deletes that did not reach the file
    int pending = 0;       // values waiting in memory for the next set that gets through
    std::string lastError; // the last failure's reason, empty when none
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

    // Locks the folder for the rest of the process's life (the app's start-up does this
    // before anything opens the store). False when another process holds it, or it cannot
    // be made; `error` then says why ("another Fizzlepop is using DIR").
    static bool HoldFolder(const std::filesystem::path& dir, std::string* error = nullptr);
    static std::string FolderInUseMessage(const std::filesystem::path& dir);
    // Writes the store's backup now (a no-op for in-memory stores). Pending values are
    // tried first; a backup is only kept when every row of the copy passes its checksum.
    static void KeepBackup();
    static std::filesystem::path BackupPath(const std::filesystem::path& store);
    static SaveStatus Saving();
    // Called once at the first failed save of a kind (again only after saving worked in
    // between) with a sentence for the player. The default prints it on standard error.
    static void SetSaveProblemHandler(std::function<void(const std::string&)> handler);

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
    // Changes between BeginBatch and the matching EndBatch (reads see them at once) reach the
    // file together in one transaction at EndBatch: all of them or, on a failed save, none
    // yet (they stay pending like any failed save). Batches nest; EndBatch answers whether
    // the file took them.
    static void BeginBatch();
    static bool EndBatch();
};

// A batch for the scope's life.
class PrefsBatch {
public:
    PrefsBatch() { Prefs::BeginBatch(); }
    ~PrefsBatch() {
        if (open_) Prefs::EndBatch();
    }
    bool End() {
        open_ = false;
        return Prefs::EndBatch();
    }
    PrefsBatch(const PrefsBatch&) = delete;
    PrefsBatch& operator=(const PrefsBatch&) = delete;

private:
    bool open_ = true;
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
