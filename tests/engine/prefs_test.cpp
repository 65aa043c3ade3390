/*
 * Checks the saved-value store through its public calls, first in memory and then on a file in a
 * folder made for the test. Prefs and ObscuredPrefs are static and share one open store per
 * process, so a test opens the store it needs and another open replaces it. The usual path is
 * open, set, close, reopen and read, which shows that a value came from the file. Tests that need
 * a second process fork before the parent opens the file store, keep in step with the child over
 * pipes, and read its exit code to learn which step failed. Damage tests spoil files while the
 * store is closed, then compare the open's report, the log and the values.
 */
#include "support/FileBytes.h"
#include "engine/App.h"
#include "engine/Debug.h"
#include "engine/Prefs.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace engine;
namespace fs = std::filesystem;
using testsupport::ReadAll;

namespace {

// Gives a test its own empty folder and a store path in it. Nothing is opened here, so a test can
// place files, damage them or choose a key before the first Prefs::Open, which is when they
// matter.
class PrefsFile : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the six X characters, so this has to be a writable
        // array and not a pointer to a literal.
        char tmpl[] = "/tmp/fizzlepop-prefs-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        file = dir / "prefs.db";
        // Setting overrides outlast a single test. An obscured_key left by an earlier one would
        // stop the key file from being made here.
        Settings::ClearOverrides();
    }
    void TearDown() override {
        // Several tests end with the file store still open. Switching to memory comes first, so
        // the store has let go of its files when the folder is removed.
        Prefs::OpenInMemory();
        Settings::ClearOverrides();
        fs::remove_all(dir);
    }
    // Paths only: the folder exists after SetUp, but the store file does not until a test opens or
    // writes it.
    fs::path dir, file;
};

} // namespace

TEST(Prefs, InMemoryByDefaultAndEachKindKeepsItsValue) {
    // Starts from an empty store, whatever an earlier test in this process left open.
    Prefs::OpenInMemory();
    EXPECT_TRUE(Prefs::LastOpen().inMemory);
    EXPECT_EQ(Prefs::GetInt("missing", 7), 7);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("missing", 1.5f), 1.5f);
    EXPECT_EQ(Prefs::GetString("missing", "dflt"), "dflt");
    EXPECT_FALSE(Prefs::HasKey("missing"));

    // The smallest 32-bit int. It is written as a subtraction because 2147483648 does not fit an
    // int, so negating it would not be an int constant.
    Prefs::SetInt("i", -2147483647 - 1);
    Prefs::SetFloat("f", 0.1f);
    Prefs::SetString("s", "金币 | 1");
    // An empty text is a stored value, not a missing one: the read below must give "" and not its
    // default "x", and HasKey must be true.
    Prefs::SetString("empty", "");
    EXPECT_EQ(Prefs::GetInt("i"), -2147483647 - 1);
    EXPECT_EQ(Prefs::GetFloat("f"), 0.1f); // exact, not just close
    EXPECT_EQ(Prefs::GetString("s"), "金币 | 1");
    EXPECT_EQ(Prefs::GetString("empty", "x"), "");
    EXPECT_TRUE(Prefs::HasKey("empty"));

    // A value read as another kind gives the default; a new set replaces kind and value.
    EXPECT_EQ(Prefs::GetInt("s", 3), 3);
    // The int is not turned into its digits: a read of the wrong kind acts as if the key were
    // missing.
    EXPECT_EQ(Prefs::GetString("i", "d"), "d");
    Prefs::SetString("i", "now text");
    // One key holds one kind at a time. Had the int stayed beside the new text, this would read
    // -2147483648 and not 9.
    EXPECT_EQ(Prefs::GetInt("i", 9), 9);
    EXPECT_EQ(Prefs::GetString("i"), "now text");

    Prefs::DeleteKey("f");
    EXPECT_FALSE(Prefs::HasKey("f"));
    EXPECT_TRUE(Prefs::HasKey("s"));
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("s"));

    Prefs::SetInt("left", 1);
    Prefs::OpenInMemory(); // a fresh in-memory store is empty
    EXPECT_FALSE(Prefs::HasKey("left"));
}

