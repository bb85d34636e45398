#pragma once
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/AppOptions.h"
#include "engine/input/InputRecording.h"
#include "engine/window/FocusPause.h"

namespace engine {
class World;
class SdlWindow;
class RenderBackend;
class RecordingAudioBackend;
} // namespace engine

namespace app {

class PlayRecorder;

/// The running game: the window (unless headless), the renderer, the audio device, one engine world on
/// the chosen front end, and the frame loop.
class GameApp {
public:
    explicit GameApp(AppOptions options);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    /// Runs until the player quits, the script ends or the headless frames are done; answers the exit status.
    int run();

    // --- used by the automation driver
    /// Runs one frame of `dt` seconds.
    void frame(double dt);
    /// Runs frames of the fixed frame time until `seconds` of unscaled time have passed.
    void advance(double seconds);
    /// The fixed frame time of scripted and headless runs.
    static constexpr double kFixedFrame = 1.0 / 60.0;
    /// Draws the world as it is now, without running a frame (for screenshots); false when headless.
    bool redraw();
    /// The renderer, or null when headless.
    engine::RenderBackend* renderer() { return renderer_.get(); }
    /// The recording audio backend, or null when another one is in use.
    engine::RecordingAudioBackend* recordingAudio() { return recording_.get(); }
    /// The front end running now ("campaign" or "garage").
    const std::string& frontEnd() const { return options_.frontEnd; }
    /// Whether the run has a window.
    bool hasWindow() const { return window_ != nullptr; }
    /// Notes a script's action (a line the driver replays) for the recording of the play, if one is made.
    void recordAction(const std::string& line);
    /// The window lost or regained the focus (a script says so; with the devices the window tells): the
    /// game pauses as `FocusPause` describes and runs no frames until the focus is back.
    void setFocus(bool focused);
    /// Gives the window (or the headless screen) a new size in pixels, as a player's resize or a turn of
    /// the phone does.
    void resize(glm::ivec2 size);

private:
    bool openWindow(std::string& why);
    void setUpAudio();
    bool startWorld();
    std::vector<std::string> startScenes() const;
    void endWorld();
    void runFrame(double dt);
    void switchFrontEnd(const std::string& name);
    int runInteractive();
    int runHeadlessShowcase(const std::string& why);
    int runHeadlessTour(const std::string& why);
    int runScript();
    int runBenchmark();
    int runReplay();
    bool loadReplay();
    void beginRecording();
    void endRecording();

    AppOptions options_;
    std::unique_ptr<engine::SdlWindow> window_;
    std::unique_ptr<engine::RenderBackend> renderer_;
    std::shared_ptr<engine::RecordingAudioBackend> recording_;
    std::unique_ptr<engine::World> world_;
    std::chrono::steady_clock::time_point started_;
    std::unique_ptr<PlayRecorder> recorder_;
    std::optional<engine::InputRecording> replay_;
    engine::FocusPause focus_;
};

} // namespace app
