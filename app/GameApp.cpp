/*
 * Owns the window, renderer, audio and world of one run and picks the way it is played:
 * interactive, scripted, replayed, benchmarked, or headless with a printed account. run() settles
 * the options first, then opens the window, sets up the audio and starts the world, since each of
 * these looks at what came before. The modes then move the game through frame(), which stands
 * still while the focus pause holds and otherwise lets the world step, the recorder note the step
 * and a requested front end take over. Switching the front end tears the world down and starts it
 * again from the changed options. A recording has to end while its world still exists, because its
 * last entry is the state report.
 */
#include "app/GameApp.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include <stdlib.h>

#include <nlohmann/json.hpp>

#include "app/BenchmarkScene.h"
#include "app/CampaignTour.h"
#include "app/PlayRecorder.h"
#include "app/ScriptDriver.h"
#include "app/StateReport.h"
#include "app/TransformClipScene.h"
#include "content/FrontEnds.h"
#include "content/campaign/LevelPictures.h"
#include "content/gallery/Gallery.h"
#include "content/garage/GarageScenes.h"
#include "content/sandbox/Sandbox.h"
#include "content/showcase/ShowcaseScene.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/PendingSaves.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderQueue.h"
#include "engine/systems/StandardSystems.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/FocusPause.h"
#include "engine/window/Screen.h"
#include "engine/window/SdlWindow.h"
#include "engine/window/WindowFrameSystem.h"
#include "game/ai/CreatingWayPointSystem.h"
#include "game/ai/EnemyPositionGizmo.h"
#include "game/data/GameSettings.h"
#include "game/gameplay/GamePlayHandler.h"
#include "game/gameplay/garage/GaragePlayFlow.h"
#include "game/missions/SemiMission.h"
#include "kits/touch/TouchControls.h"

#ifndef IP_ASSETS_DIR
// Used when the build does not name the folder. The path is relative, so it is looked up from the
// working directory.
#define IP_ASSETS_DIR "assets"
#endif

