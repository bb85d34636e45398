/*
 * Reads, writes, copies, moves and deletes files and folders through POSIX calls and
 * std::filesystem, reporting failures as results that carry a readable message. Plain writes
 * truncate the target and fill it directly. Atomic writes and copies share one path: fill a
 * temporary file beside the target, flush it, rename it over the target, then flush the folder.
 * That path first sweeps out temporary files left for the same target by dead processes. Threads
 * share a serial counter for temporary names and a locked list of those in use, which keeps the
 * sweep off files still being filled.
 */
#include "engine/platform/Files.h"

#include "engine/core/ClassWide.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <functional>
#include <mutex>
#include <set>
#include <system_error>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace fs = std::filesystem;

namespace {

std::string errnoText(int err) {
    return std::strerror(err);
}

std::string describe(std::string_view what, const fs::path& path, const std::string& reason) {
    return std::string(what) + " " + path.string() + ": " + reason;
}

ClassWide<Files::WriteFault>& writeFault() {
    static ClassWide<Files::WriteFault> fault;
    return fault;
}

/// Closes a descriptor when it goes out of scope.
struct FdGuard {
    int fd = -1;
    FdGuard() = default;
    explicit FdGuard(int f) : fd(f) {}
    // A copy would close the same number twice, and by then the number could belong to a file
    // another thread has opened.
    FdGuard(const FdGuard&) = delete;
    FdGuard& operator=(const FdGuard&) = delete;
    ~FdGuard() {
        if (fd >= 0) ::close(fd);
    }
    /// Closes now and answers the close error (0 when fine).
    int closeNow() {
        // The descriptor is forgotten before closing, so the destructor does not close it again
        // even when close reports an error.
        int f = fd;
        fd = -1;
        if (f >= 0 && ::close(f) != 0) return errno;
        return 0;
    }
};

/// Writes every byte, retrying short writes and interruptions; answers 0 or the errno.
int writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    // If write takes 6 of 10 bytes, the next round starts 6 bytes further on with 4 left. A size
    // of 0 succeeds without a call.
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            // An interrupted call that returns -1 has written nothing, so the same range is tried
            // again.
            if (errno == EINTR) continue;
            return errno;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

// The value is set only once end of file is reached, so a read that fails halfway returns an error
// and no partial data. An empty file is a success with an empty container.
template <class Container> FileResult<Container> readWhole(const fs::path& path) {
    FileResult<Container> result;
    FdGuard fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.fd < 0) {
        result.error = describe("cannot open", path, errnoText(errno));
        return result;
    }
    Container data;
    struct stat st {};
    // The size is just a hint to save reallocations. The loop below reads until end of file, so a
    // file that grows meanwhile, or reports size 0 as those in /proc do, is still read through.
    if (::fstat(fd.fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        data.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd.fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            result.error = describe("cannot read", path, errnoText(errno));
            return result;
        }
        if (n == 0) break;
        data.insert(data.end(), buffer, buffer + n);
    }
    result.value = std::move(data);
    return result;
}

// Truncation happens at open, so a failure after that leaves the target empty or cut short;
// writeAtomic avoids this.
FileStatus writeInPlace(const fs::path& path, const std::uint8_t* data, std::size_t size) {
    FdGuard fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (fd.fd < 0) return FileStatus::failure(describe("cannot open", path, errnoText(errno)));
    if (int err = writeAll(fd.fd, data, size))
        return FileStatus::failure(describe("cannot write", path, errnoText(err)));
    // Some file systems report a failed write only at close, so its error counts as a write error.
    if (int err = fd.closeNow()) return FileStatus::failure(describe("cannot write", path, errnoText(err)));
    return FileStatus::success();
}

constexpr std::string_view kTempMarker = ".tmp-";

/// The prefix of every temporary file that replaces `name`: ".<name>.tmp-".
std::string tempPrefix(const std::string& name) {
    return "." + name + std::string(kTempMarker);
}

/// The temporary files this process is filling right now. A temporary file that carries our own process id
/// but is not listed here was left by an earlier process that had the same id (ids are reused after a
/// restart, and a game in a container often starts with the same one every time).
struct OwnTemps {
    std::mutex mutex;
    std::set<std::string> paths;

