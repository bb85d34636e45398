/*
 * Drives WebRequest against file URLs and against a small HTTP server running inside the test
 * process. An HTTP test gives the server a table of paths and canned answers, sends requests to
 * addresses from url(), and pumps either WebRequest::pollAll or whole world frames until the
 * transfer ends. The server answers one connection at a time on its own thread; the request log is
 * shared with the test thread under a mutex, and an atomic flag stops the loop. What a request
 * leaves behind is judged by its result kind, status code, body and error text together.
 */
#include "engine/platform/WebRequest.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/platform/Files.h"
#include "engine/testing/TestWorld.h"
#include "tests/engine/platform/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

using engine::Bytes;
using engine::Files;
using engine::WebRequest;
using engine::testing::TestWorld;
using platform_test::TempFolder;
using Result = WebRequest::Result;

namespace {

/// A tiny HTTP/1.1 server on a loopback port, answering from a table of canned responses on its own thread.
class LoopbackHttpServer {
public:
    /// A canned answer; `hang` keeps the connection open without ever answering.
    struct Response {
        // The route tables fill these fields by position, so their order is part of how the tests
        // are written; a new field belongs at the end, with a default.
        int status = 200;
        std::string body;
        std::string extraHeaders; ///< complete header lines, each ending in "\r\n"
        bool hang = false;
        /// When not 0: no Content-Length, and `body` repeated until this many bytes went out or the client
        /// hung up (SIZE_MAX streams without end).
        std::size_t stream = 0;
    };

    // Binds, listens and reads the port back before the thread starts. When the constructor
    // returns, url() is therefore valid and early connections wait in the backlog. Starting the
    // thread last also means that it sees every member initialised.
    explicit LoopbackHttpServer(std::map<std::string, Response> routes) : routes_(std::move(routes)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (listener_ < 0) throw std::runtime_error("socket failed");
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port, so test runs side by side do not collide;
        // getsockname below tells which port it was.
        addr.sin_port = 0;
        socklen_t len = sizeof addr;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(listener_, 16) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            throw std::runtime_error("cannot listen on a loopback port");
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    // The order matters: the flag ends serve(), which wakes at least every 20 ms when idle, and
    // join waits for the thread. Only then may held_ and listener_ be touched without a lock.
    // Connections of hanging routes stay open until this point, so such a route is silent for as
    // long as the server lives.
    ~LoopbackHttpServer() {
        stop_ = true;
        thread_.join();
        for (int fd : held_)
            ::close(fd);
        ::close(listener_);
    }
    // The thread holds `this` and the object owns its descriptors, so a copy would close them
    // twice.
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    /// The URL of a path on this server.
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    /// The request lines received so far ("GET /ok HTTP/1.1").
    std::vector<std::string> requests() {
        // Hands out a copy made under the lock, because the server thread may append while the
        // caller reads.
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    void serve() {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            // The short timeout is what lets the loop look at stop_ when no client connects. A
            // timeout and a poll error both just go round again.
            if (::poll(&p, 1, 20) <= 0) continue;
            int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) answer(fd);
        }
    }

    // Takes over the descriptor: it is either closed after the answer or moved to held_. Reading
    // stops at the blank line that ends the headers, so a request body is not waited for.
    void answer(int fd) {
        std::string request;
        while (request.find("\r\n\r\n") == std::string::npos) {
            pollfd p{fd, POLLIN, 0};
            // A client that goes quiet for two seconds, or hangs up, ends the reading; what has
            // arrived by then is still parsed and answered.
            if (::poll(&p, 1, 2000) <= 0) break;
            char buffer[1024];
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0) break;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        const std::string line = request.substr(0, request.find("\r\n"));
        {
            // The line is logged before an answer goes out, so a test whose request has completed
            // finds it in the log. For a hanging route the log is the only sign that the request
            // has arrived.
            std::lock_guard lock(mutex_);
            requests_.push_back(line);
        }
        // In "GET /ok HTTP/1.1" the first space is at 3, so start is 4; the next space is at 7,
        // which leaves the three characters "/ok". Without a space, npos + 1 wraps to 0 and the
        // whole line is looked up as the path.
        const std::size_t start = line.find(' ') + 1;
        const std::string path = line.substr(start, line.find(' ', start) - start);
        auto it = routes_.find(path);
        const Response response = it != routes_.end() ? it->second : Response{404, "no route", {}, false};
        if (response.hang) {
            // The descriptor is kept instead of closed, because a close would end the client's
            // request at once where the test wants silence.
            held_.push_back(fd);
            return;
        }
        // A streamed answer states no length, so the client learns where the body ends only from
        // the connection being closed.
        const std::string length =
            response.stream ? "" : "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
        const std::string head = "HTTP/1.1 " + std::to_string(response.status) + " Canned\r\n" + length +
                                 "Connection: close\r\n" + response.extraHeaders + "\r\n";
        bool open = sendAll(fd, head);
        if (!response.stream) {
            if (open) sendAll(fd, response.body);
        } else {
            // Whole bodies are sent, so the total is rounded up to a multiple of the body size: a
            // 1000-byte body with stream = 4000 goes out four times. At SIZE_MAX the loop ends in
            // practice only when the client hangs up or stop_ is set, which is why the destructor
            // can still join.
            for (std::size_t sent = 0; open && !stop_ && sent < response.stream; sent += response.body.size())
                open = sendAll(fd, response.body);
        }
        ::close(fd);
    }