// Values read are remembered by the store: each change after a read must still be read back.
TEST(Prefs, ValuesChangedAfterTheyWereReadReadAsTheyAreNow) {
    // The default 5 differs from every int set below, so a stale answer can be told from a right
    // one.
    Prefs::OpenInMemory();
    // Reading the key before it exists matters: if the store remembered "missing" and a set did
    // not replace that, the next read would give 5 and not 1.
    EXPECT_EQ(Prefs::GetInt("k", 5), 5); // read while missing
    Prefs::SetInt("k", 1);
    EXPECT_EQ(Prefs::GetInt("k", 5), 1);
    Prefs::SetInt("k", 2);
    EXPECT_EQ(Prefs::GetInt("k", 5), 2);
    // Changing the kind must also drop the remembered int: the int read now gives its default 5,
    // where a stale one would give 2.
    Prefs::SetFloat("k", 0.25f);
    EXPECT_EQ(Prefs::GetInt("k", 5), 5);
    EXPECT_EQ(Prefs::GetFloat("k"), 0.25f);
    Prefs::DeleteKey("k");
    EXPECT_FALSE(Prefs::HasKey("k"));
    EXPECT_EQ(Prefs::GetFloat("k", 3), 3);

    Prefs::SetString("s", "a");
    EXPECT_EQ(Prefs::GetString("s"), "a");
    // A wipe names no key, so it has to clear whatever was remembered for all of them; the read of
    // "s" just before makes sure there is something to forget.
    Prefs::DeleteAll();
    EXPECT_EQ(Prefs::GetString("s", "gone"), "gone");
    Prefs::SetString("s", "b");
    EXPECT_EQ(Prefs::GetString("s"), "b");
    Prefs::OpenInMemory(); // another store remembers nothing of this one
    EXPECT_EQ(Prefs::GetString("s", "none"), "none");
}

// The same changes, read back from a store in memory and from a file: batches, deletes and
// both wipes (all values, or the obscured ones alone) leave the two alike.
TEST_F(PrefsFile, AStoreInMemoryReadsBackAsAFileDoes) {
    // Runs one fixed list of changes on whichever store is open and returns a snapshot per look().
    // It counts on an empty store at the start, and leaves "i" set at the end.
    auto script = [] {
        std::vector<std::string> seen;
        // A snapshot is i/f/s/gold/name and then two digits, HasKey("s") and HasKey("gold").
        // Missing numbers show as -1 and missing texts as "-", and std::to_string prints floats
        // with six decimals, so 2.0f appears as 2.000000.
        auto look = [&seen] {
            seen.push_back(
                std::to_string(Prefs::GetInt("i", -1)) + "/" +
                std::to_string(Prefs::GetFloat("f", -1)) + "/" + Prefs::GetString("s", "-") + "/" +
                std::to_string(ObscuredPrefs::GetInt("gold", -1)) + "/" +
                ObscuredPrefs::GetString("name", "-") + "/" + std::to_string(Prefs::HasKey("s")) +
                std::to_string(ObscuredPrefs::HasKey("gold")));
        };
        Prefs::SetInt("i", 4);
        Prefs::SetFloat("f", 2.0f);
        Prefs::SetString("s", "one");
        ObscuredPrefs::SetInt("gold", 90);
        ObscuredPrefs::SetString("name", "Ann");
        look();
        {
            // The batch ends with its scope. The look inside must already see the changes, and the
            // look after it must see the same ones, so pending and written values have to agree.
            PrefsBatch batch;
            Prefs::SetInt("i", 5);
            Prefs::DeleteKey("s");
            ObscuredPrefs::DeleteAll();
            // Set after the wipe in the same batch, so order counts: gold reads 7 while the name
            // "Ann" stays gone, giving "5/2.000000/-/7/-/01".
            ObscuredPrefs::SetInt("gold", 7);
            look(); // inside the batch
        }
        look();
        // Wipes the obscured values alone: i stays 5 and f stays 2, while gold falls back to -1.
        ObscuredPrefs::DeleteAll();
        look();
        Prefs::SetString("s", "two");
        ObscuredPrefs::SetString("name", "Bo");
        {
            PrefsBatch batch;
            // The plain wipe covers obscured values too, so "Bo" must be gone from the snapshot
            // taken inside this batch.
            Prefs::DeleteAll();
            Prefs::SetFloat("f", 0.5f);
            look();
        }
        look();
        Prefs::DeleteAll();
        Prefs::SetInt("i", 1);
        look();
        return seen;
    };
    // The file store opened after this is new as well, so both runs start empty and their
    // snapshots can be compared one by one.
    Prefs::OpenInMemory();
    const std::vector<std::string> inMemory = script();
    ASSERT_TRUE(Prefs::Open(file).ok);
    const std::vector<std::string> onFile = script();
    // Equality alone would also hold if both stores were wrong in the same way, so some snapshots
    // are pinned to exact text below.
    EXPECT_EQ(inMemory, onFile);
    EXPECT_EQ(inMemory.front(), "4/2.000000/one/90/Ann/11");
    EXPECT_EQ(inMemory[1], "5/2.000000/-/7/-/01");
    EXPECT_EQ(inMemory[3], "5/2.000000/-/-1/-/00");
    EXPECT_EQ(inMemory.back(), "1/-1.000000/-/-1/-/00");
}

