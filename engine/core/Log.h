#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Severity of one log line.
enum class LogLevel { Info, Warning, Error };

/// One captured log line.
struct LogLine {
    LogLevel level;   ///< how severe
    std::string text; ///< the line as written, without prefix
};

/// The game's log: information, warning and error lines to standard error and to attached captures.
class Log {
public:
    /// Writes an information line.
    static void info(std::string_view text);
    /// Writes a warning line.
    static void warning(std::string_view text);
    /// Writes an error line.
    static void error(std::string_view text);
    /// Writes a line of the given level.
    static void write(LogLevel level, std::string_view text);

    /// Turns the standard-error echo on or off (tests keep it off unless asked).
    static void setEchoToStderr(bool on);
    /// Whether lines are echoed to standard error.
    static bool echoToStderr();

    /// Receives every line written while attached.
    using Sink = std::function<void(const LogLine&)>;
    /// Attaches a sink; answers an id for `detach`.
    static int attach(Sink sink);
    /// Detaches a sink attached earlier.
    static void detach(int id);
};

/// Collects every log line written while it lives; tests assert on its lines.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Every line captured so far, in order.
    const std::vector<LogLine>& lines() const { return lines_; }
    /// Whether a line with exactly this text was captured (any level, or the given one).
    bool contains(std::string_view text) const;
    /// Whether a line with exactly this text and level was captured.
    bool contains(LogLevel level, std::string_view text) const;
    /// How many lines with exactly this text were captured.
    int count(std::string_view text) const;
    /// Whether any captured line contains this fragment.
    bool containsFragment(std::string_view fragment) const;
    /// Number of lines of a level.
    int countLevel(LogLevel level) const;
    /// Forgets the lines captured so far.
    void clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
    int id_ = 0;
};

} // namespace engine