    // Loops because send may take only part of the data. MSG_NOSIGNAL turns a write to a closed
    // connection into an error return; without it, SIGPIPE would by default kill the test process.
    static bool sendAll(int fd, const std::string& out) {
        for (std::size_t sent = 0; sent < out.size();) {
            ssize_t n = ::send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }

    // Not changed after construction, so the server thread reads it without a lock.
    std::map<std::string, Response> routes_;
    int listener_ = -1;
    int port_ = 0;
    // Set by the destroying thread and read by the server thread, hence atomic.
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::vector<int> held_; // connections of hanging routes, only touched by the server thread until join
    // Guards requests_.
    std::mutex mutex_;
    std::vector<std::string> requests_;
};

/// A loopback port with nothing listening on it.
int closedPort() {
    // The bind serves only to learn a free port number, as sin_port is left at 0. The socket never
    // listens and is closed before returning, so connecting to that port is refused.
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

/// Sends a request and polls it until it completes; fails the test if it never does.
WebRequest fetch(const std::string& url, double timeout = 0) {
    WebRequest request(url);
    // With the default of 0 the request keeps whatever timeout it was made with.
    if (timeout > 0) request.setTimeout(timeout);
    request.send();
    // The transfer advances only inside pollAll, so the wait has to pump it. EXPECT is used
    // because gtest's ASSERT macros do not compile in a function that returns a value.
    EXPECT_TRUE(platform_test::pollUntil([&] { return request.isDone(); }, [] { WebRequest::pollAll(); }))
        << url << " never completed";
    return request;
}

/// Waits in a routine for a request, as game code does, and notes the frame it resumed in.
struct Downloader : engine::Behaviour {
    // Lives in the component and not in the routine, so the test can watch the same request from
    // outside. It is empty until download() runs.
    std::optional<WebRequest> request;
    std::uint64_t resumedInFrame = 0;
    std::string textSeen;

    // The url is taken by value, so the routine owns its copy; a reference could dangle once the
    // caller's temporary is gone.
    engine::Routine download(std::string url) {
        request.emplace(std::move(url));
        request->send();
        co_await engine::waitUntil([this] { return request->isDone(); });
        resumedInFrame = engine::Time::frameCount();
        textSeen = request->text();
    }
};

} // namespace

TEST(PlatformWebRequest, FileUrlsGiveTheFileAsBytesAndAsText) {
    TempFolder dir;
    // The name is chosen for characters that need escaping in a URL: a raw '#' would start a
    // fragment and cut the path short, and '%' would read as the start of an escape.
    const auto path = dir / "campaign data #1 (100%).json";
    // The 0x00 shows that neither bytes() nor text() stops at a terminator, and the 0xff that data
    // which is not valid UTF-8 passes through unchanged.
    Bytes contents = {'{', '"', 'a', '"', ':', '1', '}', 0x00, 0xff, '\n'};
    ASSERT_TRUE(Files::write(path, contents));

    const std::string url = WebRequest::fileUrl(path);
    EXPECT_EQ(url.rfind("file:///", 0), 0u) << url;
    EXPECT_EQ(url.find(' '), std::string::npos) << url;

    WebRequest request = fetch(url);
    EXPECT_EQ(request.result(), Result::Success) << request.error();
    EXPECT_TRUE(request.error().empty());
    EXPECT_EQ(request.bytes(), contents);
    EXPECT_EQ(request.text(), std::string(contents.begin(), contents.end()));
    // No HTTP answer is involved, so the code stays 0 even on success; result() is what tells
    // success here.
    EXPECT_EQ(request.responseCode(), 0);
    EXPECT_EQ(WebRequest::inFlightCount(), 0);
}

TEST(PlatformWebRequest, NothingHappensUntilPolledAndAMissingFileIsAConnectionError) {
    TempFolder dir;
    WebRequest request(WebRequest::fileUrl(dir / "missing.plist"));
    EXPECT_FALSE(request.isSent());
    request.send();
    EXPECT_TRUE(request.isSent());
    EXPECT_FALSE(request.isDone()) << "send only queues the transfer";
    EXPECT_EQ(request.result(), Result::InProgress);
    // A queued request counts as in flight before its first poll. The count has to return to 0
    // after a failure as well, which the last line checks.
    EXPECT_EQ(WebRequest::inFlightCount(), 1);

    ASSERT_TRUE(platform_test::pollUntil([&] { return request.isDone(); }, [] { WebRequest::pollAll(); }));
    EXPECT_EQ(request.result(), Result::ConnectionError);
    EXPECT_FALSE(request.error().empty());
    EXPECT_TRUE(request.bytes().empty());
    EXPECT_EQ(WebRequest::inFlightCount(), 0);
}

TEST(PlatformWebRequest, HttpAnswersAndFailuresAreToldApart) {
    LoopbackHttpServer server({
        {"/ok", {200, "hello", {}, false}},
        {"/missing", {404, "not here", {}, false}},
        {"/broken", {500, "server fault", {}, false}},
        {"/moved", {302, "", "Location: /ok\r\n", false}},
        {"/to-disk", {302, "", "Location: file:///etc/hostname\r\n", false}},
        {"/silent", {200, "", {}, true}},
    });
    struct Case {
        std::string url;
        Result result;
        // 0 means that no HTTP answer arrived. The refused redirect to a file keeps 302, the last
        // status received, although its result is a connection error.
        long status;
        std::string body;
        // Only the silent route sets one; without it that request would have no reason to
        // complete.
        double timeout = 0;
    };
    const Case cases[] = {
        {server.url("/ok"), Result::Success, 200, "hello"},
        {server.url("/missing"), Result::ProtocolError, 404, "not here"},
        {server.url("/broken"), Result::ProtocolError, 500, "server fault"},
        {server.url("/moved"), Result::Success, 200, "hello"},
        // A server can never send us onto the local disk.
        {server.url("/to-disk"), Result::ConnectionError, 302, ""},
        {"http://127.0.0.1:" + std::to_string(closedPort()) + "/ok", Result::ConnectionError, 0, ""},
        {server.url("/silent"), Result::ConnectionError, 0, "", 0.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        WebRequest request = fetch(c.url, c.timeout);
        EXPECT_EQ(request.result(), c.result)
            << WebRequest::resultName(request.result()) << ": " << request.error();
        EXPECT_EQ(request.responseCode(), c.status);
        EXPECT_EQ(request.text(), c.body);
        // An error text is present exactly when the result is not Success. A ProtocolError has a
        // text and still keeps the body the server sent.
        EXPECT_EQ(request.error().empty(), c.result == Result::Success) << request.error();
        if (c.result == Result::ProtocolError) {
            EXPECT_EQ(request.error(), "HTTP error " + std::to_string(c.status));
        }
    }
    // The two hits are the direct request of the first case and the one that followed /moved. The
    // closed port case also names /ok, but it never reaches this server.
    const auto seen = server.requests();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "GET /ok HTTP/1.1"), 2)
        << "the redirect was followed once";
}

TEST(PlatformWebRequest, ARoutineWaitingForARequestResumesInTheFrameItCompletes) {
    LoopbackHttpServer server({{"/catalogue", {200, "three items", {}, false}}});
    TestWorld tw;
    auto* downloader = engine::GameObject::create("downloader")->addComponent<Downloader>();
    downloader->startRoutine(downloader->download(server.url("/catalogue")));

    std::uint64_t completedInFrame = 0;
    ASSERT_TRUE(platform_test::pollUntil([&] { return completedInFrame != 0; },
                                         [&] {
                                             // There is no pollAll here: the world's own frames
                                             // have to drive the transfer.
                                             tw.frames(1);
                                             // The dereference relies on the routine having run as
                                             // far as its wait by the end of the first frame.
                                             if (downloader->request->isDone())
                                                 completedInFrame = engine::Time::frameCount();
                                         }));
    EXPECT_EQ(downloader->request->result(), Result::Success) << downloader->request->error();
    // This pins the order inside a frame: transfers are polled before waiting routines are
    // checked. The other way round, the routine would still be waiting when the loop stops, and
    // resumedInFrame would be 0.
    EXPECT_EQ(downloader->resumedInFrame, completedInFrame);
    EXPECT_EQ(downloader->textSeen, "three items");
}

TEST(PlatformWebRequest, EndingTheWorldAbortsRequestsStillRunning) {
    // Declared before the world, so it is destroyed after it and the connection stays open while
    // end() aborts the request.
    LoopbackHttpServer server({{"/silent", {200, "", {}, true}}});
    TestWorld tw;
    WebRequest request(server.url("/silent"));
    request.send();
    // Let the request reach the server, so it is really in the middle of a transfer.
    ASSERT_TRUE(platform_test::pollUntil([&] { return !server.requests().empty(); }, [&] { tw.frames(1); }));
    EXPECT_FALSE(request.isDone());

    // No poll follows, so end() itself has to finish the request. The handle outlives the transfer
    // and stays readable afterwards.
    tw.end();
    EXPECT_TRUE(request.isDone());
    EXPECT_EQ(request.result(), Result::ConnectionError);
    EXPECT_EQ(request.error(), "Request aborted");
    EXPECT_EQ(WebRequest::inFlightCount(), 0);
}

TEST(PlatformWebRequest, ARequestIsSentOnceAndRunsOnWhenEveryHandleIsDropped) {
    TempFolder dir;
    ASSERT_TRUE(Files::write(dir / "a.txt", std::string_view("a")));
    engine::LogCapture log;
    {
        WebRequest request(WebRequest::fileUrl(dir / "a.txt"));
        request.send();
        // The second send logs a warning and starts nothing, which is why the count below is 1 and
        // not 2.
        request.send();
        EXPECT_EQ(log.countLevel(engine::LogLevel::Warning), 1);
    }
    EXPECT_EQ(WebRequest::inFlightCount(), 1);
    // With the last handle gone, the in-flight count is the only sign left that the transfer has
    // finished.
    ASSERT_TRUE(platform_test::pollUntil([] { return WebRequest::inFlightCount() == 0; },
                                         [] { WebRequest::pollAll(); }));
}

TEST(PlatformWebRequest, ABodyOverItsLimitFailsWhetherDeclaredOrStreamed) {
    // Chunks of 1000 bytes against the limit of 4000 set below: four chunks fit exactly, and a
    // fifth goes over. That separates /fits from /endless.
    const std::string chunk(1000, 'x');
    LoopbackHttpServer server({
        {"/declared", {200, std::string(5000, 'd'), {}, false}},
        {"/endless", {200, chunk, {}, false, SIZE_MAX}},
        {"/fits", {200, chunk, {}, false, 4000}},
        {"/error-page", {503, std::string(5000, 'e'), {}, false}},
    });
    TempFolder dir;
    ASSERT_TRUE(Files::write(dir / "big.bin", std::string_view(std::string(5000, 'f'))));
    struct Case {
        std::string url;
        Result result;
        // A body over the limit is dropped whole, so the failing cases expect 0 bytes and not the
        // first 4000. For /error-page the limit also outranks the 503 status: the result is
        // DataProcessingError, not ProtocolError.
        std::size_t bodySize;
    };
    const Case cases[] = {
        {server.url("/declared"), Result::DataProcessingError, 0},
        {server.url("/endless"), Result::DataProcessingError, 0},
        {server.url("/fits"), Result::Success, 4000}, // exactly at the limit, with no length told
        {server.url("/error-page"), Result::DataProcessingError, 0},
        {WebRequest::fileUrl(dir / "big.bin"), Result::DataProcessingError, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        WebRequest request(c.url);
        EXPECT_EQ(request.maxBodyBytes(), WebRequest::kDefaultMaxBodyBytes);
        request.setMaxBodyBytes(4000);
        request.send();
        ASSERT_TRUE(
            platform_test::pollUntil([&] { return request.isDone(); }, [] { WebRequest::pollAll(); }));
        EXPECT_EQ(request.result(), c.result)
            << WebRequest::resultName(request.result()) << ": " << request.error();
        EXPECT_EQ(request.bytes().size(), c.bodySize);
        if (c.result != Result::Success) {
            EXPECT_EQ(request.error(), "the response is larger than the limit of 4000 bytes");
        }
    }
    EXPECT_EQ(WebRequest::inFlightCount(), 0);
}
