// Saved data under faults: damaged stores, a full or read-only disk, a locked file, what a
// killed first open leaves, and the modes of the data folder.
#include "support/FileBytes.h"
#include "engine/App.h"
#include "engine/Debug.h"
#include "engine/Prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace engine;
namespace fs = std::filesystem;
using testsupport::ReadAll;

namespace {

void WriteAll(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

int CountErrors(const Debug::Capture& log, std::string_view fragment) {
    int n = 0;
    for (const auto& l : log.lines())
        n += l.level == Debug::Level::Error && l.text.find(fragment) != std::string::npos;
    return n;
}

class PrefsFaults : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/fizzlepop-faults-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        file = dir / "prefs.db";
        Settings::ClearOverrides();
        Settings::Set("obscured_key", "a test key");
    }
    void TearDown() override {
        Prefs::OpenInMemory();
        Prefs::SetSaveProblemHandler(nullptr);
        for (const fs::path& m : mounts)
            umount2(m.c_str(), MNT_DETACH);
        Settings::ClearOverrides();
        fs::remove_all(dir);
    }
    // A small tmpfs at `at`; false where this machine cannot mount one.
    bool Mount(const fs::path& at, const char* options) {
        fs::create_directories(at);
        if (mount("tmpfs", at.c_str(), "tmpfs", 0, options) != 0) return false;
        mounts.push_back(at);
        return true;
    }
    fs::path dir, file;
    std::vector<fs::path> mounts;
};

constexpr int kKeys = 120;

std::string Value(int phase, int i) {
    return "phase" + std::to_string(phase) + "-value-" + std::to_string(i) + std::string(40, 'x');
}

// Phase 1 of every key, backed up (as at a level's end), then phase 2 of every key (play since).
void SaveTwoPhases() {
    for (int i = 0; i < kKeys; ++i)
        Prefs::SetString("k" + std::to_string(i), Value(1, i));
    ObscuredPrefs::SetInt("Dazev3_PlayerGold", 100);
    Prefs::KeepBackup();
    for (int i = 0; i < kKeys; ++i)
        Prefs::SetString("k" + std::to_string(i), Value(2, i));
    ObscuredPrefs::SetInt("Dazev3_PlayerGold", 200);
}

} // namespace

