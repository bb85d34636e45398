#include "engine/platform/XdgUrlOpener.h"

#include "engine/core/Log.h"
#include "engine/platform/MarketLink.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace engine {

XdgUrlOpener::XdgUrlOpener(std::string program) : program_(std::move(program)) {}

bool XdgUrlOpener::open(const std::string& url) {
    // A desktop has no store app: a store link opens the store's web page instead.
    std::string target = url;
    if (MarketLink::isMarketLink(url)) {
        auto page = MarketLink::webPageFor(url);
        if (!page) {
            Log::warning("Application: refusing to open the store link \"" + url +
                         "\": not a link to an app, "
                         "a developer or a search");
            return false;
        }
        target = *page;
    }
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);

    // The opener reads nothing from us; give it an empty standard input.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Start it with no blocked signals and default handlers for the ones a game commonly changes.
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGCHLD);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    // The URL is one argument vector element: it is never split or parsed by a shell.
    std::string program = program_;
    std::string argument = target;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    int err = posix_spawnp(&pid, program.c_str(), &actions, &attr, argv, environ);

    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);

    if (err != 0) {
        Log::warning("Application: cannot start " + program_ + " to open a URL: " + std::strerror(err));
        return false;
    }
    // Reap the opener when it exits so it does not linger as a zombie; the game never waits for it.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

} // namespace engine
