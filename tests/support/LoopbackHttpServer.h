#pragma once
// An HTTP/1.1 server on a loopback port for tests that download: canned answers per path, which a test
// may change while it runs, and it can be taken down and brought back on the same port to play an
// unreachable host. One thread accepts and answers connections one at a time.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

class LoopbackHttpServer {
public:
    /// What the server answers for a path.
    struct Reply {
        int status = 200; ///< HTTP status
        std::string body; ///< the body sent
    };

    /// Starts serving on a free loopback port.
    LoopbackHttpServer() { start(0); }
    ~LoopbackHttpServer() { stop(); }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    /// Sets the answer for a path ("/com.example.game.zip"); unknown paths get 404.
    void route(const std::string& path, Reply reply) {
        std::lock_guard lock(mutex_);
        routes_[path] = std::move(reply);
    }
    /// "http://127.0.0.1:PORT", the address of the server without a path.
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    /// How many requests for a path arrived so far.
    int hits(const std::string& path) {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const auto& p : paths_)
            n += p == path;
        return n;
    }
    /// Stops listening: connections to the port are refused until `restart`.
    void stop() {
        if (!thread_.joinable()) return;
        stopping_ = true;
        thread_.join();
        ::close(listener_);
        listener_ = -1;
    }
    /// Listens again on the same port.
    void restart() { start(port_); }

private:
    void start(int port) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (listener_ < 0) throw std::runtime_error("socket failed");
        int on = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<std::uint16_t>(port));
        socklen_t len = sizeof addr;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(listener_, 16) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            throw std::runtime_error("cannot listen on a loopback port");
        port_ = ntohs(addr.sin_port);
        stopping_ = false;
        thread_ = std::thread([this] {
            while (!stopping_) {
                pollfd p{listener_, POLLIN, 0};
                if (::poll(&p, 1, 10) <= 0) continue;
                const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
                if (fd >= 0) serve(fd);
            }
        });
    }

    void serve(int fd) {
        std::string request;
        char buffer[2048];
        while (request.find("\r\n\r\n") == std::string::npos) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 2000) <= 0) break;
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0) break;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        // "GET /path HTTP/1.1"
        const auto first = request.find(' ');
        const auto second = first == std::string::npos ? first : request.find(' ', first + 1);
        const std::string path =
            second == std::string::npos ? "" : request.substr(first + 1, second - first - 1);
        Reply reply{404, "not here"};
        {
            std::lock_guard lock(mutex_);
            paths_.push_back(path);
            if (auto it = routes_.find(path); it != routes_.end()) reply = it->second;
        }
        const std::string out = "HTTP/1.1 " + std::to_string(reply.status) +
                                " Test\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                                std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n" +
                                reply.body;
        for (std::size_t sent = 0; sent < out.size();) {
            const ssize_t n = ::send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
        ::close(fd);
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::map<std::string, Reply> routes_;
    std::vector<std::string> paths_;
};

} // namespace test_support
