#pragma once
#include "engine/platform/Bytes.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

/// An asynchronous GET of a `file://`, `http://` or `https://` URL, advanced by the frame loop.
///
/// A `WebRequest` is a handle: copies share one request, and a request that was sent stays alive until
/// it completes even when every handle is dropped. Nothing blocks: `send()` only queues the transfer,
/// `pollAll()` (called once per frame by the frame loop) moves every transfer on as far as it can without
/// waiting, and the request reads `isDone()` from the poll in which it completed. A routine waits for it
/// with a wait-until on `isDone()`.
///
/// Only the three schemes above are fetched; redirects are followed between http and https only. A body
/// may be at most `maxBodyBytes()` long (16 MiB unless set): a longer one, declared or streamed, stops the
/// transfer as a DataProcessingError and nothing of it is kept. Use from the main thread only.
class WebRequest {
public:
    /// How a request ended.
    enum class Result {
        InProgress,         ///< not sent yet, or still running
        Success,            ///< the body arrived (and, for http, the status was below 400)
        ConnectionError,    ///< no answer: refused, unreachable, timed out, file missing, aborted, bad URL
        ProtocolError,      ///< the server answered with an HTTP status of 400 or more
        DataProcessingError ///< an answer came but could not be received or decoded
    };

    /// A request for a URL, not yet sent.
    explicit WebRequest(std::string url);

    /// The URL asked for.
    const std::string& url() const;
    /// Sets the time the whole transfer may take, in seconds (default 30; 0 waits forever). Before `send`.
    void setTimeout(double seconds);
    /// The time the whole transfer may take, in seconds.
    double timeout() const;
    /// The largest body the request accepts, in bytes (decoded size; default `kDefaultMaxBodyBytes`).
    /// Before `send`.
    void setMaxBodyBytes(std::size_t bytes);
    /// The largest body the request accepts, in bytes.
    std::size_t maxBodyBytes() const;
    /// The largest body a request accepts unless told otherwise: 16 MiB.
    static constexpr std::size_t kDefaultMaxBodyBytes = std::size_t{16} << 20;

    /// Starts the transfer; it advances in later `pollAll` calls. Sending twice is ignored with a warning.
    void send();
    /// Stops a running transfer; it ends as a ConnectionError "Request aborted".
    void abort();
    /// Whether `send` was called.
    bool isSent() const;
    /// Whether the request has completed (successfully or not).
    bool isDone() const;
    /// How the request ended; InProgress until it is done.
    Result result() const;
    /// The HTTP status of the answer (0 before an answer, and for `file://`).
    long responseCode() const;
    /// Why the request failed; empty while running and on success.
    const std::string& error() const;
    /// The body received (also the body of an HTTP error answer).
    const Bytes& bytes() const;
    /// The body received, as text.
    std::string text() const;

    /// Moves every running transfer on without waiting and completes those that have finished.
    /// The frame loop calls this once per frame.
    static void pollAll();
    /// How many sent requests have not completed yet.
    static int inFlightCount();
    /// Aborts every running transfer (world teardown, quit).
    static void abortAll();

    /// The `file://` URL of a local path, with the characters a URL cannot hold percent-encoded.
    static std::string fileUrl(const std::filesystem::path& path);
    /// A short name of a result, for log lines ("Success", "ConnectionError", ...).
    static const char* resultName(Result result);

    /// The shared state of one request (defined by the implementation).
    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace engine
