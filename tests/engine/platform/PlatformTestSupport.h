#pragma once
// Small fixtures shared by the platform service tests: temporary folders and helper processes.
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform_test {

/// The path of a helper program built from tests/helpers/<name>.cpp.
inline std::string helperPath(const std::string& name) {
    return (std::filesystem::path(IP_TEST_HELPERS_DIR) / name).string();
}

/// Calls `step` until `done` holds or `timeoutSeconds` of real time have passed; answers whether it holds.
/// Between steps the thread pauses briefly so a busy loop does not starve the other side.
inline bool pollUntil(const std::function<bool()>& done, const std::function<void()>& step,
                      double timeoutSeconds = 10.0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        step();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

/// A fresh folder under the system's temporary folder, deleted with everything in it at the end.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ip-platform-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

/// A helper program started with pipes on its standard input and output; killed at the end if still running.
class ChildProcess {
public:
    explicit ChildProcess(std::vector<std::string> args) {
        int out[2], in[2];
        if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(in, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        int err = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        ::close(in[0]);
        stdout_ = out[0];
        stdin_ = in[1];
        if (err != 0) {
            pid_ = -1;
            throw std::runtime_error("cannot start " + args[0] + ": " + std::to_string(err));
        }
    }
    ~ChildProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            wait();
        }
        ::close(stdout_);
        ::close(stdin_);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    /// Reads one line of the child's output; empty when none arrived within `timeoutSeconds` or it ended.
    std::string readLine(double timeoutSeconds = 10.0) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
        std::string line;
        for (;;) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return {};
            pollfd p{stdout_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            char c = 0;
            ssize_t n = ::read(stdout_, &c, 1);
            if (n <= 0) return {};
            if (c == '\n') return line;
            line += c;
        }
    }

    /// The child's process id (-1 once it has been reaped).
    pid_t pid() const { return pid_; }

    /// Kills the child with SIGKILL and reaps it.
    void killNow() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        wait();
    }

    /// Waits for the child to end; answers its wait status.
    int wait() {
        int status = 0;
        if (pid_ > 0) {
            while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
            pid_ = -1;
        }
        return status;
    }

private:
    pid_t pid_ = -1;
    int stdout_ = -1;
    int stdin_ = -1;
};

/// A small tmpfs mounted on a fresh folder, for real full-disk and read-only cases; `mounted()` is false
/// where mounting is not allowed (no root), and the test skips.
class SmallDisk {
public:
    explicit SmallDisk(std::size_t bytes) {
        const std::string options = "size=" + std::to_string(bytes);
        mounted_ = ::mount("tmpfs", folder_.path().c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(folder_.path().c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    /// Whether the tmpfs is in place.
    bool mounted() const { return mounted_; }
    /// The mounted folder.
    const std::filesystem::path& path() const { return folder_.path(); }
    /// Fills every byte left with a file named "filler".
    void fill() {
        const int fd = ::open((path() / "filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        const std::string block(4096, 'x');
        while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
        }
        const std::string byte(1, 'x');
        while (fd >= 0 && ::write(fd, byte.data(), 1) > 0) {
        }
        if (fd >= 0) ::close(fd);
    }
    /// Frees what `fill` took.
    void freeSpace() { ::unlink((path() / "filler").c_str()); }
    /// Remounts the tmpfs read-only (`readOnly`) or writable again; answers whether it worked.
    bool setReadOnly(bool readOnly) {
        const unsigned long flags = readOnly ? MS_REMOUNT | MS_RDONLY : MS_REMOUNT;
        return ::mount(nullptr, path().c_str(), nullptr, flags, nullptr) == 0;
    }

private:
    TempFolder folder_;
    bool mounted_ = false;
};

} // namespace platform_test