namespace app {

namespace {

// The command line wins, then a data folder that really exists at the default place, then the
// build's own assets. The error code keeps a missing folder from throwing.
std::filesystem::path chooseDataDir(const AppOptions& o) {
    if (!o.dataDir.empty()) return o.dataDir;
    std::error_code ec;
    auto beside = engine::Application::defaultDataPath();
    if (std::filesystem::is_directory(beside, ec)) return beside;
    return IP_ASSETS_DIR; // running from the build tree
}

// The window went to the background: the play running in either front end's gameplay scene is paused
// as its pause button does it, so the pause panel is up when the player comes back. A level under its
// briefing, its completion, failure or revive panel, or a wrecked garage run, is left as it is.
bool pauseRunningPlay() {
    // The campaign's handler is asked first and decides alone when it exists; the garage flow is
    // looked at only without one.
    if (auto* level = game::GamePlayHandler::Instance()) {
        if (!level->levelStarted() || level->anyPanelShown()) return false;
        level->OnPause();
        // The answer comes from the panel itself, so it is true only when OnPause() really brought
        // the panel up.
        return level->pausePanel && level->pausePanel->activeSelf();
    }
    if (auto* garage = game::GaragePlayFlow::Instance()) {
        if (garage->paused()) return false;
        garage->OnPause();
        return garage->paused();
    }
    return false;
}

} // namespace

// The clock is read at construction, so the start-up time of a benchmark includes opening the
// window and loading the scene. The focus pause gets pauseRunningPlay as the function that stops
// the play.
GameApp::GameApp(AppOptions options)
    : options_(std::move(options)), started_(std::chrono::steady_clock::now()), focus_(pauseRunningPlay) {}

// The recording is ended first because its closing state report is taken from the world. The
// display hook captures this object, so it must be gone before the window and the object are.
GameApp::~GameApp() {
    endRecording();
    endWorld();
    engine::Audio::setBackend(nullptr);
    game::GameSettings::setDisplayHook(nullptr);
    renderer_.reset(); // needs the window's context
    window_.reset();
}

// Opens the window and its renderer; on failure `why` holds the reason, both pointers stay empty
// and run() carries on headless. It has to run before setUpAudio() and startWorld(), which both
// check for a window.
bool GameApp::openWindow(std::string& why) {
    engine::WindowOptions w;
    w.width = options_.windowWidth;
    w.height = options_.windowHeight;
    w.fullscreen = options_.fullscreen;
    w.preferGles = options_.gles;
    if (options_.phone) {
        // the phone's screen, shrunk to fit the desktop with its shape kept
        w.width = options_.windowWidth;
        w.height = options_.windowHeight;
        w.fitDesktop = true;
        w.preferGles = true;
        w.touchOnly = true;
    }
    // Scripts and benchmarks must not wait for the display, or their speed would be tied to its
    // refresh rate.
    w.vsync = options_.vsync && options_.script.empty() && !options_.benchmark;
    window_ = engine::SdlWindow::open(w, why);
    if (!window_) return false;
    renderer_ = std::make_unique<engine::GlRenderer>(window_->gles());
    // the settings' full screen and vertical sync, unless the command line or a scripted run decided them
    const bool vsyncFree = w.vsync;
    // The hook is in place before startWorld() applies the stored settings. A full screen asked
    // for on the command line is not undone by a stored "windowed", and vertical sync follows the
    // settings only if this run started with it on.
    game::GameSettings::setDisplayHook([this, vsyncFree](bool fullscreen, bool vsync) {
        if (!window_) return;
        if (!options_.fullscreen && window_->fullscreen() != fullscreen) window_->setFullscreen(fullscreen);
        if (vsyncFree) window_->setVsync(vsync);
    });
    engine::Log::info("Window: " + std::to_string(window_->drawableSize().x) + "x" +
                      std::to_string(window_->drawableSize().y) + " pixels, " + window_->glDescription());
    return true;
}

void GameApp::setUpAudio() {
    AudioChoice choice = options_.audio;
    // Without a window the sounds are recorded instead of played, which lets the state report and
    // the showcase's account name them.
    if (choice == AudioChoice::Automatic) choice = window_ ? AudioChoice::Device : AudioChoice::Record;
    if (choice == AudioChoice::Device) {
        auto device = engine::SdlMixerAudioBackend::open();
        if (device) {
            engine::Audio::setBackend(std::move(device));
            return;
        }
        engine::Log::warning("Audio: no sound device; the game runs silent");
        choice = AudioChoice::Null;
    }
    if (choice == AudioChoice::Record) {
        // The backend is shared: the audio system plays into it while recording_ reads the list.
        // In the other modes recording_ stays null, and the code that reports on sound is handed
        // that null.
        recording_ = std::make_shared<engine::RecordingAudioBackend>();
        engine::Audio::setBackend(recording_);
    } else {
        engine::Audio::setBackend(std::make_shared<engine::NullAudioBackend>());
    }
}

// Builds a world from the options: paths, preferences, clock, systems, settings, screen size,
// scenes, and then the start scene. It runs once at the start and again for every switch of the
// front end, so whatever must survive a switch has to be in the options or in a member. False
// means the scene could not be loaded.
bool GameApp::startWorld() {
    engine::Application::configure({.dataPath = chooseDataDir(options_),
                                    .persistentDataPath = options_.persistentDir,
                                    .identifier = {}});
    // The preferences live in the persistent folder, so the paths have to be configured before
    // they are opened.
    engine::PlayerPrefs::open(engine::Application::persistentDataPath());
    if (!options_.frontEndGiven) {
        const std::string last =
            engine::PlayerPrefs::getString(content::kFrontEndPreference, options_.frontEnd);
        // A stored name is taken only if it still names a front end; otherwise the option's own
        // value stays.
        if (content::frontEndNamed(last)) options_.frontEnd = last;
    }
    engine::WorldConfig config;
    config.seed = options_.seed;
    // a recorded or replayed play counts real time in frames, so that both run the same simulation
    if (!options_.headless && options_.script.empty() && !options_.benchmark && options_.record.empty() &&
        options_.replay.empty()) {
        // The start time is copied into the lambda, so the clock does not depend on this object.
        // The headless, scripted, benchmark, recording and replay runs leave realClock unset.
        auto start = started_;
        config.realClock = [start] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        };
    }
    world_ = std::make_unique<engine::World>(config);
    engine::installStandardSystems(*world_);
    // A replay goes before a script, and real devices are read only when neither is given;
    // otherwise a player's mouse could disturb a replayed play.
    engine::Input::setSource(!options_.replay.empty()   ? engine::InputSource::Replay
                             : !options_.script.empty() ? engine::InputSource::Script
                                                        : engine::InputSource::Devices);
    // On the first start there is no recorder yet and beginRecording() attaches it. After a front
    // end switch the world is new, and this line ties the running recording to it.
    if (recorder_) recorder_->attach(*world_);
    // the player's settings, then what the command line asked of this run
    const engine::RenderQuality askedQuality = engine::renderQuality();
    game::GameSettings::setOnScreenControlsRequired(options_.touchUi); // a phone always shows them
    game::GameSettings::applyStored();
    // The quality asked for was read before the stored settings were applied, so it can be put
    // back over them here.
    if (options_.qualityGiven) engine::setRenderQuality(askedQuality);
    game::SemiMission::setDeveloperKeys(options_.debugKeys);
    game::EnemyPositionGizmo::setDrawing(options_.debugDraw);
    game::CreatingWayPointSystem::setRecordFile(options_.recordRoute);
    game::CreatingWayPointSystem::setRoutesFile(options_.routes);
    glm::ivec2 screen(options_.windowWidth, options_.windowHeight);
    if (window_) {
        world_->addSystem(std::make_unique<engine::WindowFrameSystem>(*window_, *renderer_));
        // The drawable size counts pixels and can differ from the size asked for, on a dense
        // display for example or when the window was fitted to the desktop.
        screen = window_->drawableSize();
    }
    engine::Screen::setSize(screen.x, screen.y);
    // With a width of 2400 asked for and a drawable 1200 pixels wide, the density becomes 395 *
    // 0.5 = 197.5, so a length in inches covers the same share of the screen as on the phone.
    if (options_.phone) // the phone's density, shrunk with its screen when the window is smaller
        engine::Screen::setDpi(kPhoneScreen.dpi * float(screen.x) / float(options_.windowWidth));
    engine::ui::Canvas::setScreenSize(glm::vec2(screen));

