// Prefs over SQLite. Sections: rows and checksums, the store, the folder lock, the obscured
// key, backups and repair, saving (pending values, failures), open and close, plain values,
// obscured values.
#include "engine/Prefs.h"

#include "engine/App.h"
#include "engine/Crypto.h"
#include "engine/Debug.h"
#include "engine/Object.h"

#include <sqlite3.h>
#include <zlib.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

enum Kind : int { kInt = 0, kFloat = 1, kText = 2, kObscured = 3 };

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
    "value, crc INTEGER) WITHOUT ROWID";

constexpr int kOpenBusyMs = 5000;
// A set that finds the file locked (another program reading it) retries for at most this long,
// well inside a frame, then stays pending for the next set.
constexpr int kSetBudgetMs = 8;

struct Stmt {
    sqlite3_stmt* s = nullptr;
    ~Stmt() { sqlite3_finalize(s); }
};

// --- rows and checksums -----------------------------------------------------------------

// A key's row: whether it is there, its kind and its value's column type and value.
struct Row {
    bool present = false;
    int kind = 0, type = SQLITE_NULL;
    sqlite3_int64 integer = 0;
    double real = 0;
    std::string text;
};

// CRC-32 of a row's key, kind and value (the value's type and its bytes), as kept beside it.
std::uint32_t RowCrc(std::string_view key, const Row& r) {
    uLong c = crc32(0L, Z_NULL, 0);
    auto add = [&](const void* p, std::size_t n) {
        c = crc32(c, static_cast<const Bytef*>(p), static_cast<uInt>(n));
    };
    add(key.data(), key.size());
    const unsigned char head[5] = {0, static_cast<unsigned char>(r.kind & 0xff),
                                   static_cast<unsigned char>((r.kind >> 8) & 0xff),
                                   static_cast<unsigned char>(r.type), 0};
    add(head, sizeof head);
    unsigned char le[8];
    auto put = [&](std::uint64_t v) {
        for (int i = 0; i < 8; ++i)
            le[i] = static_cast<unsigned char>(v >> (8 * i));
        add(le, 8);
    };
    if (r.type == SQLITE_INTEGER) put(static_cast<std::uint64_t>(r.integer));
    if (r.type == SQLITE_FLOAT) {
        std::uint64_t bits;
        std::memcpy(&bits, &r.real, sizeof bits);
        put(bits);
    }
    if (r.type == SQLITE_TEXT) add(r.text.data(), r.text.size());
    return static_cast<std::uint32_t>(c);
}

// A row as stored: its key, its contents and the checksum kept with it (none in a store
// written before checksums).
struct StoredRow {
    std::string key;
    Row row;
    std::optional<std::uint32_t> crc;
    bool Good() const { return !crc || *crc == RowCrc(key, row); }
};

// Reads the row from columns first, first + 1, first + 2 (kind, value, crc).
void ColumnsToRow(sqlite3_stmt* s, int first, Row& row, std::optional<std::uint32_t>& crc) {
    row.present = true;
    row.kind = sqlite3_column_int(s, first);
    row.type = sqlite3_column_type(s, first + 1);
    if (row.type == SQLITE_INTEGER) row.integer = sqlite3_column_int64(s, first + 1);
    if (row.type == SQLITE_INTEGER || row.type == SQLITE_FLOAT)
        row.real = sqlite3_column_double(s, first + 1);
    if (row.type == SQLITE_TEXT || row.type == SQLITE_BLOB) {
        const void* p = row.type == SQLITE_TEXT
                            ? static_cast<const void*>(sqlite3_column_text(s, first + 1))
                            : sqlite3_column_blob(s, first + 1);
        row.text.assign(p ? static_cast<const char*>(p) : "",
                        static_cast<std::size_t>(sqlite3_column_bytes(s, first + 1)));
    }
    crc.reset();
    if (sqlite3_column_type(s, first + 2) != SQLITE_NULL)
        crc = static_cast<std::uint32_t>(sqlite3_column_int64(s, first + 2));
}

// Every row of a database's prefs table that reads; `complete` is false when the read stopped
// early on an error (a damaged file).
std::vector<StoredRow> ReadAllRows(sqlite3* db, bool withCrc, bool* complete) {
    std::vector<StoredRow> out;
    sqlite3_stmt* s = nullptr;
    const char* sql = withCrc ? "SELECT key, kind, value, crc FROM prefs"
                              : "SELECT key, kind, value, NULL FROM prefs";
    if (complete) *complete = false;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) return out;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        StoredRow r;
        const auto* k = sqlite3_column_text(s, 0);
        r.key.assign(k ? reinterpret_cast<const char*>(k) : "",
                     static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
        ColumnsToRow(s, 1, r.row, r.crc);
        out.push_back(std::move(r));
    }
    if (complete) *complete = rc == SQLITE_DONE;
    sqlite3_finalize(s);
    return out;
}

// Rows looked up without building a key string.
struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// --- the store ------------------------------------------------------------------------------

enum class Wipe { None, All, Obscured };

struct Store {
    sqlite3* db = nullptr;
    bool inMemory = false;   // no file behind it: `rows` below is the whole store
    bool readOnly = false;   // opened read-only: every save is refused
    std::string readOnlyWhy; // what the player is told then
    std::filesystem::path file;
    Stmt get, set, del, delAll, delObscured;
    crypto::Bytes encKey, nameKey;
    // The game reads some values every frame or every sound (the sound switch, say), and a
    // query costs microseconds: rows read are kept until this store writes or deletes them.
    // Only this process writes the file while it is open (the folder is locked).
    // A headless run empties the store for every level, and a level reads its keys anew: the
    // entries and their keys come from the engine's block pools, so the next level's reads
    // reuse the last one's room instead of asking the heap.
    // An in-memory store has no database: its rows are every value it holds, and a key that
    // is not among them is absent.
    using RowKey = std::basic_string<char, std::char_traits<char>, detail::PoolAllocator<char>>;
    std::unordered_map<RowKey, Row, KeyHash, std::equal_to<>,
                       detail::PoolAllocator<std::pair<const RowKey, Row>>>
        rows;
    // Saves that did not reach the file: a value, or none for a delete, written with the next
    // set that gets through. Reads see them first.
    std::map<std::string, std::optional<Row>, std::less<>> pending;
    Wipe wipe = Wipe::None; // a DeleteAll waiting to be written, before the pending values
    int batch = 0;          // open Prefs::BeginBatch calls: changes wait for the last EndBatch
    // Keys whose damage was reported (each once).
    std::set<std::string, std::less<>> damaged;
    // Saving's troubles since the open.
    int failures = 0, failuresAtTell = 0;
    std::string lastError, toldKind;
    std::chrono::steady_clock::time_point lastRoomTry{};

    ~Store() {
        for (Stmt* st : {&get, &set, &del, &delAll, &delObscured}) {
            sqlite3_finalize(st->s);
            st->s = nullptr;
        }
        if (db) sqlite3_close_v2(db);
    }
};

// A folder locked by this process: the folder's own descriptor carries the lock.
struct FolderLock {
    std::filesystem::path dir;
    int fd = -1;
    pid_t pid = 0;
    bool forLife = false; // HoldFolder: kept when the store closes
};

struct State {
    std::unique_ptr<Store> store;
    PrefsOpenReport report;
    std::vector<FolderLock> locks;
    std::function<void(const std::string&)> onProblem;
    bool exitHooked = false, exiting = false;
};

State& state() {
    static State s;
    return s;
}

std::string DbError(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

bool Exec(sqlite3* db, const char* sql, std::string& err) {
    char* msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
        err = msg ? msg : DbError(db);
        sqlite3_free(msg);
        return false;
    }
    return true;
}

