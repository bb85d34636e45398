#pragma once
#include "engine/platform/Bytes.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// Outcome of a file operation that answers no value: success, or the reason it failed.
struct FileStatus {
    bool ok = false;   ///< whether the operation succeeded
    std::string error; ///< why it failed; empty on success
    int code = 0;      ///< the system error number of the failure (ENOSPC, EROFS, ...); 0 when unknown

    /// A successful outcome.
    static FileStatus success() { return {true, {}, 0}; }
    /// A failed outcome with its reason and, when known, the system error number behind it.
    static FileStatus failure(std::string reason, int code = 0) { return {false, std::move(reason), code}; }
    /// Whether the operation succeeded.
    explicit operator bool() const { return ok; }
};

/// Outcome of a file operation that answers a value: the value, or the reason there is none.
template <class T> struct FileResult {
    std::optional<T> value; ///< the value read; empty on failure
    std::string error;      ///< why there is no value; empty on success

    /// Whether a value was read.
    bool ok() const { return value.has_value(); }
    /// Whether a value was read.
    explicit operator bool() const { return value.has_value(); }
    /// The value (only when `ok()`).
    T& operator*() { return *value; }
    /// The value (only when `ok()`).
    const T& operator*() const { return *value; }
    /// Member access to the value (only when `ok()`).
    T* operator->() { return &*value; }
    /// Member access to the value (only when `ok()`).
    const T* operator->() const { return &*value; }
};

/// Whole-file reads and writes and folder housekeeping on the local file system.
///
/// Nothing here throws; every failure answers its reason. Player data must be written with
/// `writeAtomic` (or `copyFile`, which is atomic too): a crash, kill or full disk during the write
/// leaves either the old or the new contents, never a mix.
class Files {
public:
    /// Reads a whole file as bytes.
    static FileResult<Bytes> readBytes(const std::filesystem::path& path);
    /// Reads a whole file as text (the bytes unchanged, no newline translation).
    static FileResult<std::string> readText(const std::filesystem::path& path);

    /// Writes a whole file in place (created or truncated). Not crash-safe: use `writeAtomic` for player
    /// data.
    static FileStatus write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
    /// Writes a whole text file in place (created or truncated). Not crash-safe.
    static FileStatus write(const std::filesystem::path& path, std::string_view text);

    /// Replaces a file's contents crash-safely: temporary file in the same folder, write, flush to disk,
    /// rename over the target, flush the folder. On failure the old file is left as it was and the
    /// temporary file is removed. Temporary files left by a killed process are cleaned up here too.
    static FileStatus writeAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
    /// Text form of `writeAtomic`.
    static FileStatus writeAtomic(const std::filesystem::path& path, std::string_view text);

    /// Whether a regular file (or a link to one) exists at the path.
    static bool fileExists(const std::filesystem::path& path);
    /// Removes one file; removing a missing file or a folder fails.
    static FileStatus removeFile(const std::filesystem::path& path);
    /// Copies a file over `to`, atomically like `writeAtomic`; a failed copy leaves `to` as it was.
    static FileStatus copyFile(const std::filesystem::path& from, const std::filesystem::path& to);
    /// Moves a file (rename; copy and remove across file systems), replacing `to` if it exists.
    static FileStatus moveFile(const std::filesystem::path& from, const std::filesystem::path& to);

    /// Whether a folder exists at the path.
    static bool folderExists(const std::filesystem::path& path);
    /// Creates a folder and any missing parents; an existing folder is a success.
    static FileStatus createFolder(const std::filesystem::path& path);
    /// The names of a folder's entries (files and folders), sorted by byte value.
    static FileResult<std::vector<std::string>> listFolder(const std::filesystem::path& path);
    /// Deletes a folder and everything in it; a missing folder or a path that is not a folder fails.
    static FileStatus deleteFolder(const std::filesystem::path& path);

    /// Decides whether a crash-safe write of `path` fails, and with which system error number (0: it
    /// goes ahead).
    using WriteFault = std::function<int(const std::filesystem::path& path)>;
    /// Makes `writeAtomic` and `copyFile` fail as the fault says, as a full disk or a read-only folder
    /// would, before anything is written; empty removes the fault. Reset with every world.
    static void setWriteFault(WriteFault fault);
};

} // namespace engine
