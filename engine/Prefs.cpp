// Prefs over SQLite. Sections: store (open, check, keep aside), plain values, obscured values.
#include "engine/Prefs.h"

#include "engine/App.h"
#include "engine/Crypto.h"
#include "engine/Debug.h"

#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

enum Kind : int { kInt = 0, kFloat = 1, kText = 2, kObscured = 3 };

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
    "value) WITHOUT ROWID";

struct Stmt {
    sqlite3_stmt* s = nullptr;
    ~Stmt() { sqlite3_finalize(s); }
};

// A key's row as last read: whether it is there, its kind and its value's column type and value.
struct Row {
    bool present = false;
    int kind = 0, type = SQLITE_NULL;
    sqlite3_int64 integer = 0;
    double real = 0;
    std::string text;
};

// Rows looked up without building a key string.
struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct Store {
    sqlite3* db = nullptr;
    bool inMemory = false; // no file behind it
    Stmt get, set, del, delAll, delObscured;
    crypto::Bytes encKey, nameKey;
    // The game reads some values every frame or every sound (the sound switch, say), and a
    // query costs microseconds: rows read are kept until this store writes or deletes them.
    // Only this store writes its file while it is open.
    std::unordered_map<std::string, Row, KeyHash, std::equal_to<>> rows;

    ~Store() {
        for (Stmt* st : {&get, &set, &del, &delAll, &delObscured}) {
            sqlite3_finalize(st->s);
            st->s = nullptr;
        }
        if (db) sqlite3_close_v2(db);
    }
};

struct State {
    std::unique_ptr<Store> store;
    PrefsOpenReport report;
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
        {&st.get, "SELECT kind, value FROM prefs WHERE key = ?1"},
        {&st.set, "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                  "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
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

void DeriveKeys(Store& st, std::string_view secret) {
    auto enc = crypto::HmacSha256(crypto::AsBytes(secret), crypto::AsBytes("prefs-obscured-value"));
    auto name = crypto::HmacSha256(crypto::AsBytes(secret), crypto::AsBytes("prefs-obscured-name"));
    st.encKey.assign(enc.begin(), enc.end());
    st.nameKey.assign(name.begin(), name.end());
}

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

enum class OpenResult { Ok, Unreadable, Failed };

constexpr int kOpenBusyMs = 5000;
constexpr int kPlayBusyMs = 200;

// Opens and checks a database file. Unreadable means the file itself is bad (not a
// database, corrupt, wrong table); Failed means something else stopped us (no permission,
// locked by another process) and the file must be left alone.
OpenResult OpenFile(const std::filesystem::path& file, std::unique_ptr<Store>& out,
                    std::string& err) {
    auto st = std::make_unique<Store>();
    int rc =
        sqlite3_open_v2(file.c_str(), &st->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        err = DbError(st->db);
        return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT ? OpenResult::Unreadable
                                                           : OpenResult::Failed;
    }
    // Until the file is known to be good, closing must not delete its write-ahead log: an
    // unreadable database is kept aside whole.
    int persistWal = 1;
    sqlite3_file_control(st->db, "main", SQLITE_FCNTL_PERSIST_WAL, &persistWal);
    sqlite3_extended_result_codes(st->db, 0);
    // Opening happens once, before the first frame, and may wait for another copy of the game
    // that is opening the same folder (making the table and switching to WAL take the write
    // lock). A write in play waits at most kPlayBusyMs, so no frame stalls on it.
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
    if (!Prepare(*st, err)) return OpenResult::Unreadable; // a prefs table of another shape
    persistWal = 0;
    sqlite3_file_control(st->db, "main", SQLITE_FCNTL_PERSIST_WAL, &persistWal);
    sqlite3_busy_timeout(st->db, kPlayBusyMs);
    out = std::move(st);
    return OpenResult::Ok;
}

std::unique_ptr<Store> OpenMemory() {
    auto st = std::make_unique<Store>();
    std::string err;
    if (sqlite3_open_v2(":memory:", &st->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK ||
        !Exec(st->db, kSchema, err) || !Prepare(*st, err)) {
        // Only an out-of-memory machine gets here; nothing sensible is left to do.
        Debug::LogError("Prefs: cannot create an in-memory store: " + err);
        std::abort();
    }
    LoadObscuredKey(*st, nullptr, err);
    st->inMemory = true;
    return st;
}

// Two copies of the game started at once on one folder take turns to open it: otherwise one
// can find the other's brand-new file still empty or half made, or lose the lock race that
// SQLite answers without waiting, and run without saving. The lock is held only while
// opening, on a file of its own beside the store; a copy that cannot get it within
// kOpenBusyMs opens anyway.
class OpenLock {
public:
    explicit OpenLock(const std::filesystem::path& store) {
        std::filesystem::path name = store;
        name += ".lock";
        fd_ = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0) return;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kOpenBusyMs);
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if ((errno != EWOULDBLOCK && errno != EINTR) ||
                std::chrono::steady_clock::now() >= until) {
                Debug::LogWarning("Prefs: " + name.string() +
                                  " stays locked by another copy of the game; opening anyway");
                break;
            }
            ::usleep(5000);
        }
    }
    ~OpenLock() {
        if (fd_ >= 0) ::close(fd_); // closing lets go of the lock
    }
    OpenLock(const OpenLock&) = delete;
    OpenLock& operator=(const OpenLock&) = delete;

private:
    int fd_ = -1;
};

