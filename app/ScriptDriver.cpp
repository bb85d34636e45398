/*
 * Reads a script line by line, splits each line into words and carries out the command it names
 * against the running game. A command runs to its end before the next line is read: those that
 * need time run frames through GameApp, and key and pointer commands queue their press first so
 * that those frames see it. Answers leave as JSON lines on out_, while fail() reports a reason on
 * err_ and its false return adds to the count run() answers.
 */
#include "app/ScriptDriver.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <limits>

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
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace app {

namespace {

// The number must fill the whole text: 1.5s is rejected because parsing stops at the s.
// Spelled-out infinities and NaN do parse, so isfinite() turns them away. On false, `out` may
// still have been written.
bool parseDouble(const std::string& s, double& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e && std::isfinite(out);
}

bool parseInt(const std::string& s, long long& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e;
}

// A message value from its text: integer, number, true/false, or else the text itself.
engine::MessageValue messageValue(const std::string& s) {
    long long i = 0;
    double d = 0;
    // Integers are tried first because they would also parse as doubles. 3 becomes an int, 3.5 a
    // float, and 3000000000 is above INT_MAX and so becomes a float too.
    if (parseInt(s, i) && i >= INT_MIN && i <= INT_MAX) return static_cast<int>(i);
    if (parseDouble(s, d)) return static_cast<float>(d);
    if (s == "true") return true;
    if (s == "false") return false;
    return s;
}

// Joins with single spaces, so a run of blanks typed between unquoted words comes out as one.
std::string joined(const std::vector<std::string>& w, std::size_t from) {
    std::string s;
    for (std::size_t i = from; i < w.size(); ++i)
        s += (i > from ? " " : "") + w[i];
    return s;
}

constexpr double kMaxWait = 24 * 3600; // a day of game time is more than any script means

} // namespace

// Walks the line with two flags. `inWord` is kept apart from the text gathered so far, so an empty
// pair of quotes still yields a word. Quotes may also open inside a word: ab"c d" gives abc d.
bool ScriptDriver::split(const std::string& line, std::vector<std::string>& words) {
    words.clear();
    std::string cur;
    bool inWord = false, quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quoted) {
            // A backslash escapes just a quote or another backslash; before other characters it is
            // kept as typed.
            if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\'))
                cur += line[++i];
            else if (c == '"')
                quoted = false;
            else
                cur += c;
        } else if (c == '"') {
            quoted = true;
            inWord = true;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            // A carriage return counts as a blank, so files with Windows line ends leave nothing
            // stuck to the last word.
            if (inWord) words.push_back(cur);
            cur.clear();
            inWord = false;
        } else if (c == '#' && !inWord) {
            // Inside a word the sign is an ordinary character: level#2 stays whole.
            break; // a comment
        } else {
            cur += c;
            inWord = true;
        }
    }
    if (quoted) return false;
    if (inWord) words.push_back(cur);
    return true;
}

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
        // Blank and comment lines are counted too, so the number in a message matches the script
        // file.
        ++number;
        if (!runLine(line, number)) ++failures;
        // The game may ask to quit on its own; the lines left are then neither run nor counted as
        // failures.
        if (engine::Application::isQuitRequested()) break;
    }
    return failures;
}