    void add(const fs::path& p) {
        std::lock_guard lock(mutex);
        paths.insert(p.string());
    }
    void remove(const fs::path& p) {
        std::lock_guard lock(mutex);
        paths.erase(p.string());
    }
    bool contains(const fs::path& p) {
        std::lock_guard lock(mutex);
        return paths.count(p.string()) != 0;
    }
};

OwnTemps& ownTemps() {
    static OwnTemps temps;
    return temps;
}

/// Removes temporary files of `name` left behind by processes that no longer run
/// (a writer killed between creating its temporary file and renaming it).
void removeStaleTemps(const fs::path& folder, const std::string& name) {
    const std::string prefix = tempPrefix(name);
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    // The sweep is best effort: if the folder cannot be opened or read further, the loop just ends
    // and the write goes on.
    for (; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (entry.size() <= prefix.size() || entry.compare(0, prefix.size(), prefix) != 0) continue;
        // Expect "<pid>-<counter>" after the prefix.
        const char* first = entry.data() + prefix.size();
        const char* last = entry.data() + entry.size();
        long pid = 0;
        auto [p, err] = std::from_chars(first, last, pid);
        // For ".save.json.tmp-4711-3" this reads 4711 and stops at the dash. The end test must
        // come before the dereference. Ids of 0 or below are refused because kill would take them
        // as process groups.
        if (err != std::errc() || p == first || p == last || *p != '-' || pid <= 0) continue;
        // For another process, signal 0 delivers nothing and merely tests whether the id exists.
        // Only ESRCH proves that the writer is gone; EPERM, for example, means it runs under
        // another user, so its file stays.
        if (pid == static_cast<long>(::getpid())) {
            if (ownTemps().contains(it->path())) continue; // another thread of ours is writing it
        } else if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) {
            continue; // its writer still runs
        }
        // A leftover that cannot be removed must not stop the write; a later sweep will try it
        // again.
        std::error_code ignored;
        fs::remove(it->path(), ignored);
    }
}

/// Flushes a folder's entry list so a rename inside it survives a power cut.
void syncFolder(const fs::path& folder) {
    // Failures here are logged rather than returned, because the rename has already taken place
    // and the new content is visible.
    FdGuard fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.fd < 0) {
        Log::warning(describe("Files: cannot open folder to flush", folder, errnoText(errno)));
        return;
    }
    // EINVAL and EROFS come from file systems that do not support flushing a folder, so they are
    // not worth a warning.
    if (::fsync(fd.fd) != 0 && errno != EINVAL && errno != EROFS)
        Log::warning(describe("Files: cannot flush folder", folder, errnoText(errno)));
}

/// Fills a freshly created temporary file; answers 0 or the errno of the failure and sets `what`.
using TempFiller = std::function<int(int fd, std::string& what)>;

