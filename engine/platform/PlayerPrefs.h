#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The preference store: integers, floats and texts by key, kept in SQLite (`prefs.sqlite3` in the
/// persistent data folder).
///
/// Every set is its own committed transaction, flushed to disk before it returns (WAL journal,
/// synchronous=FULL), so a preference survives the game being killed right after setting it. The sets
/// made while a `Batch` is open are committed together when it closes: a change of several keys is one
/// save. A write that fails (a full disk, a folder that cannot be written) keeps the value in memory,
/// where reads see it, and is written again with the next set, by `flushPending` and through the
/// pending-save list (`PendingSaves`).
/// Each key holds one value of one type: setting a key with another type replaces it, and reading a key
/// with a type other than the one it was set with answers the default (an int is not read as a float).
/// `hasKey` is true for a key of any type.
///
/// A store file that cannot be opened or is damaged (or is empty) is renamed to
/// `prefs.sqlite3.corrupt-<timestamp>` (the newest three are kept) with an error line in the log, and the
/// copy taken at the last good start (`prefs.sqlite3.backup`) takes its place, else a fresh store. A store
/// whose folder cannot be written is not damaged: it is read as it is and changes live in memory. If even
/// that fails, or the store is locked by another running copy of the game, the preferences live in memory for
/// this run (error line), so the game always starts. Used without `open`, the store opens itself in
/// `Application::persistentDataPath()`. Safe to call from any thread.
class PlayerPrefs {
public:
    /// The name of the store file inside its folder.
    static constexpr std::string_view kFileName = "prefs.sqlite3";

    /// Opens (or creates) the store in `folder`, closing any store open before. Answers whether it is on
    /// disk; false means the in-memory fallback is in use (the reason is in the log).
    static bool open(const std::filesystem::path& folder);
    /// Closes the store; the next use opens it again from the persistent data folder.
    static void close();
    /// Whether a store (on disk or in memory) is open.
    static bool isOpen();
    /// The store file in use; empty when closed or when the in-memory fallback is in use.
    static std::filesystem::path filePath();

    /// The integer stored under `key`, or `defaultValue` when there is none (or it is not an integer).
    static int getInt(std::string_view key, int defaultValue = 0);
    /// Stores an integer under `key`, durably.
    static void setInt(std::string_view key, int value);
    /// The float stored under `key`, or `defaultValue` when there is none (or it is not a float).
    static float getFloat(std::string_view key, float defaultValue = 0.0f);
    /// Stores a float under `key`, durably.
    static void setFloat(std::string_view key, float value);
    /// The text stored under `key`, or `defaultValue` when there is none (or it is not a text).
    static std::string getString(std::string_view key, std::string_view defaultValue = "");
    /// Stores a text under `key`, durably.
    static void setString(std::string_view key, std::string_view value);

    /// Whether anything is stored under `key`.
    static bool hasKey(std::string_view key);
    /// Removes `key` and its value.
    static void deleteKey(std::string_view key);
    /// Every key stored, in text order (on disk or in the in-memory fallback).
    static std::vector<std::string> keys();
    /// Removes every key.
    static void deleteAll();
    /// Writes what is still pending, then folds the journal into the store file to keep it small.
    static void save();

    /// Writes every change still held in memory; answers whether the store is up to date on disk.
    static bool flushPending();
    /// Whether a change made outside an open batch is held in memory only (its write failed).
    static bool hasUnsavedChanges();
    /// Whether the store in use cannot be written (its folder or file is read-only).
    static bool isReadOnly();
    /// What opening the store found for the player to know (a damaged or empty store, a read-only
    /// folder); each is answered once.
    static std::vector<std::string> takeOpenNotices();

    /// Decides whether writing the store fails, with which system error number (0: it goes ahead).
    using WriteFault = std::function<int()>;
    /// Makes every write of the store fail as the fault says, as a full disk or read-only folder would;
    /// empty removes the fault. Reset with every world.
    static void setWriteFault(WriteFault fault);

    /// While one is alive, sets are held and committed together in one transaction when the last closes.
    class Batch {
    public:
        /// Opens a batch.
        Batch();
        /// Commits the held sets when this is the outermost batch.
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };
};

} // namespace engine