    // An unknown name falls back to the campaign. The front end is installed before the start
    // scene is chosen, as the default is the first entry of its build list.
    auto frontEnd = content::frontEndNamed(options_.frontEnd).value_or(content::FrontEnd::Campaign);
    content::installFrontEnd(frontEnd);
    content::showcase::registerShowcase({.boxes = options_.boxes});
    content::sandbox::registerSandboxScene();
    content::campaign::registerLevelViewsScene();
    content::garage::registerArenaViewsScene();
    content::gallery::registerGalleryScene();
    registerTransformClipScenes();
    // the game starts where a player's first start does: the first scene of the front end
    const std::string scene =
        options_.scene.empty() ? engine::SceneManager::buildList().front() : options_.scene;
    // The name may come from the command line or a recording, so it is checked first; a wrong one
    // prints the names that would work and makes run() answer 2.
    if (!engine::SceneManager::isRegistered(scene) || !engine::SceneManager::loadSceneNow(scene)) {
        std::string known;
        for (const auto& name : startScenes())
            known += "\n  " + name;
        std::fprintf(stderr, "Iron Precinct: there is no scene '%s' in the %s front end. Scenes:%s\n",
                     scene.c_str(), options_.frontEnd.c_str(), known.c_str());
        return false;
    }
    return true;
}

// The names listed here beyond the build list have to match the scenes startWorld() registers: one
// that is registered but left out can still be started, but the error message will not offer it.
std::vector<std::string> GameApp::startScenes() const {
    std::vector<std::string> names = engine::SceneManager::buildList();
    names.emplace_back(content::showcase::kSceneName);
    names.push_back(content::sandbox::kSandboxScene);
    names.push_back(content::campaign::kLevelViewsScene);
    names.push_back(content::garage::kArenaViewsScene);
    names.push_back(content::gallery::kGalleryScene);
    names.emplace_back(kTransformClipCar);
    names.emplace_back(kTransformClipRobot);
    return names;
}

// The world quits and is destroyed before the preferences are closed, so that objects can still
// save while they go. A second call finds no world and does nothing, which lets both run() and the
// destructor call it.
void GameApp::endWorld() {
    if (!world_) return;
    world_->quit();
    world_.reset();
    engine::PlayerPrefs::close();
}

// This is the entry for the modes and the script driver's waits. A step asked for during a focus
// pause is dropped, not made up for later.
void GameApp::frame(double dt) {
    if (!world_ || focus_.paused()) return; // nothing moves while the window is in the background
    runFrame(dt);
}

// Takes one step without asking about the pause, which setFocus() needs for its last picture. The
// switch comes at the end because it destroys the world, which must not happen while that world is
// still inside its own frame.
void GameApp::runFrame(double dt) {
    world_->frame(dt);
    if (recorder_) recorder_->frameDone(dt);
    if (auto next = content::takeFrontEndRequest()) switchFrontEnd(std::string(content::frontEndName(*next)));
}

