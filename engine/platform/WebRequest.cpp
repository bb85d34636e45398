/*
 * Runs HTTP and file transfers without blocking, on one libcurl multi handle shared by the whole
 * process. send() sets up a transfer and lists it in the pump; pollAll() moves the listed
 * transfers on, receive() collects their bytes during that call, and finished ones are classified
 * and completed. A transfer makes no progress between polls. The list shares ownership of each
 * state, because curl holds raw pointers into it. No lock guards any of this, so calls must not
 * overlap between threads.
 */
#include "engine/platform/WebRequest.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include <curl/curl.h>

namespace engine {

/// Shared state of one request; the pump holds it while the transfer runs.
struct WebRequest::State {
    std::string url;
    // In seconds; 0 means no time limit.
    double timeout = 30.0;
    std::size_t maxBody = WebRequest::kDefaultMaxBodyBytes;
    bool bodyTooLarge = false; // the write callback stopped the transfer at the cap
    // Set once by send() and never cleared; from then on the timeout and body limit are frozen.
    bool sent = false;
    bool done = false;
    Result result = Result::InProgress;
    long responseCode = 0;
    std::string error;
    Bytes body;
    // Non-null only while a transfer exists; Pump::release frees it.
    CURL* easy = nullptr;
    // curl writes into this during the transfer, so it has to live as long as the easy handle.
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

namespace {

using State = WebRequest::State;
using Result = WebRequest::Result;

/// The multi handle and the transfers that run on it.
struct Pump {
    CURLM* multi = nullptr;
    std::vector<std::shared_ptr<State>> inFlight;

    Pump() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        // Can be null on failure; send() checks for that before using it.
        multi = curl_multi_init();
    }
    ~Pump() {
        for (auto& s : inFlight)
            release(*s);
        inFlight.clear();
        if (multi) curl_multi_cleanup(multi);
    }
    Pump(const Pump&) = delete;
    Pump& operator=(const Pump&) = delete;

    /// Detaches and frees the transfer of a request.
    void release(State& s) {
        if (!s.easy) return;
        // curl wants an easy handle taken off the multi handle before it is cleaned up.
        if (multi) curl_multi_remove_handle(multi, s.easy);
        curl_easy_cleanup(s.easy);
        s.easy = nullptr;
    }

    /// Marks a request done and stops tracking it.
    void complete(const std::shared_ptr<State>& keep, Result result, std::string error) {
        State& s = *keep;
        // Goes first, so curl holds no pointer into the state once the request counts as done.
        release(s);
        s.result = result;
        s.error = std::move(error);
        s.done = true;
        // The request may not be listed: send() also completes requests whose transfer could not
        // be created.
        auto it = std::find(inFlight.begin(), inFlight.end(), keep);
        if (it != inFlight.end()) inFlight.erase(it);
    }

    std::shared_ptr<State> find(const State* raw) {
        // Compares addresses without dereferencing raw, and answers an owning pointer to the
        // match.
        for (auto& s : inFlight)
            if (s.get() == raw) return s;
        return nullptr;
    }
};

Pump& pump() {
    static Pump p;
    return p;
}

std::size_t receive(char* data, std::size_t size, std::size_t count, void* user) {
    auto* s = static_cast<State*>(user);
    const std::size_t n = size * count;
    // The subtraction cannot wrap, as the body never grows past the limit and the limit is fixed
    // after send. With a limit of 10 and 8 bytes held, a chunk of 3 exceeds the 2 left and stops
    // the transfer.
    if (n > s->maxBody - s->body.size()) {
        // returning less than was handed over stops the transfer with a write error
        s->bodyTooLarge = true;
        // Swapping with an empty buffer gives the memory back, which clear() need not do.
        Bytes().swap(s->body);
        return 0;
    }
    s->body.insert(s->body.end(), reinterpret_cast<std::uint8_t*>(data),
                   reinterpret_cast<std::uint8_t*>(data) + n);
    return n;
}

Result classify(CURLcode code, long status) {
    switch (code) {
    case CURLE_OK:
        // curl reports a delivered 404 as CURLE_OK, so the status decides here. A file transfer
        // has status 0 and counts as a success.
        return status >= 400 ? Result::ProtocolError : Result::Success;
    case CURLE_WRITE_ERROR:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_FILESIZE_EXCEEDED:
    case CURLE_OUT_OF_MEMORY:
        return Result::DataProcessingError;
    default:
        return Result::ConnectionError;
    }
}

} // namespace

WebRequest::WebRequest(std::string url) : state_(std::make_shared<State>()) {
    state_->url = std::move(url);
}

const std::string& WebRequest::url() const {
    return state_->url;
}

void WebRequest::setTimeout(double seconds) {
    if (state_->sent) {
        Log::warning("WebRequest: timeout of " + state_->url + " set after send; ignored");
        return;
    }
    // NaN, infinite, zero and negative values all become 0, which curl takes as no timeout.
    state_->timeout = (std::isfinite(seconds) && seconds > 0) ? seconds : 0.0;
}

double WebRequest::timeout() const {
    return state_->timeout;
}

void WebRequest::setMaxBodyBytes(std::size_t bytes) {
    if (state_->sent) {
        Log::warning("WebRequest: body limit of " + state_->url + " set after send; ignored");
        return;
    }
    state_->maxBody = bytes;
}

std::size_t WebRequest::maxBodyBytes() const {
    return state_->maxBody;
}

void WebRequest::send() {
    State& s = *state_;
    if (s.sent) {
        Log::warning("WebRequest: " + s.url + " was already sent");
        return;
    }
    // Set before anything can fail, so a request that fails to start cannot be sent again.
    s.sent = true;
    Pump& p = pump();
    // Start-up failures complete the request at once, so isDone() can be true as soon as send()
    // returns.
    if (!p.multi) {
        p.complete(state_, Result::ConnectionError, "web requests are unavailable");
        return;
    }
    s.easy = curl_easy_init();
    if (!s.easy) {
        p.complete(state_, Result::ConnectionError, "cannot create a transfer");
        return;
    }
    CURL* e = s.easy;
    curl_easy_setopt(e, CURLOPT_URL, s.url.c_str());
    // Only what the game fetches; a server must never redirect us onto the local disk.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "file,http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, ""); // every encoding this libcurl can decode
    curl_easy_setopt(e, CURLOPT_USERAGENT, "IronPrecinct");
    // curl takes whole milliseconds: 1.5 seconds becomes 1500.
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(std::llround(s.timeout * 1000.0)));
    // a declared length over the limit fails before any of the body arrives; the write callback catches
    // bodies that say nothing of their length or grow when decoded (curl reads 0 as no limit)
    if (s.maxBody > 0 && s.maxBody <= static_cast<std::size_t>(std::numeric_limits<curl_off_t>::max()))
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(s.maxBody));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &receive);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &s);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, s.errorBuffer);
    // Lets pollAll() get from a finished easy handle back to its state.
    curl_easy_setopt(e, CURLOPT_PRIVATE, &s);

    // Listed before the handle is added; if adding fails, complete() takes it off the list again.
    p.inFlight.push_back(state_);
    if (CURLMcode mc = curl_multi_add_handle(p.multi, e); mc != CURLM_OK)
        p.complete(state_, Result::ConnectionError, curl_multi_strerror(mc));
}