/// The crash-safe replace shared by `writeAtomic` and `copyFile`.
FileStatus replaceAtomically(const fs::path& target, const TempFiller& fill) {
    static std::atomic<unsigned long> counter{0};
    const std::string name = target.filename().string();
    // A path such as "saves/" has an empty file name and ends here, before anything on disk is
    // touched.
    if (name.empty() || name == "." || name == "..")
        return FileStatus::failure(describe("cannot write", target, "not a file path"));
    // The temporary file goes in the target's own folder because rename cannot cross file systems.
    // A bare "save.json" has no parent and uses the current folder.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");

    // The hook runs before the sweep and before any file is created; a non-zero answer is treated
    // as the errno of a failed write, and the old target stays as it was.
    if (const auto& fault = *writeFault()) {
        if (int err = fault(target))
            return FileStatus::failure(describe("cannot write", target, errnoText(err)), err);
    }

    removeStaleTemps(folder, name);

    // Listed as ours before it exists, so a sweep by another thread never takes it for a stale one.
    fs::path temp;
    FdGuard fd;
    int openError = 0;
    // O_EXCL refuses a name that already exists, and that case alone is retried, with a new
    // serial, for up to 16 attempts. Success and other errors leave the loop at once.
    for (int attempt = 0; attempt < 16 && fd.fd < 0; ++attempt) {
        if (!temp.empty()) ownTemps().remove(temp);
        const std::string serial = std::to_string(counter.fetch_add(1) + 1);
        // For "save.json" in process 4711 with serial 3 the name is ".save.json.tmp-4711-3". The
        // process id separates programs, the serial separates threads and successive writes.
        temp = folder / (tempPrefix(name) + std::to_string(::getpid()) + "-" + serial);
        ownTemps().add(temp);
        fd.fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        openError = fd.fd < 0 ? errno : 0;
        if (openError != EEXIST) break;
    }
    // Takes the name off the list on each return below. It is declared after temp, so the path it
    // refers to is still alive when it runs.
    struct Unlist {
        const fs::path& temp;
        ~Unlist() { ownTemps().remove(temp); }
    } unlist{temp};
    if (fd.fd < 0)
        return FileStatus::failure(describe("cannot create temporary file for", target, errnoText(openError)),
                                   openError);

    // Callers pass the error code in, saved beforehand, because close and unlink may overwrite
    // errno.
    auto fail = [&](std::string reason, int err) {
        fd.closeNow();
        ::unlink(temp.c_str());
        return FileStatus::failure(std::move(reason), err);
    };

    // Keep the permissions of the file being replaced.
    struct stat old {};
    // The new file got its mode from the umask. If the old one was 0600, the replacement would
    // otherwise come out as 0644 under a umask of 022. A target that does not exist yet keeps the
    // default.
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd.fd, old.st_mode & 07777);

    std::string what = "cannot write";
    if (int err = fill(fd.fd, what)) return fail(describe(what, target, errnoText(err)), err);
    // The data must reach the disk before the rename; otherwise a power cut could leave the
    // target's name on an empty or partial file.
    if (::fsync(fd.fd) != 0) {
        int err = errno;
        return fail(describe("cannot flush", target, errnoText(err)), err);
    }
    // The descriptor is already given up here, so just the temporary file remains to be cleaned
    // up.
    if (int err = fd.closeNow()) {
        ::unlink(temp.c_str());
        return FileStatus::failure(describe("cannot write", target, errnoText(err)), err);
    }
    // Rename swaps the name in one step, so a reader opening the target gets either the whole old
    // file or the whole new one.
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return FileStatus::failure(describe("cannot replace", target, errnoText(err)), err);
    }
    syncFolder(folder);
    return FileStatus::success();
}

FileStatus writeAtomicRaw(const fs::path& path, const std::uint8_t* data, std::size_t size) {
    return replaceAtomically(path, [&](int fd, std::string&) { return writeAll(fd, data, size); });
}

} // namespace

// Affects writeAtomic and copyFile, and moveFile when it has to copy; plain writes never consult
// it. An empty fault turns the hook off.
void Files::setWriteFault(WriteFault fault) {
    *writeFault() = std::move(fault);
}

FileResult<Bytes> Files::readBytes(const fs::path& path) {
    return readWhole<Bytes>(path);
}

FileResult<std::string> Files::readText(const fs::path& path) {
    return readWhole<std::string>(path);
}

FileStatus Files::write(const fs::path& path, std::span<const std::uint8_t> bytes) {
    return writeInPlace(path, bytes.data(), bytes.size());
}