// Each kind of damage is reported, and every value reads as it was last saved or as the
// backup holds it: none missing, none garbled.
TEST_F(PrefsFaults, DamagedStoresAreReportedAndEveryValueIsIntactOrFromTheBackup) {
    struct Case {
        const char* name;
        bool viaLog; // the damage is in the write-ahead log of a store left open (a kill)
        void (*spoil)(const fs::path& store);
        bool (*reported)(const PrefsOpenReport&);
    };
    const Case cases[] = {
        {"a flipped byte in a data page", false,
         [](const fs::path& f) {
             std::string b = ReadAll(f);
             const std::size_t at = b.find(Value(2, 77));
             ASSERT_NE(at, std::string::npos);
             b[at + 3] ^= 0x20; // "phAse2...": a garbled value SQLite does not notice
             WriteAll(f, b);
         },
         [](const PrefsOpenReport& r) { return r.checksumFailures == 1 && r.restored == 1; }},
        {"a torn page", false,
         [](const fs::path& f) {
             std::string b = ReadAll(f);
             ASSERT_GT(b.size(), 3 * 4096u);
             std::memset(b.data() + 2 * 4096 + 2048, 0, 2048); // half a page never written
             WriteAll(f, b);
         },
         [](const PrefsOpenReport& r) { return r.recovered || r.checksumFailures > 0; }},
        {"a truncated file", false,
         [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); },
         [](const PrefsOpenReport& r) { return r.recovered || r.checksumFailures > 0; }},
        {"a damaged log", true,
         [](const fs::path& f) {
             fs::path wal = f;
             wal += "-wal";
             std::string b = ReadAll(wal);
             ASSERT_GT(b.size(), 32u + 24 + 4096);
             b[32 + 24 + 1000] ^= 0x01; // a byte of the first frame's page
             WriteAll(wal, b);
         },
         [](const PrefsOpenReport& r) { return r.logDamaged; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path work = dir / "work", copy = dir / "copy";
        ASSERT_TRUE(Prefs::Open(work / "prefs.db").ok);
        SaveTwoPhases();
        fs::create_directories(copy);
        if (c.viaLog) {
            // The files as a kill leaves them: the store, its log and the backup.
            for (const char* name : {"prefs.db", "prefs.db-wal", "prefs.db.backup"})
                fs::copy_file(work / name, copy / name);
            Prefs::Close();
        } else {
            const std::string oldBackup = ReadAll(work / "prefs.db.backup");
            Prefs::Close(); // folds the log into the store, backs up phase 2
            for (const char* name : {"prefs.db"})
                fs::copy_file(work / name, copy / name);
            WriteAll(copy / "prefs.db.backup", oldBackup); // the backup of the level's end
        }
        c.spoil(copy / "prefs.db");

        Debug::Capture log;
        const PrefsOpenReport rep = Prefs::Open(copy / "prefs.db");
        EXPECT_TRUE(rep.ok) << rep.error;
        EXPECT_TRUE(c.reported(rep))
            << rep.error << " / failures " << rep.checksumFailures << ", restored " << rep.restored;
        EXPECT_FALSE(rep.error.empty());
        EXPECT_GT(log.lines().size(), 0u);
        int fromBackup = 0;
        for (int i = 0; i < kKeys; ++i) {
            const std::string v = Prefs::GetString("k" + std::to_string(i), "missing");
            EXPECT_TRUE(v == Value(2, i) || v == Value(1, i)) << "k" << i << ": " << v;
            fromBackup += v == Value(1, i);
        }
        const int gold = ObscuredPrefs::GetInt("Dazev3_PlayerGold", -1);
        EXPECT_TRUE(gold == 200 || gold == 100) << gold;
        if (std::string(c.name).find("flipped") != std::string::npos) {
            EXPECT_EQ(fromBackup, 1); // only the garbled value went back
        }
        Prefs::Close();
        // Repaired for good: the next open is quiet.
        const PrefsOpenReport again = Prefs::Open(copy / "prefs.db");
        EXPECT_TRUE(again.error.empty()) << again.error;
        Prefs::Close();
    }
}

// A store written before rows had checksums opens with its values, and gains them.
TEST_F(PrefsFaults, AStoreWithoutChecksumsOpensAndGainsThem) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL;"
                           "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT "
                           "NULL, value) WITHOUT ROWID;"
                           "INSERT INTO prefs VALUES('Dazev3_LastLevel', 0, 12);"
                           "INSERT INTO prefs VALUES('ratio', 1, 0.5);"
                           "INSERT INTO prefs VALUES('guide_3', 2, '1734567890');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    const PrefsOpenReport rep = Prefs::Open(file);
    EXPECT_TRUE(rep.ok);
    EXPECT_TRUE(rep.error.empty()) << rep.error;
    EXPECT_EQ(Prefs::GetInt("Dazev3_LastLevel"), 12);
    EXPECT_EQ(Prefs::GetFloat("ratio"), 0.5f);
    EXPECT_EQ(Prefs::GetString("guide_3"), "1734567890");
    Prefs::Close();

    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs WHERE crc IS NULL", -1, &s, nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(s, 0), 0);
    sqlite3_finalize(s);
    // An older build sets a value as it always did, leaving the checksum as it was: the value
    // is its own, not damage, and not undone from the backup.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO prefs(key, kind, value) VALUES('Dazev3_LastLevel', 0, 13) "
                           "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = "
                           "excluded.value",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    const PrefsOpenReport again = Prefs::Open(file);
    EXPECT_EQ(again.checksumFailures, 0);
    EXPECT_TRUE(again.error.empty()) << again.error;
    EXPECT_EQ(Prefs::GetInt("Dazev3_LastLevel"), 13);
}

