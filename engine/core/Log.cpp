/*
 * Sends each line to standard error, when the echo is on, and to the attached sinks, with one
 * shared state behind a mutex. The level helpers all end in write, which copies what it needs
 * under the lock and does its output after releasing it. LogCapture is a sink tied to an object's
 * lifetime: it attaches on construction, detaches on destruction and answers queries from the
 * lines gathered between.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace engine {
namespace {
struct LogState {
    std::mutex mutex;
    bool echo = true;
    int nextId = 1;
    std::vector<std::pair<int, Log::Sink>> sinks;
};
// Built on first use, so logging works even from the initialisers of other statics.
LogState& logState() {
    static LogState s;
    return s;
}
const char* prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "[info] ";
    case LogLevel::Warning:
        return "[warning] ";
    case LogLevel::Error:
        return "[error] ";
    }
    return "";
}
} // namespace

void Log::info(std::string_view text) {
    write(LogLevel::Info, text);
}
void Log::warning(std::string_view text) {
    write(LogLevel::Warning, text);
}
void Log::error(std::string_view text) {
    write(LogLevel::Error, text);
}

void Log::write(LogLevel level, std::string_view text) {
    LogLine line{level, std::string(text)};
    // Sinks run from a copy with the mutex free, so one may log, attach or detach without
    // deadlocking on this non-recursive mutex. A sink attached meanwhile first sees a later line.
    std::vector<Sink> sinks;
    bool echo = false;
    {
        std::lock_guard lock(logState().mutex);
        echo = logState().echo;
        for (auto& [id, sink] : logState().sinks)
            sinks.push_back(sink);
    }
    if (echo) std::fprintf(stderr, "%s%s\n", prefix(level), line.text.c_str());
    for (auto& sink : sinks)
        sink(line);
}

void Log::setEchoToStderr(bool on) {
    std::lock_guard lock(logState().mutex);
    logState().echo = on;
}

bool Log::echoToStderr() {
    std::lock_guard lock(logState().mutex);
    return logState().echo;
}

int Log::attach(Sink sink) {
    std::lock_guard lock(logState().mutex);
    // Ids count up from 1, so 0 never names a sink; detach ignores an id it can't find.
    int id = logState().nextId++;
    logState().sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::detach(int id) {
    std::lock_guard lock(logState().mutex);
    auto& sinks = logState().sinks;
    for (auto it = sinks.begin(); it != sinks.end(); ++it) {
        if (it->first == id) {
            sinks.erase(it);
            return;
        }
    }
}

LogCapture::LogCapture() {
    // The sink holds this object's address, so a capture must stay where it was built.
    id_ = Log::attach([this](const LogLine& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() {
    Log::detach(id_);
}

bool LogCapture::contains(std::string_view text) const {
    return count(text) > 0;
}

bool LogCapture::contains(LogLevel level, std::string_view text) const {
    for (const auto& l : lines_)
        if (l.level == level && l.text == text) return true;
    return false;
}

int LogCapture::count(std::string_view text) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.text == text) ++n;
    return n;
}

bool LogCapture::containsFragment(std::string_view fragment) const {
    for (const auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

int LogCapture::countLevel(LogLevel level) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.level == level) ++n;
    return n;
}

} // namespace engine