// Draws the present state again without moving the game on. A headless run has nothing to draw
// with and gets false.
bool GameApp::redraw() {
    if (!renderer_ || !window_ || !world_) return false;
    renderer_->renderFrame(window_->drawableSize());
    return true;
}

// The name is stored before endWorld() closes the preferences. Marking the front end as given
// keeps startWorld() from choosing again, and the cleared scene makes the new front end begin at
// its own first one.
void GameApp::switchFrontEnd(const std::string& name) {
    // a clean restart: nothing of one front end's world survives into the other
    engine::PlayerPrefs::setString(content::kFrontEndPreference, name);
    endWorld();
    options_.frontEnd = name;
    options_.frontEndGiven = true;
    options_.scene.clear();
    if (startWorld()) engine::Log::info("Front end: switched to " + name);
}

void GameApp::setFocus(bool focused) {
    const bool wasPaused = focus_.paused();
    // The update answers whether the game is paused now; an unchanged answer means there is
    // nothing to do, so the call can be made on every pass of the main loop.
    if (focus_.update(focused) == wasPaused) return;
    if (!wasPaused) {
        // one more frame lays out and draws what the pause opened; then the game stands still
        if (world_) runFrame(kFixedFrame);
        engine::PendingSaves::retryAll(); // a game put in the background tries its unsaved changes
        engine::Log::info("Focus: lost; the game is paused");
    } else {
        engine::Log::info("Focus: back; the game runs again");
    }
    if (window_) window_->setTitle(focus_.paused() ? "Iron Precinct (paused)" : "Iron Precinct");
}

// With a window, the size that counts is the drawable one it ends up with. Without one, the
// options take the new size, because the headless measurements and a later startWorld() read it
// from there.
void GameApp::resize(glm::ivec2 size) {
    if (window_) {
        window_->setSize(size);
        size = window_->drawableSize();
    }
    engine::Screen::setSize(size.x, size.y);
    engine::ui::Canvas::setScreenSize(glm::vec2(size));
    if (!window_) {
        options_.windowWidth = size.x;
        options_.windowHeight = size.y;
    }
}

// Cuts a span into fixed frames and a shorter last one: at 1/60 s a frame, 0.04 s becomes two full
// frames and one of about 0.0067 s. The small tolerance keeps a rounding remainder from adding
// another frame. A quit request ends the wait after the frame that made it.
void GameApp::advance(double seconds) {
    double done = 0;
    while (seconds - done > 1e-9) {
        double step = std::min(kFixedFrame, seconds - done);
        frame(step);
        done += step;
        if (engine::Application::isQuitRequested()) break;
    }
}

void GameApp::recordAction(const std::string& line) {
    if (recorder_) recorder_->action(line);
}