// A full disk: the player is told once, the log holds one line and then a count, values saved
// before stay, and saving resumes by itself once there is room.
TEST_F(PrefsFaults, AFullDiskIsToldOnceAndSavingResumesWhenThereIsRoom) {
    const fs::path data = dir / "data";
    const bool tmpfs = Mount(data, "size=256k");
    // Without a mount, a file-size limit plays the full disk (the write fails the same way).
    struct sigaction ignore {
    }, old{};
    ignore.sa_handler = SIG_IGN;
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    if (!tmpfs) {
        fs::create_directories(data);
        sigaction(SIGXFSZ, &ignore, &old);
    }
    const fs::path store = data / "prefs.db";
    ASSERT_TRUE(Prefs::Open(store).ok);
    Prefs::SetInt("saved_before", 41);
    ObscuredPrefs::SetInt("Dazev3_PlayerGold", 500);
    Prefs::KeepBackup();

    std::vector<std::string> told;
    Prefs::SetSaveProblemHandler([&](const std::string& s) { told.push_back(s); });
    const fs::path filler = data / "filler";
    if (tmpfs) {
        std::ofstream out(filler, std::ios::binary);
        const std::string block(1024, 'f');
        for (int i = 0; i < 1024 && out; ++i)
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
    } else {
        rlimit small = before;
        small.rlim_cur = 4096; // below the store's own size: nothing more can be written
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    }

    Debug::Capture log;
    for (int i = 0; i < 200; ++i)
        Prefs::SetString("during_" + std::to_string(i % 20), std::string(300, 'a' + i % 26));
    Prefs::SetInt("saved_before", 42);
    EXPECT_EQ(told.size(), 1u);
    if (!told.empty()) {
        EXPECT_NE(told[0].find("cannot be saved"), std::string::npos) << told[0];
        if (tmpfs) {
            EXPECT_NE(told[0].find("the disk is full"), std::string::npos) << told[0];
        }
    }
    EXPECT_EQ(CountErrors(log, "could not save"), 1);
    EXPECT_GT(Prefs::Saving().failures, 100);
    EXPECT_GT(Prefs::Saving().pending, 0);
    EXPECT_EQ(Prefs::GetInt("saved_before"), 42); // the game plays on what it set
    EXPECT_EQ(ObscuredPrefs::GetInt("Dazev3_PlayerGold"), 500);

    // Room again: the next set writes everything kept.
    if (tmpfs)
        fs::remove(filler);
    else
        setrlimit(RLIMIT_FSIZE, &before);
    Prefs::SetInt("after_room", 1);
    EXPECT_EQ(Prefs::Saving().pending, 0) << Prefs::Saving().lastError;
    EXPECT_EQ(CountErrors(log, "saving works again after"), 1);
    EXPECT_EQ(told.size(), 1u);
    Prefs::Close();
    if (!tmpfs) sigaction(SIGXFSZ, &old, nullptr);

    ASSERT_TRUE(Prefs::Open(store).ok);
    EXPECT_EQ(Prefs::GetInt("saved_before"), 42);
    EXPECT_EQ(Prefs::GetInt("after_room"), 1);
    EXPECT_EQ(Prefs::GetString("during_19"), std::string(300, 'a' + 199 % 26));
    EXPECT_EQ(ObscuredPrefs::GetInt("Dazev3_PlayerGold"), 500);
    Prefs::Close();
}