FileStatus Files::write(const fs::path& path, std::string_view text) {
    return writeInPlace(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

FileStatus Files::writeAtomic(const fs::path& path, std::span<const std::uint8_t> bytes) {
    return writeAtomicRaw(path, bytes.data(), bytes.size());
}

FileStatus Files::writeAtomic(const fs::path& path, std::string_view text) {
    return writeAtomicRaw(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// Links are followed, and an error while looking counts as no file. Folders and devices answer
// false too.
bool Files::fileExists(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

FileStatus Files::removeFile(const fs::path& path) {
    std::error_code ec;
    // The link itself is examined, not what it points to, so a dangling link or a link to a folder
    // can be removed and its target stays.
    auto status = fs::symlink_status(path, ec);
    if (ec || !fs::exists(status))
        return FileStatus::failure(describe("cannot remove", path, "no such file"));
    if (fs::is_directory(status)) return FileStatus::failure(describe("cannot remove", path, "is a folder"));
    if (::unlink(path.c_str()) != 0)
        return FileStatus::failure(describe("cannot remove", path, errnoText(errno)));
    return FileStatus::success();
}

FileStatus Files::copyFile(const fs::path& from, const fs::path& to) {
    FdGuard src(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (src.fd < 0) return FileStatus::failure(describe("cannot open", from, errnoText(errno)));
    struct stat st {};
    if (::fstat(src.fd, &st) != 0 || !S_ISREG(st.st_mode))
        return FileStatus::failure(describe("cannot copy", from, "not a regular file"));
    // The source is open and checked by now, so a missing one never disturbs the target. Copying a
    // file onto itself also works, since reading continues from the old file while the temporary
    // one fills.
    return replaceAtomically(to, [&](int fd, std::string& what) {
        char buffer[64 * 1024];
        for (;;) {
            ssize_t n = ::read(src.fd, buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EINTR) continue;
                // Changes the message to blame the source, as in "cannot read a.txt to copy to
                // b.txt: ..."; write errors keep the default wording.
                what = "cannot read " + from.string() + " to copy to";
                return errno;
            }
            if (n == 0) return 0;
            if (int err =
                    writeAll(fd, reinterpret_cast<const std::uint8_t*>(buffer), static_cast<std::size_t>(n)))
                return err;
        }
    });
}

FileStatus Files::moveFile(const fs::path& from, const fs::path& to) {
    if (!fileExists(from)) return FileStatus::failure(describe("cannot move", from, "no such file"));
    if (::rename(from.c_str(), to.c_str()) == 0) return FileStatus::success();
    // EXDEV means the two paths lie on different file systems, where rename cannot work and a copy
    // has to take its place.
    if (errno != EXDEV) return FileStatus::failure(describe("cannot move", from, errnoText(errno)));
    // The source is removed only after the copy has succeeded. If that removal fails, both files
    // exist and the failure is returned.
    if (auto copied = copyFile(from, to); !copied) return copied;
    return removeFile(from);
}

bool Files::folderExists(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

FileStatus Files::createFolder(const fs::path& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) return FileStatus::failure(describe("cannot create folder", path, ec.message()));
    // Missing parents are created and an existing folder is no error. This second look catches a
    // path that exists as something other than a folder.
    if (!folderExists(path))
        return FileStatus::failure(describe("cannot create folder", path, "a file is in the way"));
    return FileStatus::success();
}

FileResult<std::vector<std::string>> Files::listFolder(const fs::path& path) {
    FileResult<std::vector<std::string>> result;
    std::error_code ec;
    std::vector<std::string> names;
    fs::directory_iterator it(path, ec), end;
    for (; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    // An error partway through drops the names gathered so far, so a caller never takes a partial
    // list for a full one.
    if (ec) {
        result.error = describe("cannot list folder", path, ec.message());
        return result;
    }
    // The directory iterator gives no fixed order. Sorting compares bytes, so "B" comes before
    // "a".
    std::sort(names.begin(), names.end());
    result.value = std::move(names);
    return result;
}

FileStatus Files::deleteFolder(const fs::path& path) {
    std::error_code ec;
    // The link is not followed, so a link to a folder is refused as not a folder instead of
    // emptying the place it points to.
    auto status = fs::symlink_status(path, ec);
    if (ec || !fs::exists(status))
        return FileStatus::failure(describe("cannot delete folder", path, "no such folder"));
    if (!fs::is_directory(status))
        return FileStatus::failure(describe("cannot delete folder", path, "not a folder"));
    // Removal is not atomic: after an error, part of the contents may already be gone.
    fs::remove_all(path, ec);
    if (ec) return FileStatus::failure(describe("cannot delete folder", path, ec.message()));
    return FileStatus::success();
}

} // namespace engine