// Runs a pragma that answers one text row.
std::optional<std::string> PragmaText(sqlite3* db, const char* sql, std::string& err) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
        err = DbError(db);
        return std::nullopt;
    }
    std::optional<std::string> out;
    int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(s, 0);
        out = t ? reinterpret_cast<const char*>(t) : "";
    } else if (rc != SQLITE_DONE) {
        err = DbError(db);
    }
    sqlite3_finalize(s);
    return out;
}

bool Prepare(Store& st, std::string& err) {
    struct {
        Stmt* stmt;
        const char* sql;
    } list[] = {
        {&st.get, "SELECT kind, value, crc FROM prefs WHERE key = ?1"},
        {&st.set, "INSERT INTO prefs(key, kind, value, crc) VALUES(?1, ?2, ?3, ?4) "
                  "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value, "
                  "crc = excluded.crc"},
        {&st.del, "DELETE FROM prefs WHERE key = ?1"},
        {&st.delAll, "DELETE FROM prefs"},
        {&st.delObscured, "DELETE FROM prefs WHERE kind = 3"},
    };
    for (auto& e : list) {
        if (sqlite3_prepare_v3(st.db, e.sql, -1, SQLITE_PREPARE_PERSISTENT, &e.stmt->s, nullptr) !=
            SQLITE_OK) {
            err = DbError(st.db);
            return false;
        }
    }
    return true;
}

// Whether the prefs table has the checksum column (a store written before it has not).
bool HasCrcColumn(sqlite3* db) {
    sqlite3_stmt* s = nullptr;
    bool found = false;
    if (sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &s, nullptr) == SQLITE_OK)
        while (sqlite3_step(s) == SQLITE_ROW) {
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
            if (name && std::string_view(name) == "crc") found = true;
        }
    sqlite3_finalize(s);
    return found;
}

// An older build of the game writes kind and value without the checksum: the trigger clears a
// checksum that no longer belongs to its row, and the next open gives the row a new one.
constexpr const char* kStaleCrcTrigger =
    "CREATE TRIGGER IF NOT EXISTS prefs_crc_stale AFTER UPDATE OF kind, value ON prefs "
    "WHEN NEW.crc IS OLD.crc AND (NEW.kind IS NOT OLD.kind OR NEW.value IS NOT OLD.value) "
    "BEGIN UPDATE prefs SET crc = NULL WHERE key = NEW.key; END";

// Whether rows need checksums: a store from before them, or rows an older build wrote.
bool NeedsChecksums(sqlite3* db) {
    if (!HasCrcColumn(db)) return true;
    sqlite3_stmt* s = nullptr;
    bool need = true;
    if (sqlite3_prepare_v2(db,
                           "SELECT (SELECT count(*) FROM sqlite_schema WHERE type = 'trigger' AND "
                           "name = 'prefs_crc_stale') = 0 OR EXISTS(SELECT 1 FROM prefs WHERE crc "
                           "IS NULL)",
                           -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
        need = sqlite3_column_int(s, 0) != 0;
    sqlite3_finalize(s);
    return need;
}

// Gives every row without one its checksum, in one transaction.
bool AddChecksums(sqlite3* db, std::string& err) {
    if (!Exec(db, "BEGIN IMMEDIATE", err)) return false;
    bool ok = HasCrcColumn(db) || Exec(db, "ALTER TABLE prefs ADD COLUMN crc INTEGER", err);
    if (ok) ok = Exec(db, kStaleCrcTrigger, err);
    if (ok) {
        const std::vector<StoredRow> all = ReadAllRows(db, true, &ok);
        if (!ok) err = DbError(db);
        sqlite3_stmt* up = nullptr;
        if (ok && sqlite3_prepare_v2(db, "UPDATE prefs SET crc = ?2 WHERE key = ?1", -1, &up,
                                     nullptr) != SQLITE_OK) {
            ok = false;
            err = DbError(db);
        }
        for (std::size_t i = 0; ok && i < all.size(); ++i) {
            const StoredRow& r = all[i];
            if (r.crc) continue;
            sqlite3_bind_text(up, 1, r.key.data(), static_cast<int>(r.key.size()), SQLITE_STATIC);
            sqlite3_bind_int64(up, 2, RowCrc(r.key, r.row));
            if (sqlite3_step(up) != SQLITE_DONE) {
                ok = false;
                err = DbError(db);
            }
            sqlite3_reset(up);
        }
        sqlite3_finalize(up);
    }
    if (ok) ok = Exec(db, "COMMIT", err);
    if (!ok) {
        std::string ignored;
        Exec(db, "ROLLBACK", ignored);
    }
    return ok;
}

void DeriveKeys(Store& st, std::string_view secret) {
    auto enc = crypto::HmacSha256(crypto::AsBytes(secret), crypto::AsBytes("prefs-obscured-value"));
    auto name = crypto::HmacSha256(crypto::AsBytes(secret), crypto::AsBytes("prefs-obscured-name"));
    st.encKey.assign(enc.begin(), enc.end());
    st.nameKey.assign(name.begin(), name.end());
}

// --- the obscured key -----------------------------------------------------------------------

std::string Stamp();

enum class KeyWrite { Written, AlreadyThere, Failed };

// Writes the key to a temporary file made 0600 from the start, syncs it and links it into
// place, so a kill at any moment leaves either no key file or a whole one. The link never
// replaces a key file: when another copy of the game made one first (two started at once on a
// new folder) that one stays, and AlreadyThere tells the caller to read it, so both copies
// use one key.
KeyWrite WriteKeyFile(const std::filesystem::path& file, const std::string& secret,
                      std::string& err) {
    std::filesystem::path tmp = file;
    tmp += ".tmp-XXXXXX";
    std::string name = tmp.string();
    const int fd = ::mkstemp(name.data()); // mkstemp creates with mode 0600
    if (fd < 0) {
        err = "cannot create " + name + ": " + std::strerror(errno);
        return KeyWrite::Failed;
    }
    auto fail = [&](const char* what) {
        err = std::string(what) + " " + name + ": " + std::strerror(errno);
        ::close(fd);
        ::unlink(name.c_str());
        return KeyWrite::Failed;
    };
    if (::fchmod(fd, 0600) != 0) return fail("cannot restrict");
    const std::string text = secret + '\n';
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail("cannot write");
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) return fail("cannot flush");
    if (::close(fd) != 0) {
        err = "cannot close " + name + ": " + std::strerror(errno);
        ::unlink(name.c_str());
        return KeyWrite::Failed;
    }
    if (::link(name.c_str(), file.c_str()) != 0) {
        const int why = errno;
        ::unlink(name.c_str());
        if (why == EEXIST) return KeyWrite::AlreadyThere;
        err = "cannot link " + name + " to " + file.string() + ": " + std::strerror(why);
        return KeyWrite::Failed;
    }
    ::unlink(name.c_str());
    // The rename itself lives in the folder.
    if (const int dfd = ::open(file.parent_path().empty() ? "." : file.parent_path().c_str(),
                               O_RDONLY | O_DIRECTORY);
        dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return KeyWrite::Written;
}

// Reads the key file; nullopt when it cannot be read or holds no key. Plain POSIX reads: a
// stream throws on some of what can stand in the key file's place (a folder).
std::optional<std::string> ReadKeyFile(const std::filesystem::path& file, std::string& why) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = "cannot be read (" + std::string(std::strerror(errno)) + ")";
        return std::nullopt;
    }
    std::string text;
    char buf[256];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = "cannot be read (" + std::string(std::strerror(errno)) + ")";
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        text.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    if (text.empty()) {
        why = "is empty";
        return std::nullopt;
    }
    return text;
}

struct KeyOutcome {
    bool made = false; // a new install key was written
    std::filesystem::path keptAside;
};