TEST_F(PrefsFile, ValuesSurviveClosingAndReopening) {
    auto rep = Prefs::Open(file);
    ASSERT_TRUE(rep.ok);
    EXPECT_FALSE(rep.inMemory);
    Prefs::SetInt("Dazev3_LastLevel", 42);
    // Below 2^24 (16777216) a float holds every whole number exactly, so the exact comparison
    // after reopening is fair.
    Prefs::SetFloat("Dazev3_TimeStamp", 9876543.0f);
    Prefs::SetString("guide_12", "1734567890");
    ObscuredPrefs::SetInt("Dazev3_PlayerGold", 1250);
    // Set and then deleted in one session: the deletion has to reach the file too, or the key
    // would come back on reopening.
    Prefs::SetInt("gone", 1);
    Prefs::DeleteKey("gone");
    Prefs::Close();

    ASSERT_TRUE(Prefs::Open(file).ok);
    EXPECT_EQ(Prefs::GetInt("Dazev3_LastLevel"), 42);
    EXPECT_EQ(Prefs::GetFloat("Dazev3_TimeStamp"), 9876543.0f);
    EXPECT_EQ(Prefs::GetString("guide_12"), "1734567890");
    EXPECT_EQ(ObscuredPrefs::GetInt("Dazev3_PlayerGold"), 1250);
    EXPECT_FALSE(Prefs::HasKey("gone"));
    // The obscured value does not show up among the plain keys.
    EXPECT_FALSE(Prefs::HasKey("Dazev3_PlayerGold"));
}

TEST_F(PrefsFile, DefaultPathIsInTheDataDir) {
    // The "data" folder does not exist yet, so opening the default store has to create it as well
    // as the file.
    Application::SetDataDir(dir / "data");
    EXPECT_EQ(Prefs::DefaultPath(), dir / "data" / "prefs.db");
    ASSERT_TRUE(Prefs::OpenDefault().ok);
    Prefs::SetInt("x", 1);
    EXPECT_TRUE(fs::exists(dir / "data" / "prefs.db"));
    // The data folder setting belongs to the whole process; left alone it would point later tests
    // at a folder that TearDown deletes.
    Application::ResetForTests();
}

TEST_F(PrefsFile, ValueSetRightBeforeSigkillIsReadableOnReopen) {
    // The child writes one byte once its three sets have returned. The parent waits for that byte,
    // so the kill cannot come before the values were set.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // The parent has no file store open at this point. A SQLite connection must not be carried
    // across a fork, so the child opens its own.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        // _exit ends the child without running exit handlers or the rest of the test program, so
        // the parent alone reports results. The code says which step failed.
        if (!Prefs::Open(file).ok) _exit(2);
        Prefs::SetInt("Dazev3_LastLevel", 17);
        Prefs::SetString("Dazev3_Stamp", "1734567890");
        ObscuredPrefs::SetInt("Dazev3_PlayerGold", 999);
        char c = 'k';
        if (write(ready[1], &c, 1) != 1) _exit(3);
        for (;;)
            pause(); // killed here, with the store still open
    }
    // With the parent's write end closed, a child that dies early makes the read return 0 and the
    // test fail; otherwise the read would wait forever.
    close(ready[1]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
    // SIGKILL cannot be caught, so no Close runs in the child. What is read afterwards must have
    // left the process by the time each set returned.
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    // Waiting until the child is gone also means its hold on the folder has ended; an open before
    // that could be refused as in use.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    auto rep = Prefs::Open(file);
    ASSERT_TRUE(rep.ok);
    // What a kill leaves behind is normal for the store to pick up, and must not be taken for
    // damage and set aside.
    EXPECT_FALSE(rep.recovered);
    EXPECT_EQ(Prefs::GetInt("Dazev3_LastLevel"), 17);
    EXPECT_EQ(Prefs::GetString("Dazev3_Stamp"), "1734567890");
    EXPECT_EQ(ObscuredPrefs::GetInt("Dazev3_PlayerGold"), 999);
}

