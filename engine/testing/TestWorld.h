#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/RecordingUrlOpener.h"

namespace engine::testing {

/// Settings of a test world.
struct TestWorldOptions {
    std::uint64_t seed = 1;          ///< seed of the random source
    std::filesystem::path dataDir{}; ///< read-only data folder; empty: a fresh temporary one
    std::filesystem::path
        persistentDir{};      ///< persistent folder; empty: a fresh temporary one (removed at end)
    bool echoLog = false;     ///< also write log lines to standard error
    std::string identifier{}; ///< package identifier; empty: the application's default
};

/// A fresh headless engine for one test: null backends, temporary folders, seeded random source,
/// explicit frames and time, log capture. Restarting keeps the persistent folder, as a player
/// restarting the game would.
///
/// While a world runs, `Application` answers the world's folders, opened URLs are recorded instead of
/// opened, the preference store lives in the persistent folder and web requests are moved on at the start
/// of every frame. Ending the world aborts the requests still running, closes the preference store and
/// puts `Application` back to its start-up state.
class TestWorld {
public:
    /// Starts a world.
    explicit TestWorld(TestWorldOptions options = {});
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    /// The running world.
    World& world() { return *world_; }
    /// Runs `n` frames of `dt` seconds each.
    void frames(int n, double dt = 1.0 / 60.0);
    /// Runs frames of `dt` until `seconds` of unscaled time have passed (the last frame is shortened).
    void advance(double seconds, double dt = 1.0 / 60.0);
    /// Sets the time scale.
    void setTimeScale(float s);
    /// The URLs opened since the world started.
    RecordingUrlOpener& urlOpener() { return *urlOpener_; }
    /// The sound device of this world: a journal of every clip asked for.
    RecordingAudioBackend& audio() { return *audio_; }
    /// Lines logged since the world started (or since `log().clear()`).
    LogCapture& log() { return *log_; }
    /// The read-only data folder.
    const std::filesystem::path& dataDir() const { return dataDir_; }
    /// The persistent data folder.
    const std::filesystem::path& persistentDir() const { return persistentDir_; }
    /// Ends the world (quit notice, teardown) and starts a fresh one on the same folders.
    void restart();
    /// Ends the world without starting another (for tests of teardown).
    void end();
    /// Whether a world is running.
    bool running() const { return static_cast<bool>(world_); }

private:
    void startWorld();
    void configurePlatform();
    void releasePlatform();
    TestWorldOptions options_;
    std::filesystem::path dataDir_;
    std::filesystem::path persistentDir_;
    bool ownsData_ = false;
    bool ownsPersistent_ = false;
    std::unique_ptr<LogCapture> log_;
    std::shared_ptr<RecordingUrlOpener> urlOpener_;
    std::shared_ptr<RecordingAudioBackend> audio_;
    std::unique_ptr<World> world_;
};

/// A fresh temporary folder, removed when the value goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    /// The folder.
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// Makes a new temporary folder with a recognisable prefix.
std::filesystem::path makeTempDir(const std::string& prefix = "ip-test");

} // namespace engine::testing