// The obscured store's key: the setting, else the install's key file, made on first use. A key
// file that is empty or unreadable is renamed aside (never deleted) and a new key made.
bool LoadObscuredKey(Store& st, const std::filesystem::path* dir, std::string& err,
                     KeyOutcome* outcome = nullptr) {
    if (auto s = Settings::Find("obscured_key"); s && !s->empty()) {
        DeriveKeys(st, *s);
        return true;
    }
    if (!dir) {
        DeriveKeys(st, crypto::Base64Encode(crypto::RandomBytes(32)));
        return true;
    }
    const std::filesystem::path file = *dir / "obscured.key";
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        std::string why;
        if (auto key = ReadKeyFile(file, why)) {
            DeriveKeys(st, *key);
            return true;
        }
        std::filesystem::path aside;
        for (int n = 0;; ++n) {
            aside = file;
            aside += ".broken-" + Stamp() + (n ? "-" + std::to_string(n) : "");
            if (!std::filesystem::exists(aside, ec)) break;
        }
        std::filesystem::rename(file, aside, ec);
        if (ec) {
            err = "the key file " + file.string() + " " + why +
                  " and cannot be moved aside: " + ec.message();
            return false;
        }
        Debug::LogError("Prefs: the key file " + file.string() + " " + why + "; it is kept as " +
                        aside.string() + " and a new key is made. Obscured values saved under " +
                        "the old key cannot be read.");
        if (outcome) outcome->keptAside = aside;
    }
    const std::string secret = crypto::Base64Encode(crypto::RandomBytes(32));
    switch (WriteKeyFile(file, secret, err)) {
    case KeyWrite::Failed:
        return false;
    case KeyWrite::AlreadyThere: {
        std::string why;
        auto key = ReadKeyFile(file, why);
        if (!key) {
            err = "the key file " + file.string() + " made by another copy of the game " + why;
            return false;
        }
        DeriveKeys(st, *key);
        return true;
    }
    case KeyWrite::Written:
        break;
    }
    if (outcome) outcome->made = true;
    DeriveKeys(st, secret);
    return true;
}

// How many obscured rows exist, and how many of them do not open with the store's key (a key
// file made anew, or replaced, after they were saved).
std::pair<int, int> CheckObscuredRows(Store& st) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(st.db, "SELECT key, value FROM prefs WHERE kind = 3", -1, &s, nullptr) !=
        SQLITE_OK)
        return {0, 0};
    int total = 0, unreadable = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        ++total;
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        std::optional<crypto::Bytes> raw;
        if (k && v && !st.encKey.empty())
            raw = crypto::Base64Decode(
                std::string_view(v, static_cast<std::size_t>(sqlite3_column_bytes(s, 1))));
        const std::string_view name =
            k ? std::string_view(k, static_cast<std::size_t>(sqlite3_column_bytes(s, 0))) : "";
        if (!raw || !crypto::AeadOpen(st.encKey, *raw, crypto::AsBytes(name))) ++unreadable;
    }
    sqlite3_finalize(s);
    return {total, unreadable};
}

// --- opening a database -------------------------------------------------------------------

enum class OpenResult { Ok, Unreadable, Failed };

// Opens and checks a database file. Unreadable means the file itself is bad (not a
// database, corrupt, wrong table); Failed means something else stopped us (no permission,
// a full disk, locked by another program) and the file must be left alone.
OpenResult OpenFile(const std::filesystem::path& file, std::unique_ptr<Store>& out,
                    std::string& err) {
    auto st = std::make_unique<Store>();
    st->file = file;
    int rc =
        sqlite3_open_v2(file.c_str(), &st->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        err = DbError(st->db);
        return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT ? OpenResult::Unreadable
                                                           : OpenResult::Failed;
    }
    if (sqlite3_db_readonly(st->db, "main") == 1) {
        err = "attempt to write a readonly database";
        return OpenResult::Failed;
    }
    // Until the file is known to be good, closing must not delete its write-ahead log: an
    // unreadable database is kept aside whole.
    int persistWal = 1;
    sqlite3_file_control(st->db, "main", SQLITE_FCNTL_PERSIST_WAL, &persistWal);
    sqlite3_extended_result_codes(st->db, 0);
    sqlite3_busy_timeout(st->db, kOpenBusyMs);
    auto classify = [&]() {
        int code = sqlite3_errcode(st->db);
        return code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_FORMAT ||
                       code == SQLITE_ERROR
                   ? OpenResult::Unreadable
                   : OpenResult::Failed;
    };
    auto mode = PragmaText(st->db, "PRAGMA journal_mode=WAL", err);
    if (!mode) return classify();
    if (*mode != "wal") {
        err = "cannot switch the journal to WAL (" + *mode + ")";
        return OpenResult::Failed;
    }
    if (!Exec(st->db, "PRAGMA synchronous=NORMAL", err)) return classify();
    auto check = PragmaText(st->db, "PRAGMA integrity_check", err);
    if (!check) return classify();
    if (*check != "ok") {
        err = "integrity check: " + *check;
        return OpenResult::Unreadable;
    }
    if (!Exec(st->db, kSchema, err)) return classify();
    if (NeedsChecksums(st->db) && !AddChecksums(st->db, err)) return classify();
    if (!Prepare(*st, err)) return OpenResult::Unreadable; // a prefs table of another shape
    persistWal = 0;
    sqlite3_file_control(st->db, "main", SQLITE_FCNTL_PERSIST_WAL, &persistWal);
    sqlite3_busy_timeout(st->db, kSetBudgetMs);
    out = std::move(st);
    return OpenResult::Ok;
}

