/*
 * Holds the stores whose latest change failed to reach disk in one shared list, in the order they
 * first failed, and runs their retries. A failure report adds or updates an entry, and a success
 * report removes it. Polling retries an entry once its wait has run out, while the pause and
 * closing paths retry the whole list at once. Retries may call back into the reporting functions
 * and change the list, so loops work on copied names and look each entry up again.
 */
#include "engine/platform/PendingSaves.h"

#include <algorithm>
#include <cerrno>

#include "engine/core/ClassWide.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr double kFirstBackOff = 1.0;
constexpr double kLongestBackOff = 30.0;

struct PendingEntry {
    PendingSave save;
    PendingSaves::Retry retry;
    double backOff = kFirstBackOff;
    std::optional<double> due; // real time of the next attempt; set by the first poll
};

struct PendingList {
    std::vector<PendingEntry> entries;
    bool retrying = false; // a retry is running: its own failure report must not reset the back-off
    std::string closing;   // what the last try before closing left unsaved (logged once)
};

ClassWide<PendingList>& pendingList() {
    static ClassWide<PendingList> value;
    return value;
}

// The pointer goes into the vector, so it is valid only until an entry is added or erased.
PendingEntry* findPending(std::string_view store) {
    auto& entries = pendingList()->entries;
    auto it = std::find_if(entries.begin(), entries.end(),
                           [&](const PendingEntry& e) { return e.save.store == store; });
    return it == entries.end() ? nullptr : &*it;
}

std::string saveProblemText(SaveProblem problem) {
    switch (problem) {
    case SaveProblem::DiskFull:
        return "the disk is full";
    case SaveProblem::ReadOnly:
        return "the save folder cannot be written";
    case SaveProblem::Other:
        break;
    }
    return "the save failed";
}

/// Runs one entry's retry; answers whether it is on disk now. The entry may be gone afterwards.
bool attemptSave(const std::string& store) {
    PendingEntry* entry = findPending(store);
    // A store no longer listed has been saved in the meantime, which counts as success.
    if (!entry) return true;
    // Copied because the retry may report back while it runs, replacing the entry's own function
    // or erasing the entry.
    PendingSaves::Retry retry = entry->retry;
    pendingList()->retrying = true;
    // An empty retry counts as a failed attempt; calling it would throw.
    const bool ok = retry && retry();
    pendingList()->retrying = false;
    if (ok) {
        // Does nothing if the retry has already reported the save itself.
        PendingSaves::saved(store);
        return true;
    }
    return false;
}

std::vector<std::string> pendingStoreNames() {
    std::vector<std::string> names;
    for (const PendingEntry& e : pendingList()->entries)
        names.push_back(e.save.store);
    return names;
}

} // namespace

void PendingSaves::failed(std::string_view store, SaveProblem problem, std::string detail, Retry retry) {
    if (PendingEntry* entry = findPending(store)) {
        const bool changed = entry->save.problem != problem;
        entry->save.problem = problem;
        entry->save.detail = std::move(detail);
        entry->retry = std::move(retry);
        // A new kind of problem restarts the wait at one second. The same problem again leaves the
        // schedule alone, and a report from inside a retry leaves the doubling to poll.
        if (!pendingList()->retrying && changed) {
            entry->backOff = kFirstBackOff;
            entry->due.reset();
        }
        return;
    }
    Log::warning("Progress could not be saved (" + std::string(store) + "): " + detail +
                 "; the change is kept and will be saved again");
    PendingEntry entry{PendingSave{std::string(store), problem, std::move(detail)}, std::move(retry),
                       kFirstBackOff, std::nullopt};
    pendingList()->entries.push_back(std::move(entry));
}

void PendingSaves::saved(std::string_view store) {
    auto& entries = pendingList()->entries;
    auto it = std::find_if(entries.begin(), entries.end(),
                           [&](const PendingEntry& e) { return e.save.store == store; });
    if (it == entries.end()) return;
    Log::info("Progress saved again (" + std::string(store) + ")");
    entries.erase(it);
}

bool PendingSaves::any() {
    return !pendingList()->entries.empty();
}

std::vector<PendingSave> PendingSaves::pending() {
    std::vector<PendingSave> out;
    for (const PendingEntry& e : pendingList()->entries)
        out.push_back(e.save);
    return out;
}

std::string PendingSaves::message() {
    const auto& entries = pendingList()->entries;
    if (entries.empty()) return {};
    return "Progress could not be saved: " + saveProblemText(entries.front().save.problem);
}

void PendingSaves::poll(double now) {
    for (const std::string& store : pendingStoreNames()) {
        PendingEntry* entry = findPending(store);
        if (!entry) continue;
        // A failure report carries no clock, so the first poll starts the wait: seen at 10 s, the
        // entry is due at 11 s. If that try fails, the wait becomes 2 s and the next is due at 13
        // s, then waits of 4, 8, 16 and 30 s follow.
        if (!entry->due) {
            entry->due = now + entry->backOff;
            continue;
        }
        if (now < *entry->due) continue;
        if (attemptSave(store)) continue;
        if ((entry = findPending(store))) {
            entry->backOff = std::min(entry->backOff * 2, kLongestBackOff);
            entry->due = now + entry->backOff;
        }
    }
}

// Ignores due times and leaves them and the back-off unchanged, so a failed round does not delay
// the next poll.
bool PendingSaves::retryAll() {
    for (const std::string& store : pendingStoreNames())
        attemptSave(store);
    return !any();
}

std::string PendingSaves::flushBeforeClose() {
    if (retryAll()) return {};
    // The list cannot be empty here, since retryAll answered false, so front() is valid.
    auto& list = *pendingList();
    std::string message =
        "Progress could not be saved before closing: " + saveProblemText(list.entries.front().save.problem) +
        "; the latest changes are lost";
    if (message != list.closing) {
        for (const PendingEntry& e : list.entries)
            Log::error("Closing with an unsaved change (" + e.save.store + "): " + e.save.detail);
        list.closing = message;
    }
    return message;
}

SaveProblem PendingSaves::fromErrno(int code) {
    switch (code) {
    case ENOSPC:
    case EDQUOT:
        return SaveProblem::DiskFull;
    case EROFS:
    case EACCES:
    case EPERM:
        return SaveProblem::ReadOnly;
    // For example, EIO ends up here and the player reads "the save failed".
    default:
        return SaveProblem::Other;
    }
}

} // namespace engine
