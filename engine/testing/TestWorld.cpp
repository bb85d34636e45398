/*
 * Gives one test a running engine on folders of its own. Construction settles the data and
 * persistent folders once; starting sets up log capture, then the platform, then the world, and
 * ending takes down the world before the platform. A restart runs both halves again on the same
 * folders, which are deleted only with the object, and only if it made them.
 */
#include "engine/testing/TestWorld.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/WebRequest.h"
#include "engine/systems/StandardSystems.h"

namespace engine::testing {

std::filesystem::path makeTempDir(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the X's inside the string itself, so the buffer must be writable and
    // afterwards holds the real folder name.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    return pattern;
}

TempDir::TempDir() : path_(makeTempDir()) {}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload reports a failed delete instead of throwing out of a destructor.
    std::filesystem::remove_all(path_, ec);
}

TestWorld::TestWorld(TestWorldOptions options) : options_(std::move(options)) {
    if (options_.dataDir.empty()) {
        dataDir_ = makeTempDir("ip-data");
        ownsData_ = true;
    } else {
        dataDir_ = options_.dataDir;
    }
    if (options_.persistentDir.empty()) {
        persistentDir_ = makeTempDir("ip-persist");
        ownsPersistent_ = true;
    } else {
        persistentDir_ = options_.persistentDir;
    }
    startWorld();
}

TestWorld::~TestWorld() {
    // Comes before the deletes because teardown may still save into the persistent folder.
    end();
    std::error_code ec;
    if (ownsData_) std::filesystem::remove_all(dataDir_, ec);
    if (ownsPersistent_) std::filesystem::remove_all(persistentDir_, ec);
}

void TestWorld::startWorld() {
    Log::setEchoToStderr(options_.echoLog);
    log_ = std::make_unique<LogCapture>();
    // The platform comes first so that anything the world builds sees the test's folders.
    configurePlatform();
    WorldConfig cfg;
    cfg.seed = options_.seed;
    world_ = std::make_unique<World>(cfg);
    installStandardSystems(*world_);
}

void TestWorld::end() {
    // Makes a second call harmless, such as the destructor's after an explicit end.
    if (!world_) return;
    world_.reset();
    releasePlatform();
}

void TestWorld::restart() {
    end();
    startWorld();
}

void TestWorld::frames(int n, double dt) {
    for (int i = 0; i < n; ++i)
        world_->frame(dt);
}

void TestWorld::advance(double seconds, double dt) {
    double done = 0;
    while (seconds - done > 1e-9) {
        // With 0.04 seconds and dt 1/60 this gives two full frames and a last one of about 0.0067.
        // dt must be positive, or the loop never finishes.
        double step = std::min(dt, seconds - done);
        world_->frame(step);
        done += step;
    }
}

void TestWorld::configurePlatform() {
    Application::configure(
        {.dataPath = dataDir_, .persistentDataPath = persistentDir_, .identifier = options_.identifier});
    urlOpener_ = std::make_shared<RecordingUrlOpener>();
    Application::setUrlOpener(urlOpener_);
    PlayerPrefs::open(persistentDir_);
    audio_ = std::make_shared<RecordingAudioBackend>();
    Audio::setBackend(audio_);
}

void TestWorld::releasePlatform() {
    // The world's teardown (quit notices, onDestroy) may still have saved preferences; only now close.
    WebRequest::abortAll();
    PlayerPrefs::close();
    Application::reset();
    Audio::setBackend(nullptr);
}

void TestWorld::setTimeScale(float s) {
    Time::setTimeScale(s);
}

} // namespace engine::testing