// A URI for SQLite naming the file (characters that mean something in a URI escaped).
std::string FileUri(const std::filesystem::path& file, std::string_view query) {
    std::string uri = "file:";
    static const char* hex = "0123456789ABCDEF";
    for (unsigned char c : file.string()) {
        if (std::isalnum(c) || std::strchr("/._-~", c)) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    uri += '?';
    uri += query;
    return uri;
}

// A store that cannot be written (a read-only or full folder) opened read-only, so the game
// plays on what it holds. SQLite reads a WAL store read-only when it may read or make the
// log's index; where it may not, the file is read as it stands.
bool OpenReadOnly(const std::filesystem::path& file, std::unique_ptr<Store>& out,
                  std::string& err) {
    for (const char* query : {"mode=ro", "immutable=1"}) {
        auto st = std::make_unique<Store>();
        st->file = file;
        if (sqlite3_open_v2(FileUri(file, query).c_str(), &st->db,
                            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
            err = DbError(st->db);
            continue;
        }
        sqlite3_extended_result_codes(st->db, 0);
        sqlite3_busy_timeout(st->db, kSetBudgetMs);
        bool complete = false;
        const bool withCrc = HasCrcColumn(st->db);
        ReadAllRows(st->db, withCrc, &complete);
        if (!complete || !Prepare(*st, err)) {
            err = DbError(st->db);
            continue;
        }
        st->readOnly = true;
        out = std::move(st);
        return true;
    }
    return false;
}

// A store that lives only in memory: its rows alone, no database behind them (a database in
// memory cost a query for every first read and a statement for every set, a few percent of a
// short headless level, which saves its result at the end).
std::unique_ptr<Store> OpenMemory() {
    auto st = std::make_unique<Store>();
    std::string err;
    LoadObscuredKey(*st, nullptr, err);
    st->inMemory = true;
    return st;
}

Store& store() {
    State& s = state();
    if (!s.store) s.store = OpenMemory();
    return *s.store;
}

// --- the folder lock ----------------------------------------------------------------------

enum class LockResult { Ok, Busy, Failed };

std::filesystem::path Canonical(const std::filesystem::path& dir) {
    std::error_code ec;
    auto c = std::filesystem::weakly_canonical(dir, ec);
    return ec ? dir.lexically_normal() : c;
}

// Locks the folder for this process (an exclusive flock on the folder itself, so a read-only
// folder can be locked too). A process made by fork inherits the parent's entries but not
// its right to the store: those are let go here and taken anew.
LockResult LockFolder(const std::filesystem::path& dir, bool forLife) {
    State& s = state();
    const std::filesystem::path key = Canonical(dir);
    for (auto it = s.locks.begin(); it != s.locks.end();) {
        if (it->pid != ::getpid()) {
            ::close(it->fd); // the parent's lock stays the parent's
            it = s.locks.erase(it);
            continue;
        }
        if (it->dir == key) {
            it->forLife = it->forLife || forLife;
            return LockResult::Ok;
        }
        ++it;
    }
    const int fd = ::open(key.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return LockResult::Failed;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int why = errno;
        ::close(fd);
        return why == EWOULDBLOCK ? LockResult::Busy : LockResult::Failed;
    }
    s.locks.push_back({key, fd, ::getpid(), forLife});
    return LockResult::Ok;
}

void UnlockFolder(const std::filesystem::path& dir) {
    State& s = state();
    const std::filesystem::path key = Canonical(dir);
    for (auto it = s.locks.begin(); it != s.locks.end(); ++it) {
        if (it->dir != key || it->pid != ::getpid() || it->forLife) continue;
        ::close(it->fd); // closing lets go of the lock
        s.locks.erase(it);
        return;
    }
}

// Makes the folder (0700) where it is missing; an existing folder keeps its mode.
void MakeFolder(const std::filesystem::path& dir) {
    std::error_code ec;
    if (std::filesystem::exists(dir, ec)) return;
    std::filesystem::create_directories(dir, ec);
    if (!ec) ::chmod(dir.c_str(), 0700);
}

std::string Stamp() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

std::filesystem::path Companion(const std::filesystem::path& file, const char* suffix) {
    std::filesystem::path p = file;
    p += suffix;
    return p;
}

// A name beside the file that is not taken: "<name>.broken-<date>-<time>[-n]".
std::filesystem::path AsideName(const std::filesystem::path& file) {
    std::error_code ec;
    for (int n = 0;; ++n) {
        std::filesystem::path aside = file;
        aside += ".broken-" + Stamp() + (n ? "-" + std::to_string(n) : "");
        if (!std::filesystem::exists(aside, ec) &&
            !std::filesystem::exists(Companion(aside, "-wal"), ec))
            return aside;
    }
}

// Renames the database and its WAL companions aside (companions first: a WAL left behind
// would be replayed into the fresh database). Returns the new main file name.
std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& file,
                                               std::string& err) {
    const std::filesystem::path aside = AsideName(file);
    std::error_code ec;
    for (const char* companion : {"-wal", "-shm", ""}) {
        const std::filesystem::path from = Companion(file, companion),
                                    to = Companion(aside, companion);
        if (*companion && !std::filesystem::exists(from, ec)) continue;
        std::filesystem::rename(from, to, ec);
        if (ec) {
            err = "cannot rename " + from.string() + ": " + ec.message();
            return std::nullopt;
        }
    }
    return aside;
}

// Files the store keeps in its folder are private to the player: 0600 (SQLite gives the log
// and its index the mode of the store file).
void MakePrivate(const std::filesystem::path& file) {
    for (const char* companion : {"", "-wal", "-shm", ".backup"}) {
        const std::filesystem::path p = Companion(file, companion);
        struct stat sb {};
        if (::lstat(p.c_str(), &sb) == 0 && S_ISREG(sb.st_mode) && (sb.st_mode & 0777) != 0600)
            ::chmod(p.c_str(), 0600);
    }
    const std::filesystem::path key = file.parent_path() / "obscured.key";
    struct stat sb {};
    if (::lstat(key.c_str(), &sb) == 0 && S_ISREG(sb.st_mode) && (sb.st_mode & 0777) != 0600)
        ::chmod(key.c_str(), 0600);
}

// Creates an empty file with mode 0600 (SQLite then writes the store into it); false when it
// was already there or cannot be made.
bool CreatePrivate(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// What a process killed while making the key left: temporary key files. The folder is locked,
// so none of them is being written by anyone now.
int RemoveStaleKeyFiles(const std::filesystem::path& dir) {
    int removed = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("obscured.key.tmp-", 0) == 0 && std::filesystem::remove(it->path(), ec))
            ++removed;
    }
    // The lock file an older build took turns on while opening; the folder itself is locked now.
    std::filesystem::remove(dir / "prefs.db.lock", ec);
    return removed;
}

// --- the write-ahead log's frames -----------------------------------------------------------

std::uint32_t Big32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           std::uint32_t(p[3]);
}

// The log's running checksum over `n` bytes (a multiple of 8), in the log's word order.
void WalChecksum(bool bigEndian, const unsigned char* p, std::size_t n, std::uint32_t& s0,
                 std::uint32_t& s1) {
    for (std::size_t i = 0; i + 8 <= n; i += 8) {
        std::uint32_t a, b;
        if (bigEndian) {
            a = Big32(p + i);
            b = Big32(p + i + 4);
        } else {
            std::memcpy(&a, p + i, 4);
            std::memcpy(&b, p + i + 4, 4);
        }
        s0 += a + s1;
        s1 += b + s0;
    }
}

// Why the store's write-ahead log is damaged, or nothing when it is whole. A frame of the
// log in use (its salts) that fails its checksum was written whole once (a kill never tears
// a finished write), so its page changed since; SQLite would silently drop it and every
// commit after it. Frames of an earlier use of the log (other salts) end it normally.
std::optional<std::string> WalDamage(const std::filesystem::path& wal) {
    std::ifstream in(wal, std::ios::binary);
    if (!in) return std::nullopt;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) return std::nullopt;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() < 32) return "the log's header is cut short";
    const std::uint32_t magic = Big32(p);
    if (magic != 0x377f0682 && magic != 0x377f0683) return "the log's header is not one";
    const bool big = magic & 1;
    const std::uint32_t pageSize = Big32(p + 8);
    std::uint32_t s0 = 0, s1 = 0;
    WalChecksum(big, p, 24, s0, s1);
    if (s0 != Big32(p + 24) || s1 != Big32(p + 28)) return "the log's header fails its checksum";
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)))
        return "the log's page size is wrong";
    const std::size_t frame = 24 + std::size_t(pageSize);
    for (std::size_t at = 32, n = 0; at + frame <= bytes.size(); at += frame, ++n) {
        const unsigned char* f = p + at;
        if (std::memcmp(f + 8, p + 16, 8) != 0) break; // an earlier use of the log
        WalChecksum(big, f, 8, s0, s1);
        WalChecksum(big, f + 24, pageSize, s0, s1);
        if (s0 != Big32(f + 16) || s1 != Big32(f + 20))
            return "frame " + std::to_string(n) + " of the log fails its checksum";
    }
    return std::nullopt;
}

// --- backups and repair ---------------------------------------------------------------------

// The backup's rows that pass their checksums, by key; empty when there is no good backup.
std::map<std::string, StoredRow, std::less<>> ReadBackup(const std::filesystem::path& file) {
    std::map<std::string, StoredRow, std::less<>> out;
    const std::filesystem::path backup = Prefs::BackupPath(file);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(backup, ec)) return out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(FileUri(backup, "mode=ro").c_str(), &db,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        bool complete = false;
        for (StoredRow& r : ReadAllRows(db, HasCrcColumn(db), &complete))
            if (r.Good()) out.emplace(r.key, std::move(r));
    }
    sqlite3_close_v2(db);
    return out;
}

// Rows still readable, and passing their checksums, in a damaged file kept aside.
std::vector<StoredRow> Salvage(const std::filesystem::path& file) {
    std::vector<StoredRow> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(FileUri(file, "immutable=1").c_str(), &db,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        const bool withCrc = HasCrcColumn(db);
        for (StoredRow& r : ReadAllRows(db, withCrc, nullptr))
            if (withCrc && r.crc && r.Good()) out.push_back(std::move(r));
    }
    sqlite3_close_v2(db);
    return out;
}

