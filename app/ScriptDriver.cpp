/*
 * Carries out script lines against the running game. `read` has ScriptParser turn a line into a
 * checked command and reports a refusal; `runLine` then prints an answer as JSON, queues input and
 * runs frames, or hands click, axis, send and load to `act`. `replayAction` shares `act`, which
 * runs no frames itself, so a replay can bring its own frame times. Input is queued before the
 * frame meant to take it, and a failed command is counted without ending the script.
 */
#include "app/ScriptDriver.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <limits>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/GameApp.h"
#include "app/StateReport.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/Screen.h"

namespace app {

using Kind = ScriptCommand::Kind;

bool ScriptDriver::split(const std::string& line, std::vector<std::string>& words) {
    return ScriptParser::split(line, words);
}

// The result is false in every case, so a caller can report and fail in one return statement.
bool ScriptDriver::fail(int line, const std::string& command, const std::string& reason) {
    err_ << source_ << ":" << line << ": " << command << ": " << reason << "\n";
    err_.flush();
    return false;
}

int ScriptDriver::run(std::istream& in, const std::string& source) {
    source_ = source;
    int failures = 0, number = 0;
    std::string line;
    while (!quit_ && std::getline(in, line)) {
        // Blank and comment lines count too, so the number in a message matches the line of the
        // script.
        ++number;
        if (!runLine(line, number)) ++failures;
        // The game itself can ask to quit while a command runs; the rest of the script is then
        // left unread, just as after `quit`.
        if (engine::Application::isQuitRequested()) break;
    }
    return failures;
}

std::optional<ScriptCommand> ScriptDriver::read(const std::string& line, int n) {
    std::string error;
    // The screen size is asked for anew with each line, so `pointer` is checked against the size
    // at that moment, not the one at the start of the script.
    auto c = ScriptParser::parse(line, glm::ivec2(engine::Screen::width(), engine::Screen::height()), error);
    if (!c) {
        std::vector<std::string> w;
        // With an unclosed quote there is no reliable first word, so the whole line stands in for
        // the command name in the message.
        const bool words = ScriptParser::split(line, w) && !w.empty();
        fail(n, words ? w[0] : line, error);
    }
    return c;
}

// Does one of the four actions that bypass input. Each case checks its target first, then notes
// the line for the recording, then acts, so a command that fails these checks leaves nothing in
// the recording.
bool ScriptDriver::act(const ScriptCommand& c, int n) {
    switch (c.kind) {
    case Kind::Click: {
        engine::ui::Button* b = engine::ui::findButton(c.target);
        if (!b) return fail(n, c.name, "no active, interactable button '" + c.target + "'");
        // The target goes in as one word, which `join` quotes when needed: click Start Game is
        // recorded as click "Start Game", and parsing that gives the same target.
        game_.recordAction(ScriptParser::join({c.name, c.target}));
        b->press();
        return true;
    }
    case Kind::Axis:
        game_.recordAction(ScriptParser::join(c.words));
        if (c.clearAxis)
            engine::Input::clearAxis(c.target);
        else
            engine::Input::setAxis(c.target, c.value);
        return true;
    case Kind::Send: {
        engine::GameObject* o = engine::GameObject::find(c.target);
        if (!o) return fail(n, c.name, "no active object '" + c.target + "'");
        // Handlers are counted beforehand on the object's own live components, so a message that
        // none of them answers becomes a script failure rather than passing silently.
        int handlers = 0;
        for (const auto& comp : o->components())
            if (!comp->isDestroyed())
                for (const auto& h : comp->messageHandlers())
                    if (h.name == c.message) ++handlers;
        if (handlers == 0) return fail(n, c.name, "'" + c.target + "' does not answer '" + c.message + "'");
        game_.recordAction(ScriptParser::join(c.words));
        o->sendMessage(c.message, c.messageValue, engine::SendMessageOptions::DontRequireReceiver);
        return true;
    }
    case Kind::Load:
        if (!engine::SceneManager::isRegistered(c.target))
            return fail(n, c.name, "no scene '" + c.target + "'");
        game_.recordAction(ScriptParser::join({c.name, c.target}));
        engine::SceneManager::loadScene(c.target);
        return true;
    default:
        // A recording that holds another command, such as `wait`, fails here instead of running
        // frames in the middle of a replay.
        return fail(n, c.name, "not an action a recording replays");
    }
}

bool ScriptDriver::replayAction(const std::string& line, int number) {
    auto c = read(line, number);
    return c && act(*c, number);
}

bool ScriptDriver::runLine(const std::string& line, int n) {
    auto parsed = read(line, n);
    if (!parsed) return false;
    const ScriptCommand& c = *parsed;
    // Dumps without indentation, which keeps each answer on a single line, and flushes so that a
    // program reading the output gets it at once.
    auto print = [&](const nlohmann::ordered_json& j) {
        // labels may hold broken UTF-8; it is replaced rather than ending the run
        out_ << j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
        out_.flush();
    };
    using K = engine::InputEvent::Kind;

    switch (c.kind) {
    case Kind::None:
        return true;
    case Kind::Wait:
        game_.advance(c.seconds);
        return true;
    case Kind::Sleep:
        // real time without frames: the game's threads (downloads, unpacking) go on meanwhile
        std::this_thread::sleep_for(std::chrono::duration<double>(c.seconds));
        return true;
    case Kind::Frames:
        // A quit request cuts the count short, and the command still counts as done.
        for (long long i = 0; i < c.count && !engine::Application::isQuitRequested(); ++i)
            game_.frame(GameApp::kFixedFrame);
        return true;
    case Kind::Click:
    case Kind::Axis:
    case Kind::Send:
        return act(c, n);
    case Kind::Load:
        // The extra frame belongs to the script command only; `replayAction` calls `act` directly
        // and gets no frame from here.
        if (!act(c, n)) return false;
        game_.frame(GameApp::kFixedFrame); // the load takes effect at the end of this frame
        return true;
    case Kind::Key:
    case Kind::Hold:
        // Key down is queued before the frames run and key up after them, so the key stays down
        // throughout. `hold KEY 0` is raised to one frame of 1/60 s, as the press would otherwise
        // have no frame of its own before the release.
        engine::Input::queue({K::KeyDown, c.key, 0, {}, 0});
        if (c.kind == Kind::Hold)
            game_.advance(std::max(c.seconds, GameApp::kFixedFrame));
        else
            game_.frame(GameApp::kFixedFrame);
        engine::Input::queue({K::KeyUp, c.key, 0, {}, 0}); // up in the next frame
        return true;
    case Kind::Pointer:
        // The tap for the interface and the mouse press for game input are queued separately, and
        // both must be in place before the frame runs. The mouse release waits in the queue for
        // whichever frame comes next.
        engine::ui::UiSystem::queueTap(c.point);
        engine::Input::queue({K::MouseDown, engine::KeyCode::None, 0, c.point, 0});
        game_.frame(GameApp::kFixedFrame);
        engine::Input::queue({K::MouseUp, engine::KeyCode::None, 0, c.point, 0});
        return true;
    case Kind::Tap: {
        // a finger on the button's middle, through the event system: the button has to be on the screen
        // and on top there, as a player sees it
        engine::ui::Button* b = engine::ui::findButton(c.target);
        if (!b) return fail(n, c.name, "no active, interactable button '" + c.target + "'");
        auto* rect = b->gameObject()->getComponent<engine::ui::RectTransform>();
        if (!rect) return fail(n, c.name, "'" + c.target + "' has no place on the screen");
        const glm::vec2 at = rect->worldRect().center();
        const auto where = "(" + std::to_string(int(at.x)) + ", " + std::to_string(int(at.y)) + ")";
        // The far edges are exclusive: on a screen 800 pixels wide, a middle at x = 800 is already
        // off it.
        if (at.x < 0 || at.y < 0 || at.x >= float(engine::Screen::width()) ||
            at.y >= float(engine::Screen::height()))
            return fail(n, c.name,
                        "'" + c.target + "' is off the screen of " + std::to_string(engine::Screen::width()) +
                            "x" + std::to_string(engine::Screen::height()) + " pixels, at " + where);
        auto* ui = engine::ui::UiSystem::find();
        engine::GameObject* hit = ui ? ui->pressTargetAt(at) : nullptr;
        // Compares the object itself, not its name, so another button of the same name lying on
        // top still counts as covering. Without an interface system `hit` is null and the tap
        // fails too.
        if (hit != b->gameObject())
            return fail(n, c.name,
                        "'" + c.target + "' is covered at " + where + " by " +
                            (hit ? "'" + objectPath(hit) + "'" : std::string("nothing that takes a press")));
        engine::ui::UiSystem::queueTap(at, 0);
        engine::Input::queue({K::TouchDown, engine::KeyCode::None, 0, at, 0});
        game_.frame(GameApp::kFixedFrame);
        engine::Input::queue({K::TouchUp, engine::KeyCode::None, 0, at, 0});
        return true;
    }
    case Kind::Focus:
        game_.setFocus(c.focused);
        return true;
    case Kind::Resize:
        game_.resize(c.size);
        return true;
    case Kind::Text: {
        engine::GameObject* o = engine::GameObject::find(c.target);
        if (!o) return fail(n, c.name, "no active object '" + c.target + "'");
        auto* t = o->getComponent<engine::ui::Text>();
        // A text on the object itself wins; its children are searched only when it has none, as
        // with a button whose label is a child.
        if (!t) t = o->getComponentInChildren<engine::ui::Text>();
        if (!t) return fail(n, c.name, "'" + c.target + "' has no text");
        print({{"object", objectPath(o)}, {"text", t->text()}});
        return true;
    }
    case Kind::Pref: {
        const std::string& key = c.target;
        nlohmann::ordered_json j{{"pref", key}};
        // The type is found by probing with defaults. An int is read with two different ones, and
        // the answers agree only if a stored value came back: a stored 5 gives 5 twice, and even a
        // stored INT_MIN gives INT_MIN twice. A float is then tried with NaN as the default, and
        // what is left is read as text. A key that does not exist prints null and is no failure.
        if (!engine::PlayerPrefs::hasKey(key)) {
            j["value"] = nullptr;
        } else if (int a = engine::PlayerPrefs::getInt(key, INT_MIN),
                   b = engine::PlayerPrefs::getInt(key, INT_MAX);
                   a == b) {
            j["value"] = a;
        } else if (float f = engine::PlayerPrefs::getFloat(key, std::numeric_limits<float>::quiet_NaN());
                   !std::isnan(f)) {
            j["value"] = f;
        } else {
            j["value"] = engine::PlayerPrefs::getString(key);
        }
        print(j);
        return true;
    }
    case Kind::State:
        print(stateReport(game_.frontEnd(), game_.recordingAudio()));
        return true;
    case Kind::Screenshot: {
        engine::RenderBackend* r = game_.renderer();
        if (!r)
            return fail(n, c.name,
                        "nothing is drawn in a headless run (start without --headless, under xvfb-run if "
                        "there is no display)");
        game_.redraw(); // the picture shows what the script has done so far
        std::string error;
        if (!r->screenshot(c.target, error)) return fail(n, c.name, error);
        print({{"screenshot", c.target}});
        return true;
    }
    case Kind::Quit:
        // Only sets the flag; the loop in `run` sees it before reading another line.
        quit_ = true;
        return true;
    }
    return fail(n, c.name, "unknown command");
}

} // namespace app