// A first start on a full disk plays on in memory and leaves no empty store behind.
TEST_F(PrefsFaults, AFirstStartOnAFullDiskLeavesNoEmptyStore) {
    const fs::path data = dir / "data";
    if (!Mount(data, "size=16k")) GTEST_SKIP() << "cannot mount a tmpfs here";
    {
        std::ofstream out(data / "filler", std::ios::binary);
        const std::string block(1024, 'f');
        for (int i = 0; i < 64 && out; ++i)
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    Debug::Capture log;
    const PrefsOpenReport rep = Prefs::Open(data / "prefs.db");
    EXPECT_FALSE(rep.ok);
    EXPECT_TRUE(rep.inMemory);
    EXPECT_NE(rep.error.find("full"), std::string::npos) << rep.error;
    EXPECT_FALSE(fs::exists(data / "prefs.db"));
    EXPECT_FALSE(fs::exists(data / "prefs.db-wal"));
    Prefs::SetInt("still", 3); // the game goes on
    EXPECT_EQ(Prefs::GetInt("still"), 3);
}

// A read-only or full folder with saved progress: the store is read as it is and played on;
// saving is refused and told once.
TEST_F(PrefsFaults, AReadOnlyOrFullFolderIsPlayedOnItsSavedValues) {
    struct Case {
        const char* name;
        void (*spoil)(const fs::path& data);
        const char* told;
    };
    const Case cases[] = {
        {"read-only",
         [](const fs::path& data) {
             ASSERT_EQ(mount("tmpfs", data.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=1m"), 0);
         },
         "read-only"},
        {"full",
         [](const fs::path& data) {
             std::ofstream out(data / "filler", std::ios::binary);
             const std::string block(1024, 'f');
             for (int i = 0; i < 2048 && out; ++i)
                 out.write(block.data(), static_cast<std::streamsize>(block.size()));
         },
         "full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path data = dir / c.name;
        if (!Mount(data, "size=1m")) GTEST_SKIP() << "cannot mount a tmpfs here";
        ASSERT_TRUE(Prefs::Open(data / "prefs.db").ok);
        for (int i = 0; i < 35; ++i)
            Prefs::SetInt("v" + std::to_string(i), i * 3);
        ObscuredPrefs::SetInt("Dazev3_PlayerGold", 900);
        Prefs::Close();
        c.spoil(data);

        std::vector<std::string> told;
        Prefs::SetSaveProblemHandler([&](const std::string& s) { told.push_back(s); });
        Debug::Capture log;
        const PrefsOpenReport rep = Prefs::Open(data / "prefs.db");
        EXPECT_TRUE(rep.ok) << rep.error;
        EXPECT_TRUE(rep.readOnly);
        EXPECT_FALSE(rep.inMemory);
        EXPECT_NE(rep.error.find(c.told), std::string::npos) << rep.error;
        for (int i = 0; i < 35; ++i)
            EXPECT_EQ(Prefs::GetInt("v" + std::to_string(i), -1), i * 3) << i;
        EXPECT_EQ(ObscuredPrefs::GetInt("Dazev3_PlayerGold"), 900);
        for (int i = 0; i < 10; ++i)
            Prefs::SetInt("v0", 100 + i);
        EXPECT_EQ(Prefs::GetInt("v0"), 109); // played on in memory
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find(c.told), std::string::npos) << told[0];
        EXPECT_EQ(CountErrors(log, "could not save"), 1);
        EXPECT_EQ(Prefs::Saving().failures, 10);
        Prefs::Close();
    }
}

// A set that finds the file locked by another program is not dropped: it is kept and written
// with the next set once the lock is gone.
TEST_F(PrefsFaults, ASetOnALockedFileIsKeptAndWrittenWithTheNextSet) {
    ASSERT_TRUE(Prefs::Open(file).ok);
    Prefs::SetInt("first", 1);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    std::vector<std::string> told;
    Prefs::SetSaveProblemHandler([&](const std::string& s) { told.push_back(s); });
    Prefs::SetInt("during_lock", 7);
    Prefs::DeleteKey("first");
    EXPECT_EQ(Prefs::Saving().pending, 2);
    EXPECT_EQ(Prefs::GetInt("during_lock"), 7);
    EXPECT_FALSE(Prefs::HasKey("first"));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("locked"), std::string::npos) << told[0];

    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    Prefs::SetInt("next", 2);
    EXPECT_EQ(Prefs::Saving().pending, 0);
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(file).ok);
    EXPECT_EQ(Prefs::GetInt("during_lock"), 7);
    EXPECT_EQ(Prefs::GetInt("next"), 2);
    EXPECT_FALSE(Prefs::HasKey("first"));
}

// Temporary key files a killed first open left are removed by the next open.
TEST_F(PrefsFaults, StaleTemporaryKeyFilesAreRemoved) {
    Settings::Unset("obscured_key");
    WriteAll(dir / "obscured.key.tmp-a1b2c3", "half a key");
    WriteAll(dir / "obscured.key.tmp-zzzzzz", "");
    WriteAll(dir / "other.tmp-keepme", "not ours");
    ASSERT_TRUE(Prefs::Open(file).ok);
    ObscuredPrefs::SetInt("Dazev3_PlayerGold", 5);
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find("obscured.key.tmp-"), std::string::npos)
            << e.path();
    EXPECT_TRUE(fs::exists(dir / "obscured.key"));
    EXPECT_TRUE(fs::exists(dir / "other.tmp-keepme"));
}

// Everything in the data folder is the player's alone, under a usual umask too, and an older
// store's files are made private at their next open.
TEST_F(PrefsFaults, TheDataFolderIs0700AndItsFiles0600) {
    Settings::Unset("obscured_key");
    const mode_t mask = umask(022);
    const fs::path data = dir / "new" / "fizzlepop";
    WriteAll(dir / "old.db", "");
    ASSERT_TRUE(Prefs::Open(data / "prefs.db").ok);
    Prefs::SetInt("x", 1);
    ObscuredPrefs::SetInt("Dazev3_PlayerGold", 1);
    Prefs::KeepBackup();
    Prefs::SetInt("y", 2); // a log and its index beside the store
    auto check = [&] {
        struct stat sb {};
        ASSERT_EQ(stat(data.c_str(), &sb), 0);
        EXPECT_EQ(sb.st_mode & 0777, 0700u);
        int files = 0;
        for (const auto& e : fs::directory_iterator(data)) {
            ASSERT_EQ(stat(e.path().c_str(), &sb), 0);
            EXPECT_EQ(sb.st_mode & 0777, 0600u) << e.path();
            ++files;
        }
        EXPECT_GE(files, 4); // store, log, index, backup, key
    };
    check();
    Prefs::Close();
    for (const auto& e : fs::directory_iterator(data))
        chmod(e.path().c_str(), 0644);
    ASSERT_TRUE(Prefs::Open(data / "prefs.db").ok);
    Prefs::SetInt("z", 3);
    check();
    Prefs::Close();
    umask(mask);
}