std::string Stamp() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Renames the database and its WAL companions aside (companions first: a WAL left behind
// would be replayed into the fresh database). Returns the new main file name.
std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& file,
                                               std::string& err) {
    std::filesystem::path aside;
    std::error_code ec;
    for (int n = 0;; ++n) {
        aside = file;
        aside += ".broken-" + Stamp() + (n ? "-" + std::to_string(n) : "");
        if (!std::filesystem::exists(aside, ec)) break;
    }
    for (const char* companion : {"-wal", "-shm", ""}) {
        std::filesystem::path from = file, to = aside;
        from += companion;
        to += companion;
        if (*companion && !std::filesystem::exists(from, ec)) continue;
        std::filesystem::rename(from, to, ec);
        if (ec) {
            err = "cannot rename " + from.string() + ": " + ec.message();
            return std::nullopt;
        }
    }
    return aside;
}

Store& store() {
    State& s = state();
    if (!s.store) s.store = OpenMemory();
    return *s.store;
}

// --- one-row helpers over the prepared statements ---------------------------------------

void Bind(sqlite3_stmt* s, std::string_view key) {
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

void Finish(sqlite3_stmt* s) {
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
}

void ReportWrite(Store& st, std::string_view what, std::string_view key) {
    Debug::LogError("Prefs: could not " + std::string(what) + " \"" + std::string(key) +
                    "\": " + DbError(st.db));
}

void Forget(Store& st, std::string_view key) {
    if (auto it = st.rows.find(key); it != st.rows.end()) st.rows.erase(it);
}

void Write(std::string_view key, int kind, const auto& bindValue) {
    Store& st = store();
    Forget(st, key);
    sqlite3_stmt* s = st.set.s;
    Bind(s, key);
    sqlite3_bind_int(s, 2, kind);
    bindValue(s);
    if (sqlite3_step(s) != SQLITE_DONE) ReportWrite(st, "save", key);
    Finish(s);
}

// The key's row, from the store's memory or read now (nothing on a read error).
const Row* FindRow(std::string_view key) {
    Store& st = store();
    if (auto it = st.rows.find(key); it != st.rows.end()) return &it->second;
    sqlite3_stmt* s = st.get.s;
    Bind(s, key);
    Row row;
    int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        row.present = true;
        row.kind = sqlite3_column_int(s, 0);
        row.type = sqlite3_column_type(s, 1);
        if (row.type == SQLITE_INTEGER) row.integer = sqlite3_column_int64(s, 1);
        if (row.type == SQLITE_INTEGER || row.type == SQLITE_FLOAT)
            row.real = sqlite3_column_double(s, 1);
        if (row.type == SQLITE_TEXT)
            row.text.assign(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)),
                            static_cast<std::size_t>(sqlite3_column_bytes(s, 1)));
    } else if (rc != SQLITE_DONE) {
        Debug::LogError("Prefs: could not read \"" + std::string(key) + "\": " + DbError(st.db));
    }
    Finish(s);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return nullptr;
    return &st.rows.emplace(std::string(key), std::move(row)).first->second;
}

// Calls read(row) when the key holds a value of the kind; returns whether it did.
bool Read(std::string_view key, int kind, const auto& read) {
    const Row* row = FindRow(key);
    return row && row->present && row->kind == kind && read(*row);
}

void Delete(std::string_view key) {
    Store& st = store();
    Forget(st, key);
    Bind(st.del.s, key);
    if (sqlite3_step(st.del.s) != SQLITE_DONE) ReportWrite(st, "delete", key);
    Finish(st.del.s);
}

} // namespace

// --- store ------------------------------------------------------------------------------

std::filesystem::path Prefs::DefaultPath() {
    return Application::persistentDataPath() / "prefs.db";
}

PrefsOpenReport Prefs::OpenDefault() {
    return Open(DefaultPath());
}