TEST_F(PrefsFile, ABatchReachesTheFileWholeOrNotAtAll) {
    // Killed inside a batch that wiped the store: the old save is there on reopening.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        if (!Prefs::Open(file).ok) _exit(2);
        Prefs::SetInt("Dazev3_LastLevel", 30);
        Prefs::SetInt("timer", 5);
        // Begun by hand and never ended, so the kill lands while the wipe and the new level are
        // still pending.
        Prefs::BeginBatch();
        Prefs::DeleteAll();
        Prefs::SetInt("Dazev3_LastLevel", 41);
        // Inside the batch the changes must already be visible, or the parent would be testing a
        // batch that did nothing. Code 4 marks that case.
        if (Prefs::HasKey("timer") || Prefs::GetInt("Dazev3_LastLevel") != 41) _exit(4);
        char c = 'k';
        if (write(ready[1], &c, 1) != 1) _exit(3);
        for (;;)
            pause();
    }
    close(ready[1]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(Prefs::Open(file).ok);
    // 30 and not 41, with the timer still there: neither the wipe nor the set after it reached the
    // file.
    EXPECT_EQ(Prefs::GetInt("Dazev3_LastLevel"), 30);
    EXPECT_EQ(Prefs::GetInt("timer"), 5);

    {
        PrefsBatch batch;
        Prefs::DeleteAll();
        Prefs::SetInt("Dazev3_LastLevel", 41);
        // The same changes as the killed batch, now ended. End is called by hand because its
        // result tells whether the batch was written, which a scope's end cannot return.
        EXPECT_TRUE(batch.End());
    }
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(file).ok);
    EXPECT_EQ(Prefs::GetInt("Dazev3_LastLevel"), 41);
    EXPECT_FALSE(Prefs::HasKey("timer"));
}

