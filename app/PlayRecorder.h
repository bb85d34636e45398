#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/input/InputRecording.h"

namespace engine {
class World;
}

namespace app {

/// Writes a play to a recording file as it goes: how it started, then every frame's inputs (device events
/// as the engine applied them, interface pointer changes as they were dispatched, a script's actions) and
/// the frame's time. Each frame is flushed, so a play that crashes leaves its frames up to the crash.
class PlayRecorder {
public:
    /// Opens `file` for writing; `ok()` tells whether that worked.
    explicit PlayRecorder(const std::filesystem::path& file);
    /// Whether the file is open and every write so far succeeded.
    bool ok() const { return out_.good(); }
    /// Writes the start (once, before the first frame).
    void begin(const engine::InputRecording::Start& start);
    /// Listens to the inputs of `world`'s frames (every new world of the play: a front-end switch makes one).
    void attach(engine::World& world);
    /// Notes a script's action, done before the next frame.
    void action(const std::string& line);
    /// Writes the frame just run, of `seconds`, after the inputs it took.
    void frameDone(double seconds);
    /// Writes the state the play ended in as a comment and the last line, and closes the file.
    void finish(const std::string& finalState);

private:
    std::ofstream out_;
    std::vector<std::string> pending_;
    bool finished_ = false;
};

} // namespace app
