#include "engine/platform/PlayerPrefs.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"

#include <cmath>
#include <ctime>
#include <limits>
#include <mutex>

#include <sqlite3.h>

namespace engine {
namespace fs = std::filesystem;

namespace {

// Type tags stored beside each value.
constexpr std::string_view kInt = "int";
constexpr std::string_view kFloat = "float";
constexpr std::string_view kString = "string";

struct Store {
    std::mutex mutex;
    sqlite3* db = nullptr;
    fs::path file; // empty for the in-memory fallback
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
};

Store& store() {
    static Store s;
    return s;
}

void closeStore(Store& s) {
    for (sqlite3_stmt** st : {&s.select, &s.upsert, &s.remove, &s.removeAll}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (s.db) sqlite3_close_v2(s.db);
    s.db = nullptr;
    s.file.clear();
}

/// Why opening failed, and whether the file itself is to blame.
struct OpenFailure {
    std::string reason;
    bool fileAtFault = true; // see blamesFile
};

/// Whether a failure with this code says the store file itself is unusable (as opposed to a lock held by
/// another running copy of the game, a full disk or a passing I/O error, where the file may be fine).
bool blamesFile(int code) {
    switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_CANTOPEN:
    case SQLITE_ERROR: // e.g. a table named prefs that is not ours
    case SQLITE_PERM:
    case SQLITE_READONLY:
        return true;
    default:
        return false;
    }
}

/// Runs a statement that needs no parameters; answers SQLITE_OK or the error code with `reason` set.
int execute(sqlite3* db, const char* sql, std::string& reason) {
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        reason = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
    }
    return rc;
}

/// Opens the store at `target` (":memory:" for the fallback) and prepares it; on failure closes it again.
bool openStore(Store& s, const std::string& target, OpenFailure& failure) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    int rc = sqlite3_open_v2(target.c_str(), &s.db, flags, nullptr);
    auto fail = [&](int code, std::string reason) {
        failure.reason = std::move(reason);
        failure.fileAtFault = blamesFile(code);
        closeStore(s);
        return false;
    };
    if (rc != SQLITE_OK) return fail(rc, s.db ? sqlite3_errmsg(s.db) : sqlite3_errstr(rc));
    sqlite3_extended_result_codes(s.db, 1);
    sqlite3_busy_timeout(s.db, 2000);

    std::string reason;
    // WAL with FULL sync: each committed set is flushed to disk before the call returns.
    if ((rc = execute(s.db, "PRAGMA journal_mode=WAL", reason)) != SQLITE_OK) return fail(rc, reason);
    if ((rc = execute(s.db, "PRAGMA synchronous=FULL", reason)) != SQLITE_OK) return fail(rc, reason);

    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(s.db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(s.db));
    rc = sqlite3_step(check);
    std::string verdict = rc == SQLITE_ROW && sqlite3_column_text(check, 0)
                              ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0))
                              : std::string(sqlite3_errmsg(s.db));
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return fail(rc, verdict);
    if (verdict != "ok") {
        // The check's report spans several lines; the log gets it as one.
        for (std::size_t at = 0; (at = verdict.find('\n', at)) != std::string::npos;)
            verdict.replace(at, 1, "; ");
        return fail(SQLITE_CORRUPT, "integrity check: " + verdict);
    }

    if ((rc = execute(s.db,
                      "CREATE TABLE IF NOT EXISTS prefs ("
                      "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID",
                      reason)) != SQLITE_OK)
        return fail(rc, reason);

    struct {
        sqlite3_stmt** slot;
        const char* sql;
    } statements[] = {
        {&s.select, "SELECT type, value FROM prefs WHERE key = ?1"},
        {&s.upsert, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"},
        {&s.remove, "DELETE FROM prefs WHERE key = ?1"},
        {&s.removeAll, "DELETE FROM prefs"},
    };
    for (auto& st : statements) {
        rc = sqlite3_prepare_v3(s.db, st.sql, -1, SQLITE_PREPARE_PERSISTENT, st.slot, nullptr);
        if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(s.db)); // e.g. a foreign table named prefs
    }
    return true;
}

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

/// Renames a damaged store (and its journal) out of the way; answers the new name, or empty on failure.
fs::path moveAside(const fs::path& file) {
    fs::path aside = file;
    aside += ".corrupt-" + timestamp();
    for (int n = 2; Files::fileExists(aside); ++n) {
        aside = file;
        aside += ".corrupt-" + timestamp() + "-" + std::to_string(n);
    }
    if (auto moved = Files::moveFile(file, aside); !moved) {
        Log::error("PlayerPrefs: cannot move the damaged store aside: " + moved.error);
        return {};
    }
    fs::path wal = file, walAside = aside, shm = file;
    wal += "-wal";
    walAside += "-wal";
    shm += "-shm";
    if (Files::fileExists(wal)) Files::moveFile(wal, walAside);
    if (Files::fileExists(shm)) Files::removeFile(shm);
    return aside;
}

void openMemory(Store& s) {
    OpenFailure failure;
    if (!openStore(s, ":memory:", failure))
        Log::error("PlayerPrefs: cannot start an in-memory store: " + failure.reason);
}

bool openIn(Store& s, const fs::path& folder) {
    closeStore(s);
    if (auto made = Files::createFolder(folder); !made) {
        Log::error("PlayerPrefs: " + made.error + "; preferences are kept in memory for this run");
        openMemory(s);
        return false;
    }
    const fs::path file = folder / PlayerPrefs::kFileName;
    OpenFailure failure;
    if (openStore(s, file.string(), failure)) {
        s.file = file;
        return true;
    }
    if (failure.fileAtFault && Files::fileExists(file)) {
        fs::path aside = moveAside(file);
        if (!aside.empty()) {
            Log::error("PlayerPrefs: preference store " + file.string() + " is unreadable (" +
                       failure.reason + "); moved it to " + aside.filename().string() +
                       " and started a fresh one");
            OpenFailure again;
            if (openStore(s, file.string(), again)) {
                s.file = file;
                return true;
            }
            failure = again;
        }
    }
    Log::error("PlayerPrefs: cannot open preference store " + file.string() + " (" + failure.reason +
               "); preferences are kept in memory for this run");
    openMemory(s);
    return false;
}