TEST_F(PrefsFile, UnreadableDatabaseIsKeptAsideAndRemadeFromItsBackup) {
    // Each spoil function gets the store's path in an empty folder and must leave a damaged file
    // there with no store open, since the loop reads the file's bytes next.
    struct Case {
        const char* name;
        void (*spoil)(const fs::path&);
        bool backedUp = false; // the store was closed once, so it has a backup
    };
    const Case cases[] = {
        {"not a database",
         [](const fs::path& f) {
             // A SQLite file begins with a fixed 16-byte header. This text lacks it, so the file
             // is refused outright.
             std::ofstream(f, std::ios::binary) << "this is not a database at all, just text";
         }},
        {"damaged pages",
         [](const fs::path& f) {
             // A real store whose table pages are overwritten past the header.
             ASSERT_TRUE(Prefs::Open(f).ok);
             // 300 values of 200 bytes come to 60000 bytes, far more than one 4096-byte page, so
             // the overwrite below lands within the file.
             for (int i = 0; i < 300; ++i)
                 Prefs::SetString("key" + std::to_string(i), std::string(200, 'v'));
             // Closing folds the log into the main file and makes the backup, so the backup is
             // taken while the store is still sound.
             Prefs::Close();
             // Opening for both reading and writing changes the file in place; an output stream
             // alone would cut it to nothing first.
             std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
             // Skips the first 4096-byte page, header included, so the file still looks like a
             // database. The 8192 junk bytes cover offsets 4196 to 12387, parts of pages two to
             // four.
             io.seekp(4096 + 100);
             std::string junk(8192, '\xA5');
             io.write(junk.data(), static_cast<std::streamsize>(junk.size()));
         },
         true},
        {"not a database, with a write-ahead log beside it",
         [](const fs::path& f) {
             std::ofstream(f, std::ios::binary) << std::string(4096, '\x17');
             // The log's name is the store's full name plus "-wal", hence appending to the path
             // and not replacing its extension.
             fs::path wal = f;
             wal += "-wal";
             std::ofstream(wal, std::ios::binary) << std::string(1000, '\x42');
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.spoil(file);
        // Taken before the open, which moves this file away and puts a working store in its place.
        const std::string before = ReadAll(file);

        Debug::Capture log;
        auto rep = Prefs::Open(file);
        EXPECT_TRUE(rep.ok);
        EXPECT_TRUE(rep.recovered);
        EXPECT_FALSE(rep.error.empty());
        EXPECT_TRUE(log.ContainsError("kept as"));
        ASSERT_FALSE(rep.keptAside.empty());
        EXPECT_TRUE(fs::exists(rep.keptAside));
        EXPECT_EQ(ReadAll(rep.keptAside), before); // kept byte for byte
        EXPECT_NE(rep.keptAside.filename().string().find("prefs.db.broken-"), std::string::npos);
        // Only the third case has "log" in its name. Its log must move with the database, since a
        // log left behind would sit beside the new store.
        if (std::string(c.name).find("log") != std::string::npos) {
            fs::path keptWal = rep.keptAside;
            keptWal += "-wal";
            EXPECT_EQ(ReadAll(keptWal), std::string(1000, '\x42')); // aside with its database
        }

        // A working store in the original place: fresh, or what the backup held.
        EXPECT_EQ(Prefs::HasKey("key1"), c.backedUp);
        if (c.backedUp) {
            // The last key written, so the backup holds the whole run and not just its start.
            EXPECT_EQ(Prefs::GetString("key299"), std::string(200, 'v'));
        }
        Prefs::SetInt("after", 5);
        Prefs::Close();
        // A second open finds an ordinary store: the repair was written to the file and is not
        // repeated at each start.
        auto again = Prefs::Open(file);
        EXPECT_FALSE(again.recovered);
        EXPECT_EQ(Prefs::GetInt("after"), 5);
        Prefs::Close();
    }
}

TEST_F(PrefsFile, StoreThatCannotBeCreatedFallsBackToMemoryAndSaysSo) {
    // The data dir is a plain file: nothing can be created under it.
    std::ofstream(dir / "blocker") << "x";
    Debug::Capture log;
    // A path that runs through a plain file fails for every user, root included, whereas
    // permission bits would not stop root.
    auto rep = Prefs::Open(dir / "blocker" / "prefs.db");
    EXPECT_FALSE(rep.ok);
    EXPECT_TRUE(rep.inMemory);
    EXPECT_FALSE(rep.error.empty());
    EXPECT_TRUE(log.ContainsError("Nothing will be saved"));
    Prefs::SetInt("still", 3); // the game goes on
    EXPECT_EQ(Prefs::GetInt("still"), 3);
    EXPECT_EQ(ReadAll(dir / "blocker"), "x");
}

TEST_F(PrefsFile, ObscuredValueIsNotPlainTextInTheFile) {
    // A key given by setting lets the test change keys by changing this text. Each change below is
    // made while the store is closed and followed by an open.
    Settings::Set("obscured_key", "a test key");
    ASSERT_TRUE(Prefs::Open(file).ok);
    ObscuredPrefs::SetInt("Dazev3_PlayerGold", 7654321);
    ObscuredPrefs::SetString("Dazev3_Secret", "SweetSecretText");
    ObscuredPrefs::SetFloat("Dazev3_Ratio", 2.5f);
    Prefs::SetString("plain_marker", "PlainMarker");
    Prefs::Close(); // checkpoints the WAL into the main file

    std::string bytes = ReadAll(file);
    // Any log or index file still beside the store is searched too, so a value cannot escape
    // notice by sitting there.
    for (const char* f : {"-wal", "-shm"}) {
        fs::path p = file;
        p += f;
        if (fs::exists(p)) bytes += ReadAll(p);
    }
    // A control for the search: without it, an empty or failed read would pass every check below.
    ASSERT_NE(bytes.find("PlainMarker"), std::string::npos); // plain values are there
    const std::int32_t gold = 7654321;
    // The four bytes of the int as this machine stores them. 7654321 is 0x0074CBB1, so a
    // little-endian machine gives B1 CB 74 00; a search for the digits alone would miss that form.
    const std::string goldRaw(reinterpret_cast<const char*>(&gold), sizeof gold);
    // The names are searched for as well as the values: neither may be readable in the file.
    for (const std::string& secret :
         {std::string("7654321"), goldRaw, std::string("Dazev3_PlayerGold"),
          std::string("SweetSecretText"), std::string("Dazev3_Secret")}) {
        EXPECT_EQ(bytes.find(secret), std::string::npos) << secret;
    }

    // Same key: readable. Another key: the default, an error, and the value stays stored.
    ASSERT_TRUE(Prefs::Open(file).ok);
    EXPECT_EQ(ObscuredPrefs::GetInt("Dazev3_PlayerGold"), 7654321);
    EXPECT_EQ(ObscuredPrefs::GetString("Dazev3_Secret"), "SweetSecretText");
    EXPECT_EQ(ObscuredPrefs::GetFloat("Dazev3_Ratio"), 2.5f);
    // The stored value is an int, so reading it as text gives the default, just as with plain
    // values.
    EXPECT_EQ(ObscuredPrefs::GetString("Dazev3_PlayerGold", "kind"), "kind");
    Prefs::Close();

    Settings::Set("obscured_key", "another key");
    ASSERT_TRUE(Prefs::Open(file).ok);
    EXPECT_EQ(ObscuredPrefs::GetInt("Dazev3_PlayerGold", -1), -1);
    Prefs::Close();
    Settings::Set("obscured_key", "a test key");
    ASSERT_TRUE(Prefs::Open(file).ok);
    // The read under the other key gave -1 but neither removed nor rewrote the row, so the first
    // key still opens it.
    EXPECT_EQ(ObscuredPrefs::GetInt("Dazev3_PlayerGold"), 7654321);

    ObscuredPrefs::DeleteKey("Dazev3_Ratio");
    EXPECT_FALSE(ObscuredPrefs::HasKey("Dazev3_Ratio"));
    ObscuredPrefs::DeleteAll();
    EXPECT_FALSE(ObscuredPrefs::HasKey("Dazev3_PlayerGold"));
    EXPECT_EQ(Prefs::GetString("plain_marker"), "PlainMarker");
    ObscuredPrefs::SetInt("Dazev3_PlayerGold", 1);
    Prefs::DeleteAll(); // wipes everything, obscured values included
    EXPECT_FALSE(ObscuredPrefs::HasKey("Dazev3_PlayerGold"));
}

TEST_F(PrefsFile, WithoutAKeySettingAKeyIsMadeOncePerInstall) {
    ASSERT_TRUE(Prefs::Open(file).ok);
    ObscuredPrefs::SetInt("Dazev3_PlayerGold", 300);
    Prefs::Close();
    const fs::path keyFile = dir / "obscured.key";
    ASSERT_TRUE(fs::exists(keyFile));
    struct stat st {};
    ASSERT_EQ(stat(keyFile.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // The second open has to use the key already in the folder. A newly made one could not read
    // the 300 saved under the first.
    ASSERT_TRUE(Prefs::Open(file).ok);
    EXPECT_EQ(ObscuredPrefs::GetInt("Dazev3_PlayerGold"), 300);
}

// One copy of the game at a time on a folder: copies started at once on a brand-new folder
// are refused while another holds it, and what the one that opened saves is kept.
TEST_F(PrefsFile, CopiesStartingAtOnceOnOneFolderAreRefusedWhileOneHoldsIt) {
    constexpr int kCopies = 8;
    int go[2];
    // A starting gate: nothing is ever written to it. A read returns 0 once all write ends are
    // closed, which lets the waiting copies go together.
    ASSERT_EQ(pipe(go), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < kCopies; ++i) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Each child inherits the write end. If one kept it open, the gate would never open
            // and every copy would wait forever.
            close(go[1]);
            char c = 0;
            if (read(go[0], &c, 1) != 0) _exit(4); // all start when the pipe closes
            const PrefsOpenReport rep = Prefs::Open(file);
            // Code 5 is a refusal with the exact message, 6 a refusal with some other text, and 2
            // an open that failed for another reason. The parent accepts just 0 and 5.
            if (rep.folderInUse)
                _exit(rep.error == "another Fizzlepop is using " + dir.string() ? 5 : 6);
            if (!rep.ok) _exit(2);
            // Each copy sets keys of its own, so the parent can check the values of each copy that
            // opened without one hiding another's.
            ObscuredPrefs::SetInt("gold_" + std::to_string(i), 100 + i);
            Prefs::SetInt("copy_" + std::to_string(i), i);
            usleep(300000); // still open while the others try
            Prefs::Close();
            _exit(0);
        }
        children.push_back(child);
    }
    close(go[0]);
    close(go[1]);
    // There may be more than one: a copy that runs late can open the folder properly after an
    // earlier holder has closed it. So the test asks for at least one opened and at least one
    // refused, not exact counts.
    std::vector<int> opened;
    int refused = 0;
    for (int i = 0; i < kCopies; ++i) {
        int status = 0;
        ASSERT_EQ(waitpid(children[i], &status, 0), children[i]);
        ASSERT_TRUE(WIFEXITED(status));
        const int code = WEXITSTATUS(status);
        EXPECT_TRUE(code == 0 || code == 5) << "copy " << i << " exited with " << code;
        if (code == 0) opened.push_back(i);
        refused += code == 5;
    }
    ASSERT_FALSE(opened.empty());
    EXPECT_GT(refused, 0);
    // All children have been waited for, so no copy holds the folder and this open must succeed.
    ASSERT_TRUE(Prefs::Open(file).ok);
    for (int i : opened) {
        EXPECT_EQ(ObscuredPrefs::GetInt("gold_" + std::to_string(i)), 100 + i) << "copy " << i;
        EXPECT_EQ(Prefs::GetInt("copy_" + std::to_string(i), -1), i) << "copy " << i;
    }
}

// While a copy holds the folder, another one sees none of its values and writes nothing;
// once it is gone, the other opens the store and reads what it saved last.
TEST_F(PrefsFile, ASecondCopyOnAHeldFolderIsRefusedAndTouchesNothing) {
    // Two pipes, one each way: "ready" tells the parent that the child holds the folder, and
    // "done" keeps the child there until the parent has finished trying.
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        close(done[1]);
        if (!Prefs::Open(file).ok) _exit(2);
        Prefs::SetInt("Dazev3_LastLevel", 7);
        char c = 'k';
        if (write(ready[1], &c, 1) != 1) _exit(3);
        // Blocks with the store open, so the parent's whole attempt falls between the set of 7 and
        // the set of 8.
        if (read(done[0], &c, 1) != 1) _exit(3);
        Prefs::SetInt("Dazev3_LastLevel", 8); // the other copy must not undo this
        Prefs::Close();
        _exit(0);
    }
    close(ready[1]);
    close(done[0]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    {
        Debug::Capture log;
        const PrefsOpenReport rep = Prefs::Open(file);
        EXPECT_FALSE(rep.ok);
        EXPECT_TRUE(rep.folderInUse);
        EXPECT_TRUE(rep.inMemory);
        EXPECT_EQ(rep.error, "another Fizzlepop is using " + dir.string());
        EXPECT_TRUE(log.ContainsError("another Fizzlepop is using"));
        // The holder has already saved 7. Reading the default shows that the refused copy plays on
        // an empty store in memory and not on a view of the file.
        EXPECT_EQ(Prefs::GetInt("Dazev3_LastLevel", -1), -1);
        Prefs::SetInt("Dazev3_LastLevel", 1); // in memory only
        std::string why;
        // Asking for the folder directly is refused for the same reason, so the check does not
        // depend on opening a store.
        EXPECT_FALSE(Prefs::HoldFolder(dir, &why));
        EXPECT_EQ(why, "another Fizzlepop is using " + dir.string());
    }
    ASSERT_EQ(write(done[1], "x", 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    close(ready[0]);
    close(done[1]);
    ASSERT_TRUE(Prefs::Open(file).ok);
    // 8 is the holder's last value. A 1 would mean that the refused copy's set had reached the
    // file, and a 7 that the holder's later set was lost.
    EXPECT_EQ(Prefs::GetInt("Dazev3_LastLevel"), 8);
}

namespace {

// Counts the error lines containing the fragment, each comparison adding 0 or 1. A count is needed
// where a message must appear exactly once, which a plain "contains" check cannot show.
int CountErrors(const Debug::Capture& log, std::string_view fragment) {
    int n = 0;
    for (const auto& l : log.lines())
        n += l.level == Debug::Level::Error && l.text.find(fragment) != std::string::npos;
    return n;
}

} // namespace

TEST_F(PrefsFile, EmptyOrUnreadableKeyFileIsKeptAsideAndANewKeyWorksFromThen) {
    struct Case {
        const char* name;
        void (*spoil)(const fs::path&);
    };
    const Case cases[] = {
        // What a kill during the very first write of the key used to leave.
        {"empty", [](const fs::path& k) { std::ofstream(k, std::ios::trunc); }},
        {"only a line end", [](const fs::path& k) { std::ofstream(k) << "\n"; }},
        {"not a file", [](const fs::path& k) { fs::create_directory(k); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path keyFile = dir / "obscured.key";
        ASSERT_TRUE(Prefs::Open(file).ok);
        // Leaves one row saved under the first key, which the report must later count as
        // unreadable.
        ObscuredPrefs::SetInt("Dazev3_PlayerGold", 300);
        Prefs::Close();
        // The path has to be free before spoiling, since one case puts a folder where the file
        // was.
        fs::remove(keyFile);
        c.spoil(keyFile);

        // Capturing starts before the open, because the message about the key is logged during it.
        Debug::Capture log;
        auto rep = Prefs::Open(file);
        EXPECT_TRUE(rep.ok);
        ASSERT_FALSE(rep.keyKeptAside.empty());
        EXPECT_TRUE(fs::exists(rep.keyKeptAside));
        EXPECT_NE(rep.keyKeptAside.filename().string().find("obscured.key.broken-"),
                  std::string::npos);
        EXPECT_TRUE(log.ContainsError("kept as"));
        EXPECT_EQ(rep.obscuredUnreadable, 1); // the old gold row: kept, not readable
        EXPECT_EQ(ObscuredPrefs::GetInt("Dazev3_PlayerGold", -1), -1);

        // The new key is whole, private, and obscured values are saved again.
        ASSERT_TRUE(fs::is_regular_file(keyFile));
        // More than one byte, so the new file cannot be another lone line end.
        EXPECT_GT(fs::file_size(keyFile), 1u);
        struct stat st {};
        ASSERT_EQ(stat(keyFile.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        // Written over the row that the new key cannot read: an unreadable old value must not
        // block saving a new one under the same name.
        ObscuredPrefs::SetInt("Dazev3_PlayerGold", 40);
        EXPECT_FALSE(log.ContainsError("not saved"));
        Prefs::Close();
        ASSERT_TRUE(Prefs::Open(file).ok);
        EXPECT_EQ(ObscuredPrefs::GetInt("Dazev3_PlayerGold"), 40);
        Prefs::Close();
        for (const auto& e : fs::directory_iterator(dir))
            EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos)
                << e.path(); // no half-written key left behind
    }
}

TEST_F(PrefsFile, MissingOrReplacedKeyLogsOnceAndKeepsTheRowsUntouched) {
    const fs::path keyFile = dir / "obscured.key";
    ASSERT_TRUE(Prefs::Open(file).ok);
    ObscuredPrefs::SetInt("Dazev3_PlayerGold", 300);
    ObscuredPrefs::SetString("Dazev3_Secret", "s");
    Prefs::SetInt("plain", 1);
    Prefs::Close();
    // The key file's exact bytes, put back after each case to show that the rows themselves were
    // never changed.
    const std::string oldKey = ReadAll(keyFile);

    // "why" is the part of the report that tells the cases apart: a key that is gone and a key
    // that is different must be explained differently.
    struct Case {
        const char* name;
        void (*change)(const fs::path&);
        const char* why;
    };
    const Case cases[] = {
        {"missing", [](const fs::path& k) { fs::remove(k); }, "was missing or unreadable"},
        {"replaced", [](const fs::path& k) { std::ofstream(k, std::ios::trunc) << "other\n"; },
         "not the one they were saved under"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change(keyFile);
        Debug::Capture log;
        auto rep = Prefs::Open(file);
        EXPECT_TRUE(rep.ok);
        // Gold and the secret text are the two obscured rows. The plain int needs no key and is
        // not counted.
        EXPECT_EQ(rep.obscuredUnreadable, 2);
        EXPECT_NE(rep.error.find("2 of 2 obscured values cannot be read"), std::string::npos)
            << rep.error;
        EXPECT_NE(rep.error.find(c.why), std::string::npos) << rep.error;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(ObscuredPrefs::GetInt("Dazev3_PlayerGold", -1), -1);
        // The count takes in the open and the three reads above, so repeated reads of an
        // unreadable value must not add lines to the log.
        EXPECT_EQ(CountErrors(log, "cannot be read with this key"), 1);
        EXPECT_EQ(Prefs::GetInt("plain"), 1);
        Prefs::Close();

        // The old key back: every old row reads again.
        std::ofstream(keyFile, std::ios::trunc) << oldKey;
        // No obscured value was set under the other key, so both rows still belong to this one. It
        // also leaves the next case starting from a sound store.
        auto back = Prefs::Open(file);
        EXPECT_EQ(back.obscuredUnreadable, 0);
        EXPECT_EQ(ObscuredPrefs::GetInt("Dazev3_PlayerGold"), 300);
        EXPECT_EQ(ObscuredPrefs::GetString("Dazev3_Secret"), "s");
        Prefs::Close();
    }
}

TEST_F(PrefsFile, ZeroLengthStoreIsLoggedAsLostContents) {
    // Creates a file of zero bytes. SQLite takes such a file for a new, empty database, so without
    // a check of its own the store would open as if nothing had been lost.
    std::ofstream(file, std::ios::trunc);
    Debug::Capture log;
    auto rep = Prefs::Open(file);
    EXPECT_TRUE(rep.ok);
    EXPECT_TRUE(rep.lostContents);
    EXPECT_TRUE(log.ContainsError("empty file (0 bytes)"));
    Prefs::SetInt("after", 2);
    Prefs::Close();

    // A new install and a store that has contents say nothing of the kind.
    for (bool fresh : {true, false}) {
        // The first round has no store file at all, like a new install. The second reopens the
        // store that the first one saved, so the order of the two matters.
        if (fresh) fs::remove_all(dir), fs::create_directories(dir);
        Debug::Capture quiet;
        auto again = Prefs::Open(file);
        EXPECT_FALSE(again.lostContents);
        EXPECT_TRUE(again.error.empty()) << again.error;
        EXPECT_FALSE(quiet.ContainsError("0 bytes"));
        Prefs::SetInt("after", 2);
        Prefs::Close();
    }
}