void BindRow(sqlite3_stmt* s, std::string_view key, const Row& r) {
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(s, 2, r.kind);
    switch (r.type) {
    case SQLITE_INTEGER:
        sqlite3_bind_int64(s, 3, r.integer);
        break;
    case SQLITE_FLOAT:
        sqlite3_bind_double(s, 3, r.real);
        break;
    case SQLITE_TEXT:
        sqlite3_bind_text(s, 3, r.text.data(), static_cast<int>(r.text.size()), SQLITE_STATIC);
        break;
    case SQLITE_BLOB:
        sqlite3_bind_blob(s, 3, r.text.data(), static_cast<int>(r.text.size()), SQLITE_STATIC);
        break;
    default:
        sqlite3_bind_null(s, 3);
    }
    sqlite3_bind_int64(s, 4, RowCrc(key, r));
}

void Finish(sqlite3_stmt* s) {
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
}

int PutRow(Store& st, std::string_view key, const Row& r) {
    BindRow(st.set.s, key, r);
    const int rc = sqlite3_step(st.set.s);
    Finish(st.set.s);
    return rc;
}

int DeleteRow(Store& st, std::string_view key) {
    sqlite3_bind_text(st.del.s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(st.del.s);
    Finish(st.del.s);
    return rc;
}

struct Repair {
    int failed = 0, restored = 0, dropped = 0;
};

// Replaces rows whose checksum fails by the backup's copies, or drops them without one. With
// `fillMissing` (the store lost rows: it was rebuilt, its log was damaged, it was empty), keys
// the backup holds that the store lacks come back too. One transaction.
Repair RepairRows(Store& st, bool fillMissing, std::vector<StoredRow> extra = {}) {
    Repair out;
    if (st.readOnly) return out;
    std::vector<StoredRow> bad;
    std::set<std::string, std::less<>> present;
    bool complete = false;
    for (StoredRow& r : ReadAllRows(st.db, true, &complete)) {
        if (!r.Good())
            bad.push_back(std::move(r));
        else
            present.insert(r.key);
    }
    if (bad.empty() && !fillMissing && extra.empty()) return out;
    const auto backup = ReadBackup(st.file);
    std::string err;
    if (!Exec(st.db, "BEGIN IMMEDIATE", err)) return out;
    for (const StoredRow& r : extra)
        if (!present.count(r.key) && PutRow(st, r.key, r.row) == SQLITE_DONE) present.insert(r.key);
    for (const StoredRow& r : bad) {
        ++out.failed;
        st.damaged.insert(r.key);
        if (auto it = backup.find(r.key);
            it != backup.end() && PutRow(st, r.key, it->second.row) == SQLITE_DONE) {
            ++out.restored;
            present.insert(r.key);
        } else {
            DeleteRow(st, r.key);
            ++out.dropped;
        }
    }
    if (fillMissing)
        for (const auto& [key, r] : backup)
            if (!present.count(key) && PutRow(st, key, r.row) == SQLITE_DONE) ++out.restored;
    if (!Exec(st.db, "COMMIT", err)) {
        Exec(st.db, "ROLLBACK", err);
        return Repair{out.failed, 0, 0};
    }
    return out;
}

// A row read in play whose checksum fails: reported once, replaced by the backup's copy or
// dropped. Returns the row the store holds now.
Row RepairOne(Store& st, std::string_view key) {
    const bool first = st.damaged.insert(std::string(key)).second;
    const auto backup = ReadBackup(st.file);
    Row now;
    const auto it = backup.find(key);
    if (!st.readOnly) {
        if (it != backup.end())
            PutRow(st, key, it->second.row);
        else
            DeleteRow(st, key);
    }
    if (it != backup.end()) now = it->second.row;
    State& s = state();
    ++s.report.checksumFailures;
    ++(it != backup.end() ? s.report.restored : s.report.dropped);
    if (first)
        Debug::LogError("Prefs: saved value \"" + std::string(key) + "\" in " + st.file.string() +
                        " failed its checksum; " +
                        (it != backup.end()
                             ? "it is restored from the backup"
                             : "the backup has no copy, so it reads as its default"));
    return now;
}

void FsyncPath(const std::filesystem::path& p, int flags) {
    const int fd = ::open(p.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool Flush(Store& st);

// Copies the store to its backup: into a temporary file by SQLite's online backup, checked
// (integrity and every row's checksum), synced and renamed over the last backup. The log is
// folded into the store first, so the store file is never older than its backup.
void WriteBackup(Store& st) {
    if (st.inMemory || st.readOnly || !st.db) return;
    Flush(st);
    sqlite3_wal_checkpoint_v2(st.db, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    const std::filesystem::path backup = Prefs::BackupPath(st.file);
    const std::filesystem::path tmp = Companion(backup, ".tmp");
    std::error_code ec;
    std::filesystem::remove(tmp, ec);
    std::filesystem::remove(Companion(tmp, "-journal"), ec);
    if (!CreatePrivate(tmp)) return;
    sqlite3* dst = nullptr;
    bool ok = sqlite3_open_v2(tmp.c_str(), &dst, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_backup* b = sqlite3_backup_init(dst, "main", st.db, "main");
        ok = b && sqlite3_backup_step(b, -1) == SQLITE_DONE;
        ok = sqlite3_backup_finish(b) == SQLITE_OK && ok;
    }
    std::string err;
    // The copy carries the store's WAL mark; a backup is one plain file.
    if (ok) ok = PragmaText(dst, "PRAGMA journal_mode=DELETE", err).value_or("") == "delete";
    if (ok) ok = PragmaText(dst, "PRAGMA integrity_check", err).value_or("") == "ok";
    if (ok) {
        bool complete = false;
        for (const StoredRow& r : ReadAllRows(dst, true, &complete))
            ok = ok && r.Good();
        ok = ok && complete;
    }
    sqlite3_close_v2(dst);
    if (ok) {
        FsyncPath(tmp, O_RDONLY);
        std::filesystem::rename(tmp, backup, ec);
        ok = !ec;
        if (ok) FsyncPath(backup.parent_path(), O_RDONLY | O_DIRECTORY);
    }
    if (!ok) std::filesystem::remove(tmp, ec); // the last good backup stays
}

// --- saving -------------------------------------------------------------------------------

// What the player is told, by the failure's code.
std::string ProblemOf(const Store& st, int rc) {
    if (st.readOnly) return st.readOnlyWhy;
    if (rc == SQLITE_READONLY) return "the data folder is read-only";
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
        return "the saved data is locked by another program";
    struct statvfs vs {};
    if (rc == SQLITE_FULL ||
        (::statvfs(st.file.parent_path().c_str(), &vs) == 0 && vs.f_bavail == 0))
        return "the disk is full";
    return "the disk cannot be written";
}

void Tell(const std::string& sentence) {
    State& s = state();
    if (s.exiting) return;
    if (s.onProblem)
        s.onProblem(sentence);
    else
        std::fprintf(stderr, "fizzlepop: %s\n", sentence.c_str());
}

void Failed(Store& st, int rc, std::string_view key, const std::string& error) {
    ++st.failures;
    const std::string why = st.readOnly ? std::string("the store is open read-only") : error;
    st.lastError = why;
    const std::string kind = ProblemOf(st, rc);
    if (kind == st.toldKind) return; // counted, not logged again
    st.toldKind = kind;
    st.failuresAtTell = st.failures;
    Debug::LogError("Prefs: could not save \"" + std::string(key) + "\": " + why + " (" + kind +
                    "); the value is kept in memory and saved with the next set that gets "
                    "through; further failures are counted");
    Tell("Your progress cannot be saved: " + kind +
         ". The game goes on and saves again as soon as it can.");
}

void Succeeded(Store& st) {
    if (st.toldKind.empty()) return;
    Debug::LogError("Prefs: saving works again after " +
                    std::to_string(st.failures - st.failuresAtTell + 1) + " failed saves (" +
                    st.toldKind + ")");
    st.toldKind.clear();
}

int ApplyOne(Store& st, std::string_view key, const std::optional<Row>& row) {
    return row ? PutRow(st, key, *row) : DeleteRow(st, key);
}

int ApplyWipe(Store& st, Wipe w) {
    sqlite3_stmt* s = w == Wipe::All ? st.delAll.s : st.delObscured.s;
    const int rc = sqlite3_step(s);
    Finish(s);
    return rc;
}

// A full disk: the log is folded into the store and cut back to nothing, which frees its
// pages for the next try (the log otherwise only grows until its thousandth page).
bool MakeRoom(Store& st, int code) {
    if (code != SQLITE_FULL && code != SQLITE_IOERR) return false;
    // Tried at most once a second: on a disk that stays full, a set costs no more than a try.
    const auto now = std::chrono::steady_clock::now();
    if (now - st.lastRoomTry < std::chrono::seconds(1)) return false;
    st.lastRoomTry = now;
    return sqlite3_wal_checkpoint_v2(st.db, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) ==
           SQLITE_OK;
}

int FlushOnce(Store& st, std::string_view& failedKey) {
    int rc = sqlite3_exec(st.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && st.wipe != Wipe::None) {
        rc = ApplyWipe(st, st.wipe);
        rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
    for (auto it = st.pending.begin(); rc == SQLITE_OK && it != st.pending.end(); ++it) {
        rc = ApplyOne(st, it->first, it->second);
        if (rc == SQLITE_DONE)
            rc = SQLITE_OK;
        else
            failedKey = it->first;
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(st.db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return rc;
    const int code = sqlite3_errcode(st.db);
    st.lastError = DbError(st.db);
    if (!sqlite3_get_autocommit(st.db)) sqlite3_exec(st.db, "ROLLBACK", nullptr, nullptr, nullptr);
    return code;
}

// Writes the pending values in one transaction; true when nothing is left pending.
bool Flush(Store& st) {
    if (st.pending.empty() && st.wipe == Wipe::None) return true;
    if (st.inMemory) {
        if (st.wipe == Wipe::All) st.rows.clear();
        if (st.wipe == Wipe::Obscured)
            std::erase_if(st.rows, [](const auto& r) { return r.second.kind == kObscured; });
        for (auto& [key, row] : st.pending)
            if (row)
                st.rows.insert_or_assign(Store::RowKey(key), std::move(*row));
            else if (auto it = st.rows.find(std::string_view(key)); it != st.rows.end())
                st.rows.erase(it);
        st.pending.clear();
        st.wipe = Wipe::None;
        return true;
    }
    if (st.readOnly) return false;
    std::string_view failedKey = "*";
    int code = FlushOnce(st, failedKey);
    if (code != SQLITE_OK && MakeRoom(st, code)) code = FlushOnce(st, failedKey);
    if (code != SQLITE_OK) {
        Failed(st, code, failedKey, st.lastError);
        return false;
    }
    st.pending.clear();
    st.wipe = Wipe::None;
    Succeeded(st);
    return true;
}

// One set or delete: written at once, else kept pending (a locked file is tried again within
// the frame's budget first).
void Change(std::string_view key, std::optional<Row> row) {
    Store& st = store();
    if (auto it = st.rows.find(key); it != st.rows.end()) st.rows.erase(it);
    if (row) row->present = true;
    if (st.batch > 0) {
        st.pending.insert_or_assign(std::string(key), std::move(row));
        return;
    }
    if (st.inMemory) {
        if (row) st.rows.emplace(Store::RowKey(key), std::move(*row));
        return;
    }
    if (st.pending.empty() && st.wipe == Wipe::None && !st.readOnly) {
        int rc = ApplyOne(st, key, row);
        if (rc == SQLITE_DONE) return Succeeded(st);
        const int code = sqlite3_errcode(st.db);
        // A locked file was waited on for the frame's budget already: one more try. A full
        // disk gets its log's room back first.
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED || MakeRoom(st, code)) {
            rc = ApplyOne(st, key, row);
            if (rc == SQLITE_DONE) return Succeeded(st);
        }
        st.pending.insert_or_assign(std::string(key), std::move(row));
        Failed(st, sqlite3_errcode(st.db), key, DbError(st.db));
        return;
    }
    st.pending.insert_or_assign(std::string(key), std::move(row));
    if (st.readOnly) return Failed(st, SQLITE_READONLY, key, "");
    Flush(st);
}

void WipeAll(Wipe w) {
    Store& st = store();
    if (!st.inMemory) st.rows.clear(); // a memory store's rows go when the wipe is applied
    if (w == Wipe::All) {
        st.pending.clear();
    } else {
        for (auto it = st.pending.begin(); it != st.pending.end();)
            it = it->first.rfind("~o/", 0) == 0 ? st.pending.erase(it) : std::next(it);
    }
    if (st.wipe != Wipe::All) st.wipe = w;
    if (st.batch > 0) return;
    if (st.readOnly) return Failed(st, SQLITE_READONLY, "*", "");
    Flush(st);
}

// The key's row: pending, from the store's memory, or read now (nothing on a read error).
const Row* FindRow(std::string_view key) {
    static const Row kAbsent{};
    Store& st = store();
    if (auto it = st.pending.find(key); it != st.pending.end())
        return it->second ? &*it->second : &kAbsent;
    if (st.wipe == Wipe::All || (st.wipe == Wipe::Obscured && key.rfind("~o/", 0) == 0))
        return &kAbsent;
    if (auto it = st.rows.find(key); it != st.rows.end()) return &it->second;
    if (st.inMemory) return &kAbsent;
    sqlite3_stmt* s = st.get.s;
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    Row row;
    std::optional<std::uint32_t> crc;
    int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        sqlite3_stmt* q = s;
        // kind, value, crc
        ColumnsToRow(q, 0, row, crc);
    } else if (rc != SQLITE_DONE) {
        Debug::LogError("Prefs: could not read \"" + std::string(key) + "\": " + DbError(st.db));
    }
    Finish(s);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return nullptr;
    if (rc == SQLITE_ROW && crc && *crc != RowCrc(key, row)) row = RepairOne(st, key);
    return &st.rows.emplace(Store::RowKey(key), std::move(row)).first->second;
}

// Calls read(row) when the key holds a value of the kind; returns whether it did.
bool Read(std::string_view key, int kind, const auto& read) {
    const Row* row = FindRow(key);
    return row && row->present && row->kind == kind && read(*row);
}

// The store in use is let go: pending values tried once more, the backup written, the
// folder's lock released (unless it is held for the process's life).
void CloseCurrent() {
    State& s = state();
    if (!s.store || s.store->inMemory) return;
    Store& st = *s.store;
    WriteBackup(st);
    if (!st.pending.empty() || st.wipe != Wipe::None)
        Debug::LogError("Prefs: " + std::to_string(st.pending.size()) +
                        " values could not be saved to " + st.file.string() + " (" +
                        std::to_string(st.failures) + " failed saves: " + st.lastError + ")");
    const std::filesystem::path dir = st.file.parent_path().empty() ? "." : st.file.parent_path();
    s.store.reset();
    UnlockFolder(dir);
}

void AtExit() {
    State& s = state();
    s.exiting = true;
    CloseCurrent();
}

} // namespace

// --- open and close -----------------------------------------------------------------------

std::filesystem::path Prefs::DefaultPath() {
    return Application::persistentDataPath() / "prefs.db";
}

std::filesystem::path Prefs::BackupPath(const std::filesystem::path& store) {
    return Companion(store, ".backup");
}

std::string Prefs::FolderInUseMessage(const std::filesystem::path& dir) {
    return "another Fizzlepop is using " + dir.string();
}

bool Prefs::HoldFolder(const std::filesystem::path& dir, std::string* error) {
    MakeFolder(dir);
    if (LockFolder(dir, /*forLife=*/true) != LockResult::Busy) return true;
    if (error) *error = FolderInUseMessage(dir);
    return false;
}

PrefsOpenReport Prefs::OpenDefault() {
    return Open(DefaultPath());
}

PrefsOpenReport Prefs::Open(const std::filesystem::path& file) {
    State& s = state();
    CloseCurrent();
    s.store.reset();
    if (!s.exitHooked) {
        s.exitHooked = true;
        std::atexit(AtExit);
    }
    PrefsOpenReport rep;
    rep.path = file;
    rep.inMemory = false;
    std::string err;
    std::error_code ec;
    const std::filesystem::path dir = file.parent_path().empty() ? "." : file.parent_path();
    MakeFolder(dir);

    auto finish = [&](std::unique_ptr<Store> st) {
        s.store = std::move(st);
        s.report = rep;
        return rep;
    };
    auto fallBack = [&](const std::string& why) {
        rep.ok = false;
        rep.inMemory = true;
        rep.error = why;
        Debug::LogError("Prefs: cannot use saved preferences at " + file.string() + ": " + why +
                        ". Nothing will be saved in this run.");
        UnlockFolder(dir);
        return finish(OpenMemory());
    };
    auto addError = [&](const std::string& e) {
        rep.error = rep.error.empty() ? e : rep.error + "; " + e;
    };

    if (LockFolder(dir, false) == LockResult::Busy) {
        rep.ok = false;
        rep.inMemory = true;
        rep.folderInUse = true;
        rep.error = FolderInUseMessage(dir);
        Debug::LogError("Prefs: " + rep.error + "; its saved data is left alone");
        return finish(OpenMemory());
    }
    RemoveStaleKeyFiles(dir);

    const bool existed = std::filesystem::exists(file, ec);
    // SQLite opens a zero-length file as a new, empty database without a word.
    const bool zeroLength = existed && std::filesystem::is_regular_file(file, ec) &&
                            std::filesystem::file_size(file, ec) == 0 && !ec;
    const std::filesystem::path wal = Companion(file, "-wal");
    if (auto damage = WalDamage(wal)) {
        const std::filesystem::path aside = AsideName(wal);
        std::filesystem::copy_file(wal, aside, ec);
        if (!ec) ::chmod(aside.c_str(), 0600);
        rep.logDamaged = true;
        addError("the write-ahead log was damaged (" + *damage + ")");
        Debug::LogError("Prefs: the write-ahead log " + wal.string() + " is damaged (" + *damage +
                        "); it is copied to " + aside.string() +
                        ", commits after the damage are lost and values the backup holds come "
                        "back from it");
    }
    const bool madeFile = !existed && CreatePrivate(file);
    MakePrivate(file);

    std::unique_ptr<Store> st;
    std::vector<StoredRow> salvaged;
    OpenResult r = OpenFile(file, st, err);
    if (r == OpenResult::Unreadable) {
        const std::string why = err;
        st.reset();
        auto aside = KeepAside(file, err);
        if (!aside) return fallBack(why + "; " + err);
        rep.recovered = true;
        rep.keptAside = *aside;
        addError(why);
        salvaged = Salvage(*aside);
        Debug::LogError("Prefs: saved preferences at " + file.string() + " could not be read (" +
                        why + "); the file is kept as " + aside->string() + " and the store is " +
                        "made anew from the backup and the " + std::to_string(salvaged.size()) +
                        " values of the old file that pass their checksums.");
        CreatePrivate(file);
        r = OpenFile(file, st, err);
    }
    if (r != OpenResult::Ok) {
        st.reset();
        std::string why = err;
        struct statvfs vs {};
        if (::statvfs(dir.c_str(), &vs) == 0 && vs.f_bavail == 0 &&
            why.find("full") == std::string::npos)
            why = "the disk is full (" + why + ")";
        if (madeFile || (!existed && std::filesystem::exists(file, ec))) {
            // A first start that could not write: no empty store is left behind.
            for (const char* companion : {"-wal", "-shm", ""})
                std::filesystem::remove(Companion(file, companion), ec);
        }
        const bool hasData = std::filesystem::is_regular_file(file, ec) &&
                             std::filesystem::file_size(file, ec) > 0 && !ec;
        std::string roErr;
        if (!hasData || !OpenReadOnly(file, st, roErr)) return fallBack(why);
        rep.readOnly = true;
        st->readOnlyWhy = why.find("full") != std::string::npos ? "the disk is full"
                                                                : "the data folder is read-only";
        addError(why + "; the store is open read-only");
        Debug::LogError("Prefs: saved preferences at " + file.string() + " cannot be written (" +
                        why + "); they are read as they are and nothing new is saved.");
    }
    if (!rep.readOnly) {
        bool emptyNow = true;
        if (zeroLength && !rep.recovered) {
            sqlite3_stmt* q = nullptr;
            if (sqlite3_prepare_v2(st->db, "SELECT 1 FROM prefs LIMIT 1", -1, &q, nullptr) ==
                SQLITE_OK)
                emptyNow = sqlite3_step(q) != SQLITE_ROW;
            sqlite3_finalize(q);
        }
        const bool lost = zeroLength && !rep.recovered && emptyNow;
        const Repair fix =
            RepairRows(*st, rep.recovered || rep.logDamaged || lost, std::move(salvaged));
        rep.checksumFailures = fix.failed;
        rep.restored = fix.restored;
        rep.dropped = fix.dropped;
        if (lost) {
            rep.lostContents = true;
            addError("the store file was empty (0 bytes)");
            Debug::LogError("Prefs: saved preferences at " + file.string() +
                            " were an empty file (0 bytes): whatever was saved in it since the "
                            "last backup is lost (a first start stopped before its first save "
                            "leaves one too); " +
                            std::to_string(fix.restored) + " values come back from the backup.");
        }
        if (fix.failed > 0) {
            const std::string line =
                std::to_string(fix.failed) +
                " saved values failed their checksums: " + std::to_string(fix.restored) +
                " restored from the backup, " + std::to_string(fix.dropped) +
                " without a copy read as their defaults";
            addError(line);
            Debug::LogError("Prefs: " + file.string() + ": " + line);
        } else if (fix.restored > 0 && (rep.recovered || rep.logDamaged)) {
            Debug::LogError("Prefs: " + std::to_string(fix.restored) +
                            " values the damaged store had lost are restored from the backup");
        }
    }
    KeyOutcome key;
    if (!LoadObscuredKey(*st, &dir, err, &key)) {
        // Plain values still work; obscured values read as their defaults.
        Debug::LogError("Prefs: obscured values are unavailable: " + err);
        addError(err);
    } else {
        rep.keyKeptAside = key.keptAside;
        if (!key.keptAside.empty()) addError("the key file was unreadable and is kept aside");
        const auto [total, unreadable] = CheckObscuredRows(*st);
        rep.obscuredUnreadable = unreadable;
        if (unreadable > 0) {
            const std::string why = key.made
                                        ? "the key file " + (dir / "obscured.key").string() +
                                              " was missing or unreadable and a new key was made"
                                        : "the key in use is not the one they were saved under";
            const std::string line = std::to_string(unreadable) + " of " + std::to_string(total) +
                                     " obscured values cannot be read with this key (" + why + ")";
            addError(line);
            Debug::LogError("Prefs: " + line +
                            "; they are kept untouched and read as their defaults until written "
                            "again.");
        }
    }
    MakePrivate(file);
    return finish(std::move(st));
}

void Prefs::OpenInMemory() {
    State& s = state();
    CloseCurrent();
    s.report = PrefsOpenReport{};
    if (s.store && s.store->inMemory) {
        // Headless runs open a fresh in-memory store for every level. The one already open is
        // emptied and takes a new key, as a new one would, keeping its table's room.
        Store& st = *s.store;
        st.rows.clear();
        st.pending.clear();
        st.wipe = Wipe::None;
        st.damaged.clear();
        st.failures = 0;
        st.toldKind.clear();
        std::string err;
        if (LoadObscuredKey(st, nullptr, err)) return;
    }
    s.store.reset();
    s.store = OpenMemory();
}

void Prefs::Close() {
    OpenInMemory();
}

const PrefsOpenReport& Prefs::LastOpen() {
    return state().report;
}

void Prefs::KeepBackup() {
    State& s = state();
    if (s.store) WriteBackup(*s.store);
}

SaveStatus Prefs::Saving() {
    SaveStatus out;
    const Store& st = store();
    out.failures = st.failures;
    out.pending = static_cast<int>(st.pending.size()) + (st.wipe != Wipe::None);
    out.lastError = st.lastError;
    return out;
}

void Prefs::SetSaveProblemHandler(std::function<void(const std::string&)> handler) {
    state().onProblem = std::move(handler);
}

// --- plain values -----------------------------------------------------------------------

namespace {

Row IntRow(int kind, sqlite3_int64 v) {
    Row r;
    r.kind = kind;
    r.type = SQLITE_INTEGER;
    r.integer = v;
    r.real = static_cast<double>(v);
    return r;
}

Row FloatRow(double v) {
    Row r;
    r.kind = kFloat;
    r.type = SQLITE_FLOAT;
    r.real = v;
    return r;
}

Row TextRow(int kind, std::string_view v) {
    Row r;
    r.kind = kind;
    r.type = SQLITE_TEXT;
    r.text.assign(v);
    return r;
}

} // namespace

int Prefs::GetInt(std::string_view key, int def) {
    int out = def;
    Read(key, kInt, [&](const Row& r) {
        if (r.type != SQLITE_INTEGER) return false;
        const sqlite3_int64 v = r.integer;
        if (v < INT32_MIN || v > INT32_MAX) return false; // not one we wrote
        out = static_cast<int>(v);
        return true;
    });
    return out;
}

void Prefs::SetInt(std::string_view key, int value) {
    Change(key, IntRow(kInt, value));
}

float Prefs::GetFloat(std::string_view key, float def) {
    float out = def;
    Read(key, kFloat, [&](const Row& r) {
        if (r.type != SQLITE_FLOAT && r.type != SQLITE_INTEGER) return false;
        out = static_cast<float>(r.real);
        return true;
    });
    return out;
}

void Prefs::SetFloat(std::string_view key, float value) {
    Change(key, FloatRow(value));
}

std::string Prefs::GetString(std::string_view key, std::string_view def) {
    std::string out;
    bool found = Read(key, kText, [&](const Row& r) {
        if (r.type != SQLITE_TEXT) return false;
        out = r.text;
        return true;
    });
    return found ? out : std::string(def);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    Change(key, TextRow(kText, value));
}

bool Prefs::HasKey(std::string_view key) {
    const Row* row = FindRow(key);
    return row && row->present && row->kind != kObscured;
}

void Prefs::DeleteKey(std::string_view key) {
    Change(key, std::nullopt);
}

void Prefs::DeleteAll() {
    WipeAll(Wipe::All);
}

void Prefs::BeginBatch() {
    ++store().batch;
}

bool Prefs::EndBatch() {
    Store& st = store();
    if (st.batch == 0 || --st.batch > 0) return true;
    if (st.readOnly && (!st.pending.empty() || st.wipe != Wipe::None)) {
        Failed(st, SQLITE_READONLY, "*", "");
        return false;
    }
    return Flush(st);
}

// --- obscured values --------------------------------------------------------------------

namespace {

// Stored name: a keyed hash of the name, so the file does not tell which value is which:
// "~o/" and the hash's first 16 bytes in hex, written in place (the gold is read this way at
// every redraw of a counter).
struct ObscuredKey {
    std::array<char, 3 + 32> text;
    operator std::string_view() const { return {text.data(), text.size()}; } // NOLINT
};
ObscuredKey ObscuredName(std::string_view key) {
    static constexpr char kDigits[] = "0123456789abcdef";
    Store& st = store();
    auto mac = crypto::HmacSha256(st.nameKey, crypto::AsBytes(key));
    ObscuredKey name{{'~', 'o', '/'}};
    for (std::size_t i = 0; i < 16; ++i) {
        name.text[3 + 2 * i] = kDigits[mac[i] >> 4];
        name.text[4 + 2 * i] = kDigits[mac[i] & 15];
    }
    return name;
}

void WriteObscured(std::string_view key, Kind kind, std::span<const std::uint8_t> payload) {
    Store& st = store();
    if (st.encKey.empty()) {
        Debug::LogError("Prefs: obscured value \"" + std::string(key) + "\" not saved: no key");
        return;
    }
    const ObscuredKey name = ObscuredName(key);
    crypto::Bytes plain;
    plain.reserve(payload.size() + 1);
    plain.push_back(static_cast<std::uint8_t>(kind));
    plain.insert(plain.end(), payload.begin(), payload.end());
    const std::string sealed =
        crypto::Base64Encode(crypto::AeadSeal(st.encKey, plain, crypto::AsBytes(name)));
    Change(name, TextRow(kObscured, sealed));
}

std::optional<crypto::Bytes> ReadObscured(std::string_view key, Kind kind) {
    Store& st = store();
    if (st.encKey.empty()) return std::nullopt;
    const ObscuredKey name = ObscuredName(key);
    std::string sealed;
    if (!Read(name, kObscured, [&](const Row& r) {
            if (r.type != SQLITE_TEXT) return false;
            sealed = r.text;
            return true;
        }))
        return std::nullopt;
    auto raw = crypto::Base64Decode(sealed);
    std::optional<crypto::Bytes> plain;
    if (raw) plain = crypto::AeadOpen(st.encKey, *raw, crypto::AsBytes(name));
    if (!plain || plain->empty()) {
        Debug::LogError("Prefs: obscured value \"" + std::string(key) +
                        "\" does not open with the current key; read as the default");
        return std::nullopt;
    }
    if ((*plain)[0] != kind) return std::nullopt;
    plain->erase(plain->begin());
    return plain;
}

template <class T> crypto::Bytes Raw(T v) {
    crypto::Bytes b(sizeof v);
    std::memcpy(b.data(), &v, sizeof v);
    return b;
}

template <class T> std::optional<T> FromRaw(const std::optional<crypto::Bytes>& b) {
    if (!b || b->size() != sizeof(T)) return std::nullopt;
    T v;
    std::memcpy(&v, b->data(), sizeof v);
    return v;
}

} // namespace

int ObscuredPrefs::GetInt(std::string_view key, int def) {
    return FromRaw<std::int32_t>(ReadObscured(key, kInt)).value_or(def);
}

void ObscuredPrefs::SetInt(std::string_view key, int value) {
    WriteObscured(key, kInt, Raw<std::int32_t>(value));
}

float ObscuredPrefs::GetFloat(std::string_view key, float def) {
    return FromRaw<float>(ReadObscured(key, kFloat)).value_or(def);
}

void ObscuredPrefs::SetFloat(std::string_view key, float value) {
    WriteObscured(key, kFloat, Raw<float>(value));
}

std::string ObscuredPrefs::GetString(std::string_view key, std::string_view def) {
    auto b = ReadObscured(key, kText);
    return b ? crypto::ToString(*b) : std::string(def);
}

void ObscuredPrefs::SetString(std::string_view key, std::string_view value) {
    WriteObscured(key, kText, crypto::AsBytes(value));
}

bool ObscuredPrefs::HasKey(std::string_view key) {
    const ObscuredKey name = ObscuredName(key);
    return Read(name, kObscured, [](const Row&) { return true; });
}

void ObscuredPrefs::DeleteKey(std::string_view key) {
    Change(ObscuredName(key), std::nullopt);
}

void ObscuredPrefs::DeleteAll() {
    WipeAll(Wipe::Obscured);
}

} // namespace engine