bool ScriptDriver::runLine(const std::string& line, int n) {
    std::vector<std::string> w;
    if (!split(line, w)) return fail(n, line, "a quote is not closed");
    if (w.empty()) return true;
    const std::string& cmd = w[0];
    // Prints the usage itself, so callers just return false. The command word is left out of the
    // count; w is not empty here, so the subtraction cannot wrap.
    auto args = [&](std::size_t min, std::size_t max, const char* usage) {
        if (w.size() - 1 < min || w.size() - 1 > max) {
            fail(n, cmd, std::string("expected: ") + usage);
            return false;
        }
        return true;
    };
    auto print = [&](const nlohmann::ordered_json& j) {
        // labels may hold broken UTF-8; it is replaced rather than ending the run
        out_ << j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
        out_.flush();
    };
    // single-name commands take the rest of the line, so unquoted names may hold spaces
    auto rest = [&] { return joined(w, 1); };

    if (cmd == "wait") {
        double s = 0;
        if (!args(1, 1, "wait SECONDS")) return false;
        if (!parseDouble(w[1], s) || s < 0 || s > kMaxWait)
            return fail(n, cmd, "'" + w[1] + "' is not a number of seconds");
        game_.advance(s);
        return true;
    }
    if (cmd == "frames") {
        long long k = 0;
        if (!args(1, 1, "frames N")) return false;
        if (!parseInt(w[1], k) || k < 0 || k > 10'000'000)
            return fail(n, cmd, "'" + w[1] + "' is not a frame count");
        for (long long i = 0; i < k && !engine::Application::isQuitRequested(); ++i)
            game_.frame(GameApp::kFixedFrame);
        return true;
    }
    if (cmd == "click") {
        if (w.size() < 2) return fail(n, cmd, "expected: click NAME_OR_PATH");
        const std::string name = rest();
        engine::ui::Button* b = engine::ui::findButton(name);
        if (!b) return fail(n, cmd, "no active, interactable button '" + name + "'");
        // No frame runs here: whatever the press leaves for the next frame waits for a later
        // command that runs one.
        b->press();
        return true;
    }
    if (cmd == "key" || cmd == "hold") {
        const bool hold = cmd == "hold";
        if (!args(hold ? 2 : 1, hold ? 2 : 1, hold ? "hold KEY SECONDS" : "key KEY")) return false;
        auto key = engine::keyNamed(w[1]);
        if (!key) return fail(n, cmd, "unknown key '" + w[1] + "'");
        double s = 0;
        if (hold && (!parseDouble(w[2], s) || s < 0 || s > kMaxWait))
            return fail(n, cmd, "'" + w[2] + "' is not a number of seconds");
        using K = engine::InputEvent::Kind;
        // Queued before the frames below so that they see the key down. A hold lasts at least one
        // fixed frame, even for 0 seconds.
        engine::Input::queue({K::KeyDown, *key, 0, {}, 0});
        if (hold)
            game_.advance(std::max(s, GameApp::kFixedFrame));
        else
            game_.frame(GameApp::kFixedFrame);
        engine::Input::queue({K::KeyUp, *key, 0, {}, 0}); // up in the next frame
        return true;
    }
    if (cmd == "axis") {
        if (w.size() < 3) return fail(n, cmd, "expected: axis NAME VALUE");
        // The last word is the value and the words before it form the name: axis Move X 0.5 sets
        // "Move X".
        const std::string name = joined(std::vector<std::string>(w.begin(), w.end() - 1), 1);
        const std::string& v = w.back();
        if (v == "clear") {
            engine::Input::clearAxis(name);
            return true;
        }
        double d = 0;
        if (!parseDouble(v, d) || d < -1 || d > 1)
            return fail(n, cmd, "'" + v + "' is not a value from -1 to 1");
        engine::Input::setAxis(name, static_cast<float>(d));
        return true;
    }
    if (cmd == "pointer") {
        double x = 0, y = 0;
        if (!args(2, 2, "pointer X Y")) return false;
        if (!parseDouble(w[1], x) || !parseDouble(w[2], y)) return fail(n, cmd, "X and Y must be numbers");
        glm::vec2 p(static_cast<float>(x), static_cast<float>(y));
        using K = engine::InputEvent::Kind;
        // The tap goes to the UI system and, as a mouse press, to the input queue, so that both
        // get it in the same frame.
        engine::ui::UiSystem::queueTap(p);
        engine::Input::queue({K::MouseDown, engine::KeyCode::None, 0, p, 0});
        game_.frame(GameApp::kFixedFrame);
        engine::Input::queue({K::MouseUp, engine::KeyCode::None, 0, p, 0});
        return true;
    }
    if (cmd == "send") {
        if (!args(2, 3, "send NAME_OR_PATH MESSAGE [VALUE] (quote names with spaces)")) return false;
        engine::GameObject* o = engine::GameObject::find(w[1]);
        if (!o) return fail(n, cmd, "no active object '" + w[1] + "'");
        // Handlers are counted beforehand because the message is sent with DontRequireReceiver;
        // without the count a mistyped message name would pass as a success.
        int handlers = 0;
        for (const auto& c : o->components())
            if (!c->isDestroyed())
                for (const auto& h : c->messageHandlers())
                    if (h.name == w[2]) ++handlers;
        if (handlers == 0) return fail(n, cmd, "'" + w[1] + "' does not answer '" + w[2] + "'");
        engine::MessageValue value;
        if (w.size() == 4) value = messageValue(w[3]);
        o->sendMessage(w[2], value, engine::SendMessageOptions::DontRequireReceiver);
        return true;
    }
    if (cmd == "load") {
        if (w.size() < 2) return fail(n, cmd, "expected: load SCENE");
        const std::string scene = rest();
        if (!engine::SceneManager::isRegistered(scene)) return fail(n, cmd, "no scene '" + scene + "'");
        engine::SceneManager::loadScene(scene);
        game_.frame(GameApp::kFixedFrame); // the load takes effect at the end of this frame
        return true;
    }
    if (cmd == "text") {
        if (w.size() < 2) return fail(n, cmd, "expected: text NAME_OR_PATH");
        const std::string name = rest();
        engine::GameObject* o = engine::GameObject::find(name);
        if (!o) return fail(n, cmd, "no active object '" + name + "'");
        auto* t = o->getComponent<engine::ui::Text>();
        // Falls back to a child's text, so naming a button can answer the label inside it.
        if (!t) t = o->getComponentInChildren<engine::ui::Text>();
        if (!t) return fail(n, cmd, "'" + name + "' has no text");
        print({{"object", objectPath(o)}, {"text", t->text()}});
        return true;
    }
    if (cmd == "pref") {
        if (w.size() < 2) return fail(n, cmd, "expected: pref KEY");
        const std::string key = rest();
        nlohmann::ordered_json j{{"pref", key}};
        // The stored type is found by probing. An integer comes back the same whatever the
        // default, so two calls with different defaults agree; otherwise they answer INT_MIN and
        // INT_MAX. One call would not do, as a stored INT_MIN would look like the default. A float
        // is then told by not being the NaN default, and what is left is read as a string.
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
    if (cmd == "state") {
        if (!args(0, 0, "state")) return false;
        print(stateReport(game_.frontEnd(), game_.recordingAudio()));
        return true;
    }
    if (cmd == "screenshot") {
        if (w.size() < 2) return fail(n, cmd, "expected: screenshot FILE");
        const std::string file = rest();
        engine::RenderBackend* r = game_.renderer();
        if (!r)
            return fail(n, cmd,
                        "nothing is drawn in a headless run (start without --headless, under xvfb-run if "
                        "there is no display)");
        game_.redraw(); // the picture shows what the script has done so far
        std::string error;
        if (!r->screenshot(file, error)) return fail(n, cmd, error);
        print({{"screenshot", file}});
        return true;
    }
    if (cmd == "quit") {
        if (!args(0, 0, "quit")) return false;
        // Only sets a flag: run() tests it before reading another line, so the rest of the input
        // is left unread.
        quit_ = true;
        return true;
    }
    return fail(n, cmd, "unknown command");
}

} // namespace app
