#include "engine/platform/PlayerPrefs.h"

#include "engine/core/ClassWide.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/PendingSaves.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <map>
#include <mutex>
#include <type_traits>
#include <variant>

#include <sys/statvfs.h>
#include <unistd.h>

#include <sqlite3.h>

namespace engine {
namespace fs = std::filesystem;

namespace {

// Type tags stored beside each value.
constexpr std::string_view kInt = "int";
constexpr std::string_view kFloat = "float";
constexpr std::string_view kString = "string";

/// The name the pending-save list knows the store by.
constexpr std::string_view kStoreName = "preferences";
/// How many damaged stores are kept aside at most; older ones are removed.
constexpr std::size_t kKeptDamaged = 3;

/// A value set but not yet on disk; `std::monostate` stands for a deleted key.
using PendingValue = std::variant<std::monostate, sqlite3_int64, double, std::string>;

struct Store {
    std::mutex mutex;
    sqlite3* db = nullptr;
    fs::path file; // empty for the in-memory fallback
    fs::path folder;
    bool readOnly = false; // the store on disk can be read but not written
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    // Changes not yet on disk (a batch still open, or a write that failed), by key; reads see them first.
    std::map<std::string, PendingValue, std::less<>> pending;
    int batchDepth = 0;
    std::vector<std::string> openNotices; // what opening found, for the player
};

Store& store() {
    static Store s;
    return s;
}

ClassWide<PlayerPrefs::WriteFault>& prefsWriteFault() {
    static ClassWide<PlayerPrefs::WriteFault> fault;
    return fault;
}

void closeStore(Store& s) {
    for (sqlite3_stmt** st : {&s.select, &s.upsert, &s.remove, &s.removeAll}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (s.db) sqlite3_close_v2(s.db);
    s.db = nullptr;
    s.file.clear();
    s.readOnly = false;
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
/// `readOnly` opens an existing store for reading only (its folder or file cannot be written).
bool openStore(Store& s, const std::string& target, OpenFailure& failure, bool readOnly = false) {
    const int flags =
        readOnly ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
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
    if (!readOnly) {
        if ((rc = execute(s.db, "PRAGMA journal_mode=WAL", reason)) != SQLITE_OK) return fail(rc, reason);
        if ((rc = execute(s.db, "PRAGMA synchronous=FULL", reason)) != SQLITE_OK) return fail(rc, reason);
    }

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

    if (!readOnly && (rc = execute(s.db,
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

/// Removes the oldest damaged stores kept beside `file` beyond the newest `kKeptDamaged`.
void pruneAside(const fs::path& file) {
    auto listed = Files::listFolder(file.parent_path());
    if (!listed) return;
    const std::string prefix = file.filename().string() + ".corrupt-";
    std::vector<std::string> kept;
    for (const auto& name : *listed) {
        const bool journal = name.size() > 4 && name.compare(name.size() - 4, 4, "-wal") == 0;
        if (name.compare(0, prefix.size(), prefix) == 0 && !journal) kept.push_back(name);
    }
    // Names carry their time, so text order is age order (a "-n" suffix sorts after its plain name).
    std::sort(kept.begin(), kept.end());
    while (kept.size() > kKeptDamaged) {
        const fs::path oldest = file.parent_path() / kept.front();
        Files::removeFile(oldest);
        fs::path wal = oldest;
        wal += "-wal";
        if (Files::fileExists(wal)) Files::removeFile(wal);
        kept.erase(kept.begin());
    }
}

/// Whether the store can be written where it lives: the folder, and the file when it exists.
bool writable(const fs::path& folder, const fs::path& file) {
    if (::access(folder.c_str(), W_OK) != 0) return false;
    return !Files::fileExists(file) || ::access(file.c_str(), W_OK) == 0;
}

/// Whether the file system of `folder` has no space left for the store.
bool noSpace(const fs::path& folder) {
    struct statvfs fsStats {};
    return ::statvfs(folder.c_str(), &fsStats) == 0 && fsStats.f_bavail == 0;
}

/// Whether a store file holds nothing at all (cut to nothing), with no journal that could fill it.
bool emptyStore(const fs::path& file) {
    std::error_code ec;
    if (!Files::fileExists(file) || fs::file_size(file, ec) != 0 || ec) return false;
    fs::path wal = file;
    wal += "-wal";
    return !Files::fileExists(wal) || fs::file_size(wal, ec) == 0;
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
    pruneAside(file);
    return aside;
}

void openMemory(Store& s) {
    OpenFailure failure;
    if (!openStore(s, ":memory:", failure))
        Log::error("PlayerPrefs: cannot start an in-memory store: " + failure.reason);
}

constexpr const char* kRestoredNotice =
    "Saved progress was damaged: it was restored from the copy kept when the game last started. The damaged "
    "file is kept.";

/// Where the copy of the store taken at each good start is kept.
fs::path backupPath(const fs::path& file) {
    fs::path backup = file;
    backup += ".backup";
    return backup;
}

/// Keeps a copy of a store that has just opened well, to go back to if it is found damaged later.
void keepBackup(Store& s, const fs::path& file) {
    std::string reason;
    // Fold the journal in first so the store file alone holds everything.
    if (execute(s.db, "PRAGMA wal_checkpoint(TRUNCATE)", reason) != SQLITE_OK) {
        Log::warning("PlayerPrefs: no copy of the store is kept this time: " + reason);
        return;
    }
    if (auto copied = Files::copyFile(file, backupPath(file)); !copied)
        Log::warning("PlayerPrefs: no copy of the store is kept this time: " + copied.error);
}

/// Puts the copy kept at the last good start in place of a damaged store and opens it; answers whether
/// that worked (a copy that does not open is taken away again, and the store starts fresh).
bool restoreBackup(Store& s, const fs::path& file) {
    const fs::path backup = backupPath(file);
    if (!Files::fileExists(backup) || !Files::copyFile(backup, file)) return false;
    OpenFailure failure;
    if (openStore(s, file.string(), failure)) {
        s.file = file;
        return true;
    }
    Log::error("PlayerPrefs: the copy kept at the last start cannot be used either (" + failure.reason + ")");
    Files::removeFile(file);
    return false;
}

constexpr const char* kReadOnlyNotice = "The save folder cannot be written: progress will not be kept.";

/// Opens the store of a folder that cannot be written, for reading; answers whether it could.
bool openReadOnly(Store& s, const fs::path& file) {
    OpenFailure failure;
    // A store left in its journal mode needs a side file that cannot be made here; read it as it stands.
    for (const std::string query : {"", "?immutable=1"}) {
        if (openStore(s, "file:" + file.string() + query, failure, true)) {
            s.file = file;
            s.readOnly = true;
            return true;
        }
    }
    Log::error("PlayerPrefs: cannot read preference store " + file.string() + " (" + failure.reason + ")");
    return false;
}

bool openIn(Store& s, const fs::path& folder) {
    closeStore(s);
    s.pending.clear();
    s.folder = folder;
    if (auto made = Files::createFolder(folder); !made) {
        Log::error("PlayerPrefs: " + made.error + "; preferences are kept in memory for this run");
        openMemory(s);
        return false;
    }
    const fs::path file = folder / PlayerPrefs::kFileName;
    if (emptyStore(file)) {
        // An empty file opens as an empty store, and every preference would be gone without a word.
        fs::path aside = moveAside(file);
        Log::error("PlayerPrefs: preference store " + file.string() + " is empty" +
                   (aside.empty() ? std::string() : "; moved it to " + aside.filename().string()) +
                   " and started a fresh one");
        if (!aside.empty() && restoreBackup(s, file)) {
            s.openNotices.emplace_back(kRestoredNotice);
            Log::info("PlayerPrefs: went back to the copy kept when the game last started");
            return true;
        }
        s.openNotices.emplace_back("Saved progress was lost (its file was empty): the game starts afresh.");
    }
    OpenFailure failure;
    if (openStore(s, file.string(), failure)) {
        s.file = file;
        keepBackup(s, file);
        return true;
    }
    const bool cannotWrite = !writable(folder, file);
    if (cannotWrite || (!failure.fileAtFault && noSpace(folder))) {
        // Not damaged: it cannot be written (a read-only folder, a full disk). Play from what it holds;
        // changes stay in memory and are written when the store can take them again.
        const bool read = Files::fileExists(file) && openReadOnly(s, file);
        Log::error("PlayerPrefs: preference store " + file.string() + " cannot be written (" +
                   failure.reason + "); " + (read ? "it is read, and " : "") +
                   "changes are kept in memory until it can be");
        if (!read) openMemory(s);
        if (cannotWrite) s.openNotices.emplace_back(kReadOnlyNotice);
        s.readOnly = true;
        return false;
    }
    if (failure.fileAtFault && Files::fileExists(file)) {
        fs::path aside = moveAside(file);
        if (!aside.empty() && restoreBackup(s, file)) {
            Log::error("PlayerPrefs: preference store " + file.string() + " is unreadable (" +
                       failure.reason + "); moved it to " + aside.filename().string() +
                       " and went back to the copy kept when the game last started");
            s.openNotices.emplace_back(kRestoredNotice);
            return true;
        }
        if (!aside.empty()) {
            Log::error("PlayerPrefs: preference store " + file.string() + " is unreadable (" +
                       failure.reason + "); moved it to " + aside.filename().string() +
                       " and started a fresh one");
            s.openNotices.emplace_back(
                "Saved progress was damaged and could not be read: the game starts afresh. The damaged "
                "file is kept.");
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

/// The type tag of a pending value.
std::string_view typeOf(const PendingValue& value) {
    switch (value.index()) {
    case 1:
        return kInt;
    case 2:
        return kFloat;
    case 3:
        return kString;
    default:
        return {};
    }
}

/// Writes one pending change with its statement; answers the SQLite result.
int writePending(Store& s, const std::string& key, const PendingValue& value) {
    sqlite3_stmt* st = value.index() == 0 ? s.remove : s.upsert;
    StatementReset reset{st};
    bindText(st, 1, key);
    if (value.index() != 0) {
        bindText(st, 2, typeOf(value));
        if (const auto* i = std::get_if<sqlite3_int64>(&value)) sqlite3_bind_int64(st, 3, *i);
        if (const auto* d = std::get_if<double>(&value)) sqlite3_bind_double(st, 3, *d);
        if (const auto* t = std::get_if<std::string>(&value)) bindText(st, 3, *t);
    }
    return sqlite3_step(st);
}

/// The problem behind a failed SQLite write.
SaveProblem problemOf(sqlite3* db, int rc) {
    if (int err = db ? sqlite3_system_errno(db) : 0; err == ENOSPC || err == EROFS || err == EDQUOT)
        return PendingSaves::fromErrno(err);
    switch (rc & 0xff) {
    case SQLITE_FULL:
        return SaveProblem::DiskFull;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
        return SaveProblem::ReadOnly;
    default:
        return SaveProblem::Other;
    }
}

bool flushLocked(Store& s);

void reportUnsaved(Store& s, SaveProblem problem, std::string detail) {
    Log::error("PlayerPrefs: " + detail + " (" + std::to_string(s.pending.size()) +
               " change(s) kept in memory)");
    PendingSaves::failed(kStoreName, problem, std::move(detail), [] { return PlayerPrefs::flushPending(); });
}

/// A store opened read-only tries to open for writing again (the folder may be writable by now).
bool reopenForWriting(Store& s) {
    if (!s.readOnly) return true;
    if (!writable(s.folder, s.folder / PlayerPrefs::kFileName) || noSpace(s.folder)) return false;
    auto pending = std::move(s.pending);
    closeStore(s);
    OpenFailure failure;
    const fs::path file = s.folder / PlayerPrefs::kFileName;
    if (openStore(s, file.string(), failure)) {
        s.file = file;
    } else if (!(Files::fileExists(file) && openReadOnly(s, file))) {
        openMemory(s);
        s.readOnly = true;
    }
    s.pending = std::move(pending);
    return !s.readOnly;
}

/// Writes every pending change in one transaction; answers whether they are all on disk. A failure keeps
/// them pending (reads still see them) and reports the store as unsaved.
bool flushLocked(Store& s) {
    if (s.pending.empty() || !s.db) return true;
    if (const auto& fault = *prefsWriteFault()) {
        if (int err = fault()) {
            reportUnsaved(s, PendingSaves::fromErrno(err),
                          std::string("cannot write: ") + std::strerror(err));
            return false;
        }
    }
    if (!reopenForWriting(s)) {
        reportUnsaved(s, SaveProblem::ReadOnly,
                      "the store " + (s.folder / PlayerPrefs::kFileName).string() + " cannot be written");
        return false;
    }
    std::string reason;
    int rc = execute(s.db, "BEGIN IMMEDIATE", reason);
    for (auto it = s.pending.begin(); rc == SQLITE_OK && it != s.pending.end(); ++it) {
        rc = writePending(s, it->first, it->second);
        if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        } else {
            reason = "cannot save \"" + it->first + "\": " + sqlite3_errmsg(s.db);
        }
    }
    if (rc == SQLITE_OK) rc = execute(s.db, "COMMIT", reason);
    if (rc != SQLITE_OK) {
        const SaveProblem problem = problemOf(s.db, rc);
        if (!sqlite3_get_autocommit(s.db)) {
            std::string ignored;
            execute(s.db, "ROLLBACK", ignored);
        }
        if (s.file.empty()) {
            // The in-memory fallback: nothing better to do than keep what was set.
            Log::error("PlayerPrefs: " + reason);
            return false;
        }
        reportUnsaved(s, problem, reason);
        return false;
    }
    s.pending.clear();
    if (!s.file.empty()) PendingSaves::saved(kStoreName);
    return true;
}

void storeValue(std::string_view key, PendingValue value) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    if (!ensureOpen(s)) return;
    s.pending.insert_or_assign(std::string(key), std::move(value));
    if (s.batchDepth == 0) flushLocked(s);
}

/// Looks `key` up and calls `read(statement)` on its value column when its type matches.
template <class Read> bool lookup(std::string_view key, std::string_view type, Read read) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    if (!ensureOpen(s)) return false;
    if (auto it = s.pending.find(key); it != s.pending.end()) {
        if (it->second.index() == 0) return false; // deleted
        if (type.empty()) return true;
        if (type != typeOf(it->second)) return false;
        read(it->second);
        return true;
    }
    if (!s.select) return false; // a store with no table yet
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
    if (!s.pending.empty() && !s.file.empty())
        Log::error("PlayerPrefs: closing with " + std::to_string(s.pending.size()) +
                   " unsaved change(s); they are lost");
    s.pending.clear();
    s.batchDepth = 0;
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
    lookup(key, kInt, [&](const auto& source) {
        sqlite3_int64 v = 0;
        if constexpr (std::is_same_v<std::decay_t<decltype(source)>, PendingValue>) {
            v = std::get<sqlite3_int64>(source);
        } else {
            v = sqlite3_column_int64(source, 1);
        }
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            value = static_cast<int>(v);
    });
    return value;
}

void PlayerPrefs::setInt(std::string_view key, int value) {
    storeValue(key, PendingValue(sqlite3_int64{value}));
}

float PlayerPrefs::getFloat(std::string_view key, float defaultValue) {
    float value = defaultValue;
    lookup(key, kFloat, [&](const auto& source) {
        if constexpr (std::is_same_v<std::decay_t<decltype(source)>, PendingValue>) {
            value = static_cast<float>(std::get<double>(source));
        } else {
            // SQLite keeps a NaN as NULL.
            value = sqlite3_column_type(source, 1) == SQLITE_NULL
                        ? std::numeric_limits<float>::quiet_NaN()
                        : static_cast<float>(sqlite3_column_double(source, 1));
        }
    });
    return value;
}

void PlayerPrefs::setFloat(std::string_view key, float value) {
    storeValue(key, PendingValue(static_cast<double>(value)));
}

std::string PlayerPrefs::getString(std::string_view key, std::string_view defaultValue) {
    std::string value(defaultValue);
    lookup(key, kString, [&](const auto& source) {
        if constexpr (std::is_same_v<std::decay_t<decltype(source)>, PendingValue>) {
            value = std::get<std::string>(source);
        } else {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(source, 1));
            value.assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(source, 1)));
        }
    });
    return value;
}

void PlayerPrefs::setString(std::string_view key, std::string_view value) {
    storeValue(key, PendingValue(std::string(value)));
}

bool PlayerPrefs::hasKey(std::string_view key) {
    return lookup(key, {}, [](const auto&) {});
}

void PlayerPrefs::deleteKey(std::string_view key) {
    storeValue(key, PendingValue());
}

namespace {

std::vector<std::string> storedKeys(Store& s) {
    std::vector<std::string> out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(s.db, "SELECT key FROM prefs ORDER BY key", -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW)
            if (auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) out.emplace_back(k);
    }
    sqlite3_finalize(st);
    return out;
}

} // namespace

std::vector<std::string> PlayerPrefs::keys() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    if (!ensureOpen(s)) return {};
    std::vector<std::string> out;
    for (auto& key : storedKeys(s))
        if (!s.pending.contains(key)) out.push_back(std::move(key));
    for (const auto& [key, value] : s.pending)
        if (value.index() != 0) out.push_back(key);
    std::sort(out.begin(), out.end());
    return out;
}

void PlayerPrefs::deleteAll() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    if (!ensureOpen(s)) return;
    for (auto& key : storedKeys(s))
        s.pending.insert_or_assign(std::move(key), PendingValue());
    for (auto& [key, value] : s.pending)
        value = PendingValue();
    if (s.batchDepth == 0) flushLocked(s);
}

void PlayerPrefs::save() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    if (!ensureOpen(s) || s.file.empty()) return;
    if (!flushLocked(s) || s.readOnly) return;
    std::string reason;
    if (execute(s.db, "PRAGMA wal_checkpoint(PASSIVE)", reason) != SQLITE_OK)
        Log::warning("PlayerPrefs: cannot fold the journal into the store: " + reason);
}

bool PlayerPrefs::flushPending() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    if (!s.db) return s.pending.empty();
    return flushLocked(s);
}

bool PlayerPrefs::hasUnsavedChanges() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    return !s.pending.empty() && s.batchDepth == 0;
}

bool PlayerPrefs::isReadOnly() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    return s.readOnly;
}

std::vector<std::string> PlayerPrefs::takeOpenNotices() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    std::vector<std::string> out;
    out.swap(s.openNotices);
    return out;
}

void PlayerPrefs::setWriteFault(WriteFault fault) {
    *prefsWriteFault() = std::move(fault);
}

PlayerPrefs::Batch::Batch() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    ++s.batchDepth;
}

PlayerPrefs::Batch::~Batch() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    if (s.batchDepth > 0 && --s.batchDepth == 0 && s.db) flushLocked(s);
}

} // namespace engine