PrefsOpenReport Prefs::Open(const std::filesystem::path& file) {
    State& s = state();
    s.store.reset();
    PrefsOpenReport rep;
    rep.path = file;
    rep.inMemory = false;
    std::string err;
    std::error_code ec;
    const std::filesystem::path dir = file.parent_path().empty() ? "." : file.parent_path();
    std::filesystem::create_directories(dir, ec);
    const OpenLock turn(file);

    auto fallBack = [&](const std::string& why) {
        rep.ok = false;
        rep.inMemory = true;
        rep.error = why;
        Debug::LogError("Prefs: cannot use saved preferences at " + file.string() + ": " + why +
                        ". Nothing will be saved in this run.");
        s.store = OpenMemory();
    };

    // SQLite opens a zero-length file as a new, empty database without a word.
    const bool zeroLength = std::filesystem::is_regular_file(file, ec) &&
                            std::filesystem::file_size(file, ec) == 0 && !ec;

    std::unique_ptr<Store> st;
    OpenResult r = OpenFile(file, st, err);
    if (r == OpenResult::Unreadable) {
        const std::string why = err;
        st.reset();
        auto aside = KeepAside(file, err);
        if (!aside) {
            fallBack(why + "; " + err);
            s.report = rep;
            return rep;
        }
        rep.recovered = true;
        rep.keptAside = *aside;
        rep.error = why;
        Debug::LogError("Prefs: saved preferences at " + file.string() + " could not be read (" +
                        why + "); the file is kept as " + aside->string() +
                        " and the game starts with fresh preferences.");
        r = OpenFile(file, st, err);
    }
    if (r != OpenResult::Ok) {
        fallBack(err);
        s.report = rep;
        return rep;
    }
    auto addError = [&](const std::string& e) {
        rep.error = rep.error.empty() ? e : rep.error + "; " + e;
    };
    if (zeroLength && r == OpenResult::Ok && !rep.recovered) {
        sqlite3_stmt* q = nullptr;
        bool empty = true;
        if (sqlite3_prepare_v2(st->db, "SELECT 1 FROM prefs LIMIT 1", -1, &q, nullptr) == SQLITE_OK)
            empty = sqlite3_step(q) != SQLITE_ROW;
        sqlite3_finalize(q);
        if (empty) {
            rep.lostContents = true;
            addError("the store file was empty (0 bytes)");
            Debug::LogError("Prefs: saved preferences at " + file.string() +
                            " were an empty file (0 bytes): whatever was saved in it is lost "
                            "(a first start stopped before its first save leaves one too); the "
                            "game starts with fresh preferences.");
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
    s.store = std::move(st);
    s.report = rep;
    return rep;
}

void Prefs::OpenInMemory() {
    State& s = state();
    s.report = PrefsOpenReport{};
    if (s.store && s.store->inMemory) {
        // Headless runs open a fresh in-memory store for every level. The one already open is
        // emptied and takes a new key, as a new one would: making the database and compiling
        // its table and statements anew cost more than the rest of a level's set-up outside
        // the scene.
        Store& st = *s.store;
        st.rows.clear();
        const int rc = sqlite3_step(st.delAll.s);
        Finish(st.delAll.s);
        std::string err;
        if (rc == SQLITE_DONE && LoadObscuredKey(st, nullptr, err)) return;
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

// --- plain values -----------------------------------------------------------------------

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
    Write(key, kInt, [&](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, value); });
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
    Write(key, kFloat, [&](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, value); });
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
    Write(key, kText, [&](sqlite3_stmt* s) {
        sqlite3_bind_text(s, 3, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    });
}

bool Prefs::HasKey(std::string_view key) {
    const Row* row = FindRow(key);
    return row && row->present && row->kind != kObscured;
}

void Prefs::DeleteKey(std::string_view key) {
    Delete(key);
}

void Prefs::DeleteAll() {
    Store& st = store();
    st.rows.clear();
    if (sqlite3_step(st.delAll.s) != SQLITE_DONE) ReportWrite(st, "delete", "*");
    Finish(st.delAll.s);
}

// --- obscured values --------------------------------------------------------------------

namespace {

// Stored name: a keyed hash of the name, so the file does not tell which value is which.
std::string ObscuredName(std::string_view key) {
    Store& st = store();
    auto mac = crypto::HmacSha256(st.nameKey, crypto::AsBytes(key));
    return "~o/" + crypto::Hex(std::span<const std::uint8_t>(mac.data(), 16));
}

void WriteObscured(std::string_view key, Kind kind, std::span<const std::uint8_t> payload) {
    Store& st = store();
    if (st.encKey.empty()) {
        Debug::LogError("Prefs: obscured value \"" + std::string(key) + "\" not saved: no key");
        return;
    }
    const std::string name = ObscuredName(key);
    crypto::Bytes plain;
    plain.reserve(payload.size() + 1);
    plain.push_back(static_cast<std::uint8_t>(kind));
    plain.insert(plain.end(), payload.begin(), payload.end());
    const std::string sealed =
        crypto::Base64Encode(crypto::AeadSeal(st.encKey, plain, crypto::AsBytes(name)));
    Write(name, kObscured, [&](sqlite3_stmt* s) {
        sqlite3_bind_text(s, 3, sealed.data(), static_cast<int>(sealed.size()), SQLITE_STATIC);
    });
}

std::optional<crypto::Bytes> ReadObscured(std::string_view key, Kind kind) {
    Store& st = store();
    if (st.encKey.empty()) return std::nullopt;
    const std::string name = ObscuredName(key);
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
    const std::string name = ObscuredName(key);
    return Read(name, kObscured, [](const Row&) { return true; });
}

void ObscuredPrefs::DeleteKey(std::string_view key) {
    Delete(ObscuredName(key));
}

void ObscuredPrefs::DeleteAll() {
    Store& st = store();
    st.rows.clear();
    if (sqlite3_step(st.delObscured.s) != SQLITE_DONE) ReportWrite(st, "delete", "obscured *");
    Finish(st.delObscured.s);
}

} // namespace engine
