#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/Input.h"

namespace engine {

/// A recorded play: how it started and, frame by frame, every input the engine took and the frame's time,
/// so that a replay runs the same simulation.
///
/// The file is line-based text. The first line names the format and its version; settings follow, then
/// the inputs of each frame before the line of that frame, and `end`:
///
///   iron-precinct-input 1
///   seed 1
///   frontend campaign
///   scene GamePlay
///   screen 1280 720
///   fixed 0.02
///   key down W                      a device event (key, mouse, scroll, touch, pad)
///   pointer down -1 640 360         an interface pointer change
///   do click "OnPause"              a script's action, replayed as the script ran it
///   frame 0.016666666666666666      runs a frame of that many seconds
///   end
///
/// Numbers are written so that they read back exactly. Blank lines and lines starting with '#' are
/// skipped. A file without `end` (a play that crashed) replays up to its last frame.
class InputRecording {
public:
    /// The version this game writes and reads.
    static constexpr int kVersion = 1;
    /// The first word of the first line.
    static constexpr std::string_view kMagic = "iron-precinct-input";

    /// How the play started.
    struct Start {
        std::uint64_t seed = 1;       ///< seed of the random source
        std::string frontEnd;         ///< front end ("campaign", "garage")
        std::string scene;            ///< scene the play started in
        glm::ivec2 screen{1280, 720}; ///< screen size in pixels
        double fixedDeltaTime = 0.02; ///< length of a fixed step
    };

    /// One input of a frame.
    struct Entry {
        /// What the input is.
        enum class Kind { Device, Pointer, Action };
        Kind kind = Kind::Device; ///< which of the fields below holds it
        InputEvent event;         ///< Device: the event as the engine applied it
        int pointerId = -1;       ///< Pointer: -1 for the mouse, else a finger
        int pointerPhase = 0;     ///< Pointer: 0 down, 1 move, 2 up
        glm::vec2 position{0};    ///< Pointer: where, in screen pixels
        std::string action;       ///< Action: the script's line as the game reads it
        int line = 0;             ///< line of the file it came from
    };

    /// One frame: its inputs, then its time.
    struct Frame {
        std::vector<Entry> inputs; ///< applied before the frame runs, in order
        double seconds = 0;        ///< unscaled length of the frame
        int line = 0;              ///< line of the file it came from
    };

    Start start;               ///< how the play started
    std::vector<Frame> frames; ///< every frame, in order
    bool complete = false;     ///< whether the file ended with `end`

    /// Reads a recording; on a malformed text, none and "line N: reason" in `error`.
    static std::optional<InputRecording> parse(std::string_view text, std::string& error);

    /// The lines before the first frame (each ends in a newline).
    static std::string startText(const Start& start);
    /// The line of a device event.
    static std::string eventLine(const InputEvent& event);
    /// The line of an interface pointer change (phase 0 down, 1 move, 2 up).
    static std::string pointerLine(int pointerId, int phase, glm::vec2 position);
    /// The line of a script's action.
    static std::string actionLine(std::string_view action);
    /// The line that runs a frame of `seconds`.
    static std::string frameLine(double seconds);
    /// The last line.
    static std::string endLine();
};

} // namespace engine