/// Opens the store from the persistent data folder if nothing is open; answers whether a store is usable.
bool ensureOpen(Store& s) {
    if (!s.db) openIn(s, Application::persistentDataPath());
    return s.db != nullptr;
}

void bindText(sqlite3_stmt* st, int index, std::string_view text) {
    // A null pointer would bind SQL NULL; an empty key or text is still a text.
    sqlite3_bind_text(st, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
}

/// Resets a statement after use so it holds no read lock.
struct StatementReset {
    sqlite3_stmt* st;
    ~StatementReset() {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
};

/// Runs the write statement `st` (already bound) as its own transaction; logs a failure.
void runWrite(Store& s, sqlite3_stmt* st, std::string_view what, std::string_view key) {
    int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE)
        Log::error("PlayerPrefs: cannot " + std::string(what) + " \"" + std::string(key) +
                   "\": " + sqlite3_errmsg(s.db));
}

template <class Bind> void storeValue(std::string_view key, std::string_view type, Bind bindValue) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    if (!ensureOpen(s)) return;
    StatementReset reset{s.upsert};
    bindText(s.upsert, 1, key);
    bindText(s.upsert, 2, type);
    bindValue(s.upsert, 3);
    runWrite(s, s.upsert, "save", key);
}

/// Looks `key` up and calls `read(statement)` on its value column when its type matches.
template <class Read> bool lookup(std::string_view key, std::string_view type, Read read) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    if (!ensureOpen(s)) return false;
    StatementReset reset{s.select};
    bindText(s.select, 1, key);
    int rc = sqlite3_step(s.select);
    if (rc == SQLITE_DONE) return false;
    if (rc != SQLITE_ROW) {
        Log::error("PlayerPrefs: cannot read \"" + std::string(key) + "\": " + sqlite3_errmsg(s.db));
        return false;
    }
    if (type.empty()) return true; // any type
    const auto* stored = reinterpret_cast<const char*>(sqlite3_column_text(s.select, 0));
    if (!stored || type != stored) return false;
    read(s.select);
    return true;
}

} // namespace

bool PlayerPrefs::open(const fs::path& folder) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    return openIn(s, folder);
}

void PlayerPrefs::close() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    closeStore(s);
}

bool PlayerPrefs::isOpen() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    return s.db != nullptr;
}

fs::path PlayerPrefs::filePath() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    return s.file;
}

int PlayerPrefs::getInt(std::string_view key, int defaultValue) {
    int value = defaultValue;
    lookup(key, kInt, [&](sqlite3_stmt* st) {
        sqlite3_int64 v = sqlite3_column_int64(st, 1);
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            value = static_cast<int>(v);
    });
    return value;
}

void PlayerPrefs::setInt(std::string_view key, int value) {
    storeValue(key, kInt, [&](sqlite3_stmt* st, int i) { sqlite3_bind_int64(st, i, value); });
}

float PlayerPrefs::getFloat(std::string_view key, float defaultValue) {
    float value = defaultValue;
    lookup(key, kFloat, [&](sqlite3_stmt* st) {
        // SQLite keeps a NaN as NULL.
        value = sqlite3_column_type(st, 1) == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                          : static_cast<float>(sqlite3_column_double(st, 1));
    });
    return value;
}

void PlayerPrefs::setFloat(std::string_view key, float value) {
    storeValue(key, kFloat,
               [&](sqlite3_stmt* st, int i) { sqlite3_bind_double(st, i, static_cast<double>(value)); });
}

std::string PlayerPrefs::getString(std::string_view key, std::string_view defaultValue) {
    std::string value(defaultValue);
    lookup(key, kString, [&](sqlite3_stmt* st) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        value.assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(st, 1)));
    });
    return value;
}

void PlayerPrefs::setString(std::string_view key, std::string_view value) {
    storeValue(key, kString, [&](sqlite3_stmt* st, int i) { bindText(st, i, value); });
}

bool PlayerPrefs::hasKey(std::string_view key) {
    return lookup(key, {}, [](sqlite3_stmt*) {});
}

void PlayerPrefs::deleteKey(std::string_view key) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    if (!ensureOpen(s)) return;
    StatementReset reset{s.remove};
    bindText(s.remove, 1, key);
    runWrite(s, s.remove, "delete", key);
}

std::vector<std::string> PlayerPrefs::keys() {
    std::vector<std::string> out;
    Store& s = store();
    std::lock_guard lock(s.mutex);
    if (!ensureOpen(s)) return out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(s.db, "SELECT key FROM prefs ORDER BY key", -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW)
            if (auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) out.emplace_back(k);
    }
    sqlite3_finalize(st);
    return out;
}

void PlayerPrefs::deleteAll() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    if (!ensureOpen(s)) return;
    StatementReset reset{s.removeAll};
    runWrite(s, s.removeAll, "delete", "every key");
}

void PlayerPrefs::save() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    if (!ensureOpen(s) || s.file.empty()) return;
    std::string reason;
    if (execute(s.db, "PRAGMA wal_checkpoint(PASSIVE)", reason) != SQLITE_OK)
        Log::warning("PlayerPrefs: cannot fold the journal into the store: " + reason);
}

} // namespace engine
