/*
 * Keeps the process-wide settings, the URL opener and the quit flag in one state object that the
 * static methods share. A mutex guards the settings and the opener, while the quit flag is atomic
 * and needs no lock. The folder getters answer the configured value or work out a default during
 * the call. openURL checks the text first and then hands it to the current opener.
 */
#include "engine/platform/Application.h"

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/XdgUrlOpener.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <utility>

#include <pwd.h>
#include <unistd.h>

namespace engine {
namespace fs = std::filesystem;

namespace {

struct ApplicationState {
    std::mutex mutex;
    ApplicationConfig config;     // as configured, empty fields included
    bool persistentReady = false; // the persistent folder was created for the current setting
    std::shared_ptr<UrlOpener> opener;
    std::atomic<bool> quitRequested{false};
};

ApplicationState& state() {
    static ApplicationState s;
    return s;
}

std::string homeFolder() {
    // An unset or empty HOME falls through to the user database; an empty answer means neither
    // gave a home.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return {};
}

/// RFC 3986 scheme followed by ':' and no whitespace or control characters anywhere.
bool looksLikeUrl(std::string_view url) {
    auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t colon = url.find(':');
    // The first character must be a letter: "x1:a" passes, "1x:a" and ":a" do not. The loop can
    // therefore start at index 1.
    if (colon == std::string_view::npos || colon == 0 || !alpha(url[0])) return false;
    for (std::size_t i = 1; i < colon; ++i) {
        char c = url[i];
        if (!alpha(c) && !digit(c) && c != '+' && c != '-' && c != '.') return false;
    }
    if (colon + 1 == url.size()) return false;
    // Read as unsigned, a UTF-8 byte such as 0xC3 is 195 and passes; as a negative signed char it
    // would count as a control character.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

} // namespace

void Application::configure(ApplicationConfig config) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.config = std::move(config);
    // Makes the next persistentDataPath call create the newly configured folder, even if the
    // previous one was ready.
    s.persistentReady = false;
}

void Application::reset() {
    auto& s = state();
    {
        std::lock_guard lock(s.mutex);
        s.config = {};
        s.persistentReady = false;
        s.opener.reset();
    }
    s.quitRequested = false;
}

fs::path Application::dataPath() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.config.dataPath.empty() ? defaultDataPath() : s.config.dataPath;
}

fs::path Application::persistentDataPath() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // The default is worked out while the lock is held, so it must not call anything that takes
    // this non-recursive mutex again.
    fs::path path =
        s.config.persistentDataPath.empty() ? defaultPersistentDataPath() : s.config.persistentDataPath;
    // A failed creation leaves the flag false, so the next call tries again; the path is answered
    // either way.
    if (!s.persistentReady) {
        if (auto made = Files::createFolder(path); !made)
            Log::warning("Application: persistent data folder unavailable: " + made.error);
        else
            s.persistentReady = true;
    }
    return path;
}

std::string Application::identifier() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.config.identifier.empty() ? std::string(kDefaultIdentifier) : s.config.identifier;
}

fs::path Application::defaultDataPath() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return fs::path("assets");
    return exe.parent_path() / "assets";
}

fs::path Application::defaultPersistentDataPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The base-directory convention says relative values are to be ignored.
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "iron-precinct";
    std::string home = homeFolder();
    if (home.empty()) return fs::current_path() / ".iron-precinct";
    return fs::path(home) / ".local" / "share" / "iron-precinct";
}

bool Application::openURL(const std::string& url) {
    if (!looksLikeUrl(url)) {
        Log::warning("Application: refusing to open \"" + url + "\": not a URL");
        return false;
    }
    // urlOpener answers its own shared_ptr, so open runs without the lock and the opener stays
    // alive if another thread replaces it meanwhile.
    return urlOpener()->open(url);
}

void Application::setUrlOpener(std::shared_ptr<UrlOpener> opener) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.opener = std::move(opener);
}

std::shared_ptr<UrlOpener> Application::urlOpener() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.opener) s.opener = std::make_shared<XdgUrlOpener>();
    return s.opener;
}

void Application::quit() {
    state().quitRequested = true;
}

bool Application::isQuitRequested() {
    return state().quitRequested;
}

} // namespace engine