// Reads the recording and copies its start into the options. run() calls it before the window
// opens, so that window, random seed, front end and scene all match the recorded play.
bool GameApp::loadReplay() {
    std::ifstream in(options_.replay, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    // A file that could not be opened has its fail bit set without end-of-file. Its own message is
    // kept by skipping the parser, which would otherwise complain about the empty text.
    if (!in.good() && !in.eof()) error = "cannot be read";
    if (error.empty()) replay_ = engine::InputRecording::parse(text, error);
    if (!replay_) {
        std::fprintf(stderr, "--replay %s: %s\n", options_.replay.string().c_str(), error.c_str());
        return false;
    }
    // the play starts as the recorded one did
    const auto& s = replay_->start;
    if (!content::frontEndNamed(s.frontEnd)) {
        std::fprintf(stderr, "--replay %s: there is no front end '%s'\n", options_.replay.string().c_str(),
                     s.frontEnd.c_str());
        return false;
    }
    // These values replace what the command line said about the same things.
    options_.seed = s.seed;
    options_.frontEnd = s.frontEnd;
    options_.frontEndGiven = true;
    options_.scene = s.scene;
    options_.windowWidth = s.screen.x;
    options_.windowHeight = s.screen.y;
    return true;
}

// Called after startWorld() and before the first frame, so the recording holds the play from its
// first step. The screen size written is the one the game really has, not the one asked for.
void GameApp::beginRecording() {
    if (options_.record.empty() || !world_) return;
    recorder_ = std::make_unique<PlayRecorder>(options_.record);
    engine::InputRecording::Start start;
    start.seed = options_.seed;
    start.frontEnd = options_.frontEnd;
    start.scene = engine::SceneManager::getActiveScene().name;
    start.screen = {engine::Screen::width(), engine::Screen::height()};
    start.fixedDeltaTime = world_->time().fixedDeltaTime;
    recorder_->begin(start);
    recorder_->attach(*world_);
    // A file that cannot be written is reported but does not stop the play.
    if (!recorder_->ok())
        std::fprintf(stderr, "--record %s: cannot be written\n", options_.record.string().c_str());
}

// Closes the recording with the state the game is in. Without a recorder it returns at once, so
// the destructor's call after the one in run() has no effect.
void GameApp::endRecording() {
    if (!recorder_) return;
    const std::string state =
        world_ ? stateReport(options_.frontEnd, recording_.get())
                     .dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
               : std::string("{}");
    recorder_->finish(state);
    const bool ok = recorder_->ok();
    // The listeners are taken off while the recorder still exists, so that no later input is
    // reported to one that is gone.
    engine::Input::setAppliedListener({});
    if (auto* ui = world_ ? engine::ui::UiSystem::find() : nullptr) ui->dispatchListener = {};
    recorder_.reset();
    // the state the play ended in, as a replay of it prints it
    std::printf("%s\n", state.c_str());
    std::fflush(stdout);
    if (!ok)
        std::fprintf(stderr, "--record %s: the recording could not be written\n",
                     options_.record.string().c_str());
}

// Feeds each recorded frame's inputs in and then steps by that frame's own length. Differences in
// step or screen size are only warned about; what makes the status 1 is an action the driver could
// not carry out.
int GameApp::runReplay() {
    ScriptDriver driver(*this, std::cout, std::cerr);
    driver.setSource(options_.replay.string());
    // The recorded step is narrowed to float before the comparison, so that the same step held
    // with more digits does not count as a difference.
    if (world_->time().fixedDeltaTime != static_cast<float>(replay_->start.fixedDeltaTime))
        std::fprintf(stderr,
                     "--replay: the play was recorded with fixed steps of %g s, this game takes %g s\n",
                     replay_->start.fixedDeltaTime, double(world_->time().fixedDeltaTime));
    if (engine::Screen::width() != replay_->start.screen.x ||
        engine::Screen::height() != replay_->start.screen.y)
        std::fprintf(stderr,
                     "--replay: the play was recorded on a screen of %dx%d pixels, this one has %dx%d\n",
                     replay_->start.screen.x, replay_->start.screen.y, engine::Screen::width(),
                     engine::Screen::height());
    int failures = 0;
    for (const auto& f : replay_->frames) {
        if (engine::Application::isQuitRequested()) {
            std::fprintf(stderr, "--replay %s: stopped before line %d\n", options_.replay.string().c_str(),
                         f.line);
            return failures > 0 ? 1 : 0;
        }
        // The inputs of a frame are handed over before the frame runs, in their recorded order:
        // device events and pointers are queued, actions go through the script driver at once.
        for (const auto& in : f.inputs) {
            using Kind = engine::InputRecording::Entry::Kind;
            if (in.kind == Kind::Device) {
                engine::Input::queue(in.event);
            } else if (in.kind == Kind::Pointer) {
                engine::ui::UiSystem::queuePointer(
                    {in.pointerId, static_cast<engine::ui::PointerPhase>(in.pointerPhase), in.position});
            } else if (!driver.replayAction(in.action, in.line)) {
                ++failures;
            }
        }
        frame(f.seconds);
    }
    if (!replay_->complete)
        std::fprintf(stderr, "--replay %s: the recording has no 'end'; it was played up to its last frame\n",
                     options_.replay.string().c_str());
    std::printf("%s\n", stateReport(options_.frontEnd, recording_.get())
                            .dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
                            .c_str());
    std::fflush(stdout);
    return failures > 0 ? 1 : 0;
}

// Answers the process's exit status: 2 when the replay or the world cannot be started, 1 when the
// script file is unusable or a step of a mode failed, and 0 otherwise.
int GameApp::run() {
    if (!options_.script.empty() && options_.script != "-") {
        std::error_code ec;
        // The script is checked before a window opens, so a mistyped name ends the run straight
        // away. Only regular files pass, which turns a named pipe away as well; "-" for standard
        // input skips the check.
        const auto kind = std::filesystem::status(options_.script, ec).type();
        if (kind != std::filesystem::file_type::regular) {
            std::fprintf(stderr, "script %s: %s\n", options_.script.c_str(),
                         kind == std::filesystem::file_type::directory   ? "is a folder, not a script file"
                         : kind == std::filesystem::file_type::not_found ? "there is no such file"
                                                                         : "is not a regular file");
            return 1;
        }
    }
    if (!options_.replay.empty() && !loadReplay()) return 2;
    std::string why;
    const bool wantWindow = !options_.headless;
    if (wantWindow && !openWindow(why)) {
        if (!options_.script.empty()) {
            // a script asked for a window: say so, and carry on headless
            std::fprintf(stderr, "Iron Precinct: %s; running the script headless.\n", why.c_str());
        }
        // From here on the run counts as headless, whether that was asked for or no window could
        // be had. The reason in `why` is printed by the headless modes.
        options_.headless = true;
    }
    // without a window the plain start plays the campaign's first road and tells it, in a scratch
    // folder so that a player's own progress is not touched
    const bool tour = options_.headless && options_.script.empty() && !replay_ && !options_.benchmark &&
                      options_.scene.empty() && options_.record.empty() &&
                      (!options_.frontEndGiven || options_.frontEnd == "campaign");
    std::filesystem::path scratch;
    if (tour) {
        options_.frontEnd = "campaign";
        options_.frontEndGiven = true;
        if (options_.persistentDir.empty()) {
            std::string pattern =
                (std::filesystem::temp_directory_path() / "iron-precinct-road-XXXXXX").string();
            // mkdtemp replaces the X's in place, so it needs a string it may write to. `scratch`
            // is set only for a folder made here; a persistent folder given by the player leaves
            // it empty and is not removed below.
            if (::mkdtemp(pattern.data())) scratch = options_.persistentDir = pattern;
        }
    }
    setUpAudio();
    if (!startWorld()) return 2;
    if (tour) {
        const int status = runHeadlessTour(wantWindow ? why : std::string());
        // The world goes first, since it closes the preferences kept in the folder that is deleted
        // next.
        endWorld();
        std::error_code ec;
        if (!scratch.empty()) std::filesystem::remove_all(scratch, ec);
        return status;
    }
    // Tour and benchmark have returned by here, so neither is ever recorded.
    if (options_.benchmark) return runBenchmark();
    beginRecording();
    int status = 0;
    if (replay_)
        status = runReplay();
    else if (!options_.script.empty())
        status = runScript();
    else if (window_)
        status = runInteractive();
    else
        status = runHeadlessShowcase(wantWindow ? why : std::string());
    endRecording();
    return status;
}

int GameApp::runInteractive() {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    while (!engine::Application::isQuitRequested() && !window_->closeRequested()) {
        // The focus is looked at before the frame, so a window that lost it runs only the one
        // closing frame inside setFocus().
        setFocus(window_->focused());
        if (focus_.paused()) {
            // the game stands still while the window is in the background
            window_->waitEvents(100);
            // The clock is moved along during the pause, so the time spent in the background does
            // not arrive as one long step afterwards.
            last = clock::now();
            continue;
        }
        auto now = clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        // A stall is cut to a tenth of a second: after a hang of 2 s the game moves on by 0.1 s
        // and not by the whole gap.
        frame(std::min(dt, 0.1));
        if (engine::Input::getKeyDown(engine::KeyCode::F11)) window_->setFullscreen(!window_->fullscreen());
        // Without vertical sync nothing else holds the loop back, so a short sleep leaves the
        // processor some room.
        if (!options_.vsync) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return 0;
}

// The file is declared outside the branch because the driver reads from it later through `in`. One
// or more failed lines give status 1.
int GameApp::runScript() {
    std::ifstream file;
    std::istream* in = &std::cin;
    std::string name = "standard input";
    if (options_.script != "-") {
        file.open(options_.script);
        if (!file) {
            std::fprintf(stderr, "script %s: cannot be read\n", options_.script.c_str());
            return 1;
        }
        in = &file;
        name = options_.script;
    }
    frame(kFixedFrame); // the first frame: starts run, the screen shows the scene
    ScriptDriver driver(*this, std::cout, std::cerr);
    int failures = driver.run(*in, name);
    return failures > 0 ? 1 : 0;
}

namespace {

// The largest resident size the process has had, in megabytes (0 where the system does not tell).
double peakResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    // Reads the first word of each line and skips the rest until the key matches. The value is in
    // kilobytes: 524288 becomes 512 MB.
    while (status >> key) {
        if (key == "VmHWM:") {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

// The value below which `share` of the sorted `values` lie.
double quantile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(std::lround(share * double(values.size() - 1)));
    return values[std::min(at, values.size() - 1)];
}

} // namespace

// Every step has the same fixed length, so a slow and a fast machine simulate the same span of
// game time and only the real time differs. The level is prepared and settled before the clock
// starts, and the result is one line of JSON.
int GameApp::runBenchmark() {
    using clock = std::chrono::steady_clock;
    frame(kFixedFrame); // the first frame builds caches; it is not counted
    const double startupMs = std::chrono::duration<double, std::milli>(clock::now() - started_).count();
    BenchmarkScene::prepare(options_.benchmarkLevel, options_.benchmarkSoldiers,
                            [this] { frame(kFixedFrame); });
    if (!options_.benchmarkStreetLife) BenchmarkScene::removeStreetLife();
    for (int i = 0; i < 10; ++i) // soldiers that were just placed settle, pictures are uploaded
        frame(kFixedFrame);
    long long drawCalls = 0, meshCalls = 0, drawn = 0, triangles = 0;
    std::vector<double> frameMs;
    frameMs.reserve(std::size_t(options_.frames));
    const auto t0 = clock::now();
    for (int i = 0; i < options_.frames; ++i) {
        const auto f0 = clock::now();
        frame(kFixedFrame);
        // Each frame is timed on its own for the median and the 99th percentile, which show single
        // slow frames that the average hides.
        frameMs.push_back(std::chrono::duration<double, std::milli>(clock::now() - f0).count());
        if (renderer_) {
            drawCalls += renderer_->lastFrame().drawCalls;
            meshCalls += renderer_->lastFrame().meshDrawCalls;
            drawn += renderer_->lastFrame().instances;
            triangles += renderer_->lastFrame().triangles;
        }
    }
    const double seconds = std::chrono::duration<double>(clock::now() - t0).count();
    const double n = options_.frames;
    // the renderer's own CPU work (culling and batching every camera), which a headless run skips
    double batchSeconds = 0;
    int batches = 0;
    if (!renderer_) {
        const glm::vec2 screen(float(options_.windowWidth), float(options_.windowHeight));
        const int rounds = std::min(options_.frames, 200);
        const auto b0 = clock::now();
        for (int i = 0; i < rounds; ++i) {
            // The count starts again in every round, so it ends as the batches of one frame, while
            // the time is averaged over all rounds. The items are collected once a round and
            // shared by the cameras.
            batches = 0;
            const auto items = engine::collectRenderItems();
            for (engine::Camera* c : engine::Camera::allCameras())
                batches += static_cast<int>(engine::buildCameraPass(*c, screen, items).batches.size());
        }
        batchSeconds = std::chrono::duration<double>(clock::now() - b0).count() / rounds;
    }
    nlohmann::ordered_json j;
    j["benchmark"] = engine::SceneManager::getActiveScene().name;
    j["boxes"] = options_.boxes;
    j["frames"] = options_.frames;
    j["drawing"] = renderer_ != nullptr;
    if (window_) {
        j["screen"] =
            std::to_string(window_->drawableSize().x) + "x" + std::to_string(window_->drawableSize().y);
        j["gl"] = window_->glDescription();
        j["quality"] = std::string(engine::renderQualityName(engine::renderQuality()));
    }
    if (auto* level = game::GamePlayHandler::Instance(); level && level->levelStarted())
        j["soldiers"] = engine::GameObject::findGameObjectsWithTag("Enemy").size();
    // 600 frames in 3 s give 200 frames per second and 5 ms a frame.
    j["framesPerSecond"] = seconds > 0 ? n / seconds : 0.0;
    j["msPerFrame"] = n > 0 ? seconds * 1000 / n : 0.0;
    j["medianMs"] = quantile(frameMs, 0.5);
    j["p99Ms"] = quantile(frameMs, 0.99);
    if (!renderer_) {
        j["batchingMsPerFrame"] = batchSeconds * 1000;
        j["meshDrawCallsPerFrame"] = batches;
    }
    if (renderer_) {
        j["drawCallsPerFrame"] = double(drawCalls) / n;
        j["meshDrawCallsPerFrame"] = double(meshCalls) / n;
        j["objectsDrawnPerFrame"] = double(drawn) / n;
        j["trianglesPerFrame"] = double(triangles) / n;
    }
    j["peakRssMb"] = peakResidentMegabytes();
    j["startupMs"] = startupMs;
    // Bytes that are not valid UTF-8 are replaced, since dump() would throw on them by default.
    std::printf("%s\n", j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace).c_str());
    return 0;
}

namespace {

const char* kHowToGetTheWindow =
    "To see the window, run scripts/run.sh in a desktop session (X11 or Wayland). Without a screen the "
    "window still draws under a virtual display, for example:\n"
    "  printf 'wait 2\\nscreenshot shot.png\\n' | xvfb-run -a build/iron-precinct --script -\n"
    "and then look at shot.png.\n";

} // namespace

// The road tells its tale into a string that is printed when it is over, so the time measured does
// not include writing to the terminal.
int GameApp::runHeadlessTour(const std::string& why) {
    std::printf("Iron Precinct is running headless: %s. It plays a new player's first road through the "
                "campaign and tells what happened.\n",
                why.empty() ? "no window was asked for (--headless)"
                            : ("no window could be opened: " + why).c_str());
    std::ostringstream told;
    CampaignTour road(*this, told);
    const auto t0 = std::chrono::steady_clock::now();
    const int status = road.run();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%s", told.str().c_str());
    if (status == 0)
        std::printf("The road took %.1f s of real time; the save went to a scratch folder, which is removed "
                    "again.\n",
                    seconds);
    std::printf("%s", kHowToGetTheWindow);
    std::fflush(stdout);
    return status;
}

int GameApp::runHeadlessShowcase(const std::string& why) {
    using clock = std::chrono::steady_clock;
    const bool showcase = engine::SceneManager::getActiveScene().name == content::showcase::kSceneName;
    std::printf("Iron Precinct is running headless: %s.\n",
                why.empty() ? "no window was asked for (--headless)"
                            : ("no window could be opened: " + why).c_str());
    std::printf("Front end '%s', scene '%s'.\n", options_.frontEnd.c_str(),
                engine::SceneManager::getActiveScene().name.c_str());
    if (showcase)
        std::printf(
            "The showcase: a lit city block with %d buildings and roads, an orbiting camera, a minimap "
            "camera in the corner, a label and a button that plays a click.\n",
            options_.boxes);

    const auto t0 = clock::now();
    // For 601 frames the first half has 300 and the second 301, so no frame is lost to the
    // division.
    const int half = options_.frames / 2;
    for (int i = 0; i < half && !engine::Application::isQuitRequested(); ++i)
        frame(kFixedFrame);
    // half-way through, a simulated player presses the button
    std::string pressed;
    if (showcase) {
        if (auto* b = engine::ui::findButton("ShowcaseButton")) {
            b->press();
            // The label is read straight after the press, with no frame between, so it shows what
            // the button's own handler wrote.
            if (auto* l = engine::GameObject::find("ShowcaseLabel"))
                if (auto* t = l->getComponent<engine::ui::Text>()) pressed = t->text();
        }
    }
    for (int i = half; i < options_.frames && !engine::Application::isQuitRequested(); ++i)
        frame(kFixedFrame);
    const double seconds = std::chrono::duration<double>(clock::now() - t0).count();
    std::printf("Ran %d frames (%.1f s of game time at 1/60 s a frame) in %.3f s: %.0f frames per second "
                "without drawing.\n",
                options_.frames, options_.frames * kFixedFrame, seconds,
                seconds > 0 ? options_.frames / seconds : 0.0);

    // what the renderer would draw for the last frame
    int drawCalls = 0, drawn = 0, culled = 0, cams = 0;
    const glm::vec2 screen(float(options_.windowWidth), float(options_.windowHeight));
    for (engine::Camera* c : engine::Camera::allCameras()) {
        // The passes are only built, not drawn: batches, visible and culled objects are added up
        // over the cameras, so an object seen by two cameras counts twice.
        auto pass = engine::buildCameraPass(*c, screen);
        ++cams;
        drawCalls += static_cast<int>(pass.batches.size());
        drawn += pass.visible;
        culled += pass.culled;
    }
    std::printf(
        "At %dx%d a frame would draw %d objects in %d 3D draw calls through %d cameras (%d left out of "
        "view).\n",
        options_.windowWidth, options_.windowHeight, drawn, drawCalls, cams, culled);
    if (!pressed.empty()) {
        std::string sound = "no sound";
        // The last clip in the recorded list is named. With another audio backend there is no
        // list, and the text says "no sound".
        if (recording_ && !recording_->playedClips().empty())
            sound = "the sound '" + recording_->playedClips().back() + "'";
        std::printf(
            "Half-way a simulated player pressed the button: the label now reads \"%s\" and %s was played.\n",
            pressed.c_str(), sound.c_str());
    }
    std::printf("%s", kHowToGetTheWindow);
    return 0;
}

} // namespace app
