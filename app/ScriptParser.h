#pragma once
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Message.h"
#include "engine/input/KeyCode.h"

namespace app {

/// One line of a script, read and checked: the command, its words and its numbers. Whether the named
/// button, object or scene exists is for the driver to find when it runs the command.
struct ScriptCommand {
    /// Every command a script knows.
    enum class Kind {
        None, ///< a blank line or a comment
        Wait,
        Sleep,
        Frames,
        Click,
        Key,
        Hold,
        Axis,
        Pointer,
        Send,
        Load,
        Text,
        Pref,
        State,
        Screenshot,
        Tap,
        Focus,
        Resize,
        Quit
    };
    Kind kind = Kind::None;         ///< what to do
    std::string name;               ///< the command word as written
    std::vector<std::string> words; ///< every word of the line, the command first
    std::string target;  ///< Click/Tap/Load/Text/Pref/Screenshot: the rest of the line; Axis/Send: the name
    double seconds = 0;  ///< Wait, Hold
    long long count = 0; ///< Frames
    engine::KeyCode key = engine::KeyCode::None; ///< Key, Hold
    bool clearAxis = false;                      ///< Axis: "clear" instead of a value
    float value = 0;                             ///< Axis
    glm::vec2 point{0};                          ///< Pointer: screen pixels
    bool focused = true;                         ///< Focus: whether the window has the focus
    glm::ivec2 size{0};                          ///< Resize: the window's new size in pixels
    std::string message;                         ///< Send: the message's name
    engine::MessageValue messageValue;           ///< Send: the value (none when not given)
};

/// Reads script lines into commands, refusing what no run could mean: unknown commands, missing or extra
/// words, numbers that are not numbers or lie outside their range (a wait beyond a day, an axis beyond
/// -1..1, a point off the screen, a message value beyond its type's range). Needs no running game.
class ScriptParser {
public:
    /// The longest `wait` or `hold`, in seconds.
    static constexpr double kMaxWait = 24 * 3600;
    /// The longest `sleep`, in seconds of real time.
    static constexpr double kMaxSleep = 60;
    /// The most `frames` one line runs.
    static constexpr long long kMaxFrames = 10'000'000;
    /// The smallest and largest side of a `resize`, in pixels.
    static constexpr int kMinSide = 64, kMaxSide = 16384;

    /// Reads one line for a screen of `screen` pixels; none with the reason in `error` when it is refused.
    static std::optional<ScriptCommand> parse(const std::string& line, glm::ivec2 screen, std::string& error);
    /// Splits a line into words; double quotes group words, a backslash escapes a quote. False on an
    /// unclosed quote.
    static bool split(const std::string& line, std::vector<std::string>& words);
    /// The words back as a line that `split` reads the same (words with blanks, quotes or '#' quoted).
    static std::string join(const std::vector<std::string>& words);
};

} // namespace app