void WebRequest::abort() {
    // A finished request keeps its result, so a late abort cannot turn a success into an error.
    if (!state_->sent || state_->done) return;
    pump().complete(state_, Result::ConnectionError, "Request aborted");
}

bool WebRequest::isSent() const {
    return state_->sent;
}
bool WebRequest::isDone() const {
    return state_->done;
}
WebRequest::Result WebRequest::result() const {
    return state_->result;
}
long WebRequest::responseCode() const {
    return state_->responseCode;
}
const std::string& WebRequest::error() const {
    return state_->error;
}
const Bytes& WebRequest::bytes() const {
    return state_->body;
}
std::string WebRequest::text() const {
    // Copies the bytes as they came, with no character set conversion.
    return std::string(state_->body.begin(), state_->body.end());
}

void WebRequest::pollAll() {
    Pump& p = pump();
    // Also covers a missing multi handle, since send() lists nothing in that case.
    if (p.inFlight.empty()) return;
    int running = 0;
    CURLMcode mc = curl_multi_perform(p.multi, &running);
    // The failure is only logged; requests stay listed and finished transfers are still collected
    // below.
    if (mc != CURLM_OK)
        Log::error(std::string("WebRequest: transfer pump failed: ") + curl_multi_strerror(mc));

    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(p.multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        State* raw = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
        // This copy keeps the state alive after complete() drops it from the list, which may hold
        // the last other reference.
        std::shared_ptr<State> s = p.find(raw);
        if (!s) continue;
        // Read before complete(), because removing the easy handle from the multi handle
        // invalidates msg.
        const CURLcode code = msg->data.result;
        long status = 0;
        curl_easy_getinfo(s->easy, CURLINFO_RESPONSE_CODE, &status);
        s->responseCode = status;
        const Result result = classify(code, status);
        std::string error;
        // Checked ahead of the general result, since a stop by receive() arrives as a plain write
        // error whose message would not mention the limit.
        if (s->bodyTooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            Bytes().swap(s->body);
            error = "the response is larger than the limit of " + std::to_string(s->maxBody) + " bytes";
            p.complete(s, Result::DataProcessingError, std::move(error));
            continue;
        }
        if (result == Result::ProtocolError)
            error = "HTTP error " + std::to_string(status);
        else if (result != Result::Success)
            error = s->errorBuffer[0] ? std::string(s->errorBuffer) : std::string(curl_easy_strerror(code));
        p.complete(s, result, std::move(error));
    }
}

int WebRequest::inFlightCount() {
    return static_cast<int>(pump().inFlight.size());
}

void WebRequest::abortAll() {
    Pump& p = pump();
    auto running = p.inFlight; // complete() edits the list
    for (auto& s : running)
        p.complete(s, Result::ConnectionError, "Request aborted");
}

std::string WebRequest::fileUrl(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    // If the path cannot be made absolute, it is used as given.
    const std::string raw = (ec ? path : absolute).generic_string();
    static const char* hex = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : raw) {
        // '/' stays as it is so the folders remain separate; the spelled-out ranges do not depend
        // on the locale.
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (keep) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 0xF];
        }
    }
    return url;
}

const char* WebRequest::resultName(Result result) {
    switch (result) {
    case Result::InProgress:
        return "InProgress";
    case Result::Success:
        return "Success";
    case Result::ConnectionError:
        return "ConnectionError";
    case Result::ProtocolError:
        return "ProtocolError";
    case Result::DataProcessingError:
        return "DataProcessingError";
    }
    // Reached only by a value that matches none of the cases above.
    return "Unknown";
}

} // namespace engine
