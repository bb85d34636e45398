#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Why a store's latest change is not on disk.
enum class SaveProblem {
    DiskFull, ///< no space left on the device (or over quota)
    ReadOnly, ///< the folder or file cannot be written (read-only file system, no permission)
    Other,    ///< any other write failure
};

/// One store whose latest change is kept in memory only.
struct PendingSave {
    std::string store;   ///< which store ("state file", "preferences", ...)
    SaveProblem problem; ///< why the last attempt failed
    std::string detail;  ///< the failure as the writer reported it
};

/// Keeps track of the stores whose latest change could not be written, and tries them again.
///
/// A store whose save fails keeps the change in memory as the truth and reports it here with a way to
/// try again; the next attempt comes after a short back-off (1 s, doubling up to 30 s), at once when the
/// game is paused or closed, and whenever the store saves again on its own (the next change). The
/// platform frame system drives the back-off. A store reports a good save with `saved`. Reset with
/// every world.
class PendingSaves {
public:
    /// Writes the store's in-memory truth again; answers whether it is on disk now.
    using Retry = std::function<bool()>;

    /// Records that `store`'s latest change failed to save (`retry` writes it again).
    static void failed(std::string_view store, SaveProblem problem, std::string detail, Retry retry);
    /// Records that `store` is on disk again.
    static void saved(std::string_view store);

    /// Whether some store holds a change that is not on disk.
    static bool any();
    /// Every store with a change not on disk, in the order they first failed.
    static std::vector<PendingSave> pending();
    /// The message the player sees while something is unsaved, or empty.
    static std::string message();

    /// Tries the stores whose back-off has run out (`now` in real seconds).
    static void poll(double now);
    /// Tries every pending store now; answers whether all are on disk afterwards.
    static bool retryAll();
    /// Tries every pending store once more before the game closes; logs what stays unsaved and answers
    /// the message for the player (empty when everything is on disk).
    static std::string flushBeforeClose();

    /// The problem behind a system error number.
    static SaveProblem fromErrno(int code);
};

} // namespace engine
