#pragma once
#include "engine/platform/UrlOpener.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

/// Start-up settings of the application; an empty field keeps its default.
struct ApplicationConfig {
    std::filesystem::path dataPath; ///< read-only shipped assets; default: `assets` beside the executable
    std::filesystem::path
        persistentDataPath; ///< per-user writable folder; default: see `defaultPersistentDataPath`
    std::string identifier; ///< package identifier; default: `Application::kDefaultIdentifier`
};

/// Process-wide facts and requests of the running game: its folders, its identifier, opening URLs, quitting.
///
/// The app calls `configure` once at start-up (command-line options); the test world calls `configure`
/// with temporary folders and `setUrlOpener` with a `RecordingUrlOpener`, and `reset` when it is torn down.
/// Everything here is safe to call from any thread.
class Application {
public:
    /// The package identifier used when none is configured.
    static constexpr std::string_view kDefaultIdentifier = "com.ironprecinct.game";

    /// Replaces the settings; empty fields fall back to their defaults. Does not touch the quit flag.
    static void configure(ApplicationConfig config);
    /// Back to the start-up state: default settings, no quit request, the desktop URL opener.
    static void reset();

    /// The read-only data folder (the shipped assets).
    static std::filesystem::path dataPath();
    /// The per-user persistent data folder, created if it does not exist yet.
    static std::filesystem::path persistentDataPath();
    /// The package identifier.
    static std::string identifier();

    /// `assets` in the executable's folder.
    static std::filesystem::path defaultDataPath();
    /// `$XDG_DATA_HOME/iron-precinct` when that variable holds an absolute path, else
    /// `~/.local/share/iron-precinct`.
    static std::filesystem::path defaultPersistentDataPath();

    /// Asks the platform to open a URL (browser, store page, mail). Only text of the form `scheme:rest`
    /// without spaces or control characters is passed on; anything else is refused with a warning.
    /// Answers whether the URL was handed to the opener.
    static bool openURL(const std::string& url);
    /// Installs the URL backend; null puts back the desktop one (`XdgUrlOpener`).
    static void setUrlOpener(std::shared_ptr<UrlOpener> opener);
    /// The URL backend in use.
    static std::shared_ptr<UrlOpener> urlOpener();

    /// Asks the game to quit; the frame loop ends the run after the current frame when it sees the flag.
    static void quit();
    /// Whether `quit` was called since start-up or the last `reset`.
    static bool isQuitRequested();
};

} // namespace engine
