/*
 * Turns a recorded play into line-based text and back. The writing half builds one line per call,
 * so a recorder can append the start block, then inputs, then the frame line that runs them, and
 * last the end line. The reading half walks the text line by line, splits each line into words,
 * checks every value and gathers inputs in a pending frame until a frame line closes it. The two
 * halves share one grammar: a change to the words, their order or the number format on one side
 * needs the same change on the other. The first malformed line stops the reading, and its number
 * goes into the error.
 */
#include "engine/input/InputRecording.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace engine {

namespace recording_text {

using K = InputEvent::Kind;

// Both counts serve as exclusive upper bounds for the pad indices accepted in `readEvent`.
constexpr std::size_t kPadAxes = static_cast<std::size_t>(GamepadAxis::Count);
constexpr std::size_t kPadButtons = static_cast<std::size_t>(GamepadButton::Count);
// no play has a screen, a finger number or a frame beyond these
constexpr int kMaxScreen = 16384;
constexpr double kMaxFrame = 10.0;
// Bounds mouse deltas and scroll amounts as well as positions, since all of them are read through
// `LineReader::coordinate`.
constexpr float kMaxCoordinate = 1e7f;

// Without a format argument `std::to_chars` writes the shortest digits that read back to the same
// value of type T, and ignores the locale, so the decimal mark is a dot everywhere. 0.1f gives
// "0.1", and the double 1.0/60 gives "0.016666666666666666".
template <class T> std::string number(T v) {
    std::array<char, 64> buf{};
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v);
    return std::string(buf.data(), r.ptr);
}

std::string vec(glm::vec2 v) {
    return number(v.x) + " " + number(v.y);
}

// The words are views into `line`, so the text behind it must outlive them. Counting '\r' as a
// blank lets files with CRLF line ends read the same. A blank line gives an empty list.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> w;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        std::size_t b = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        if (i > b) w.push_back(line.substr(b, i - b));
    }
    return w;
}

template <class T> bool read(std::string_view s, T& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole word must be used up: "12px" stops at 'p' and is refused, and so is a number too
    // large for T. `out` may already have been written when the answer is false, so callers must
    // not use it then.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
    // `std::from_chars` accepts "inf" and "nan"; they are refused here because a NaN would slip
    // through the callers' range checks, every comparison with it being false.
    if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
    return true;
}

// The reading of one line; `fail` names what is wrong.
struct LineReader {
    std::vector<std::string_view> w;
    std::string error;

    // Keeps the first reason only, and always answers false so that a check can be written as
    // `return fail(...)` or as the last term of a condition.
    bool fail(std::string why) {
        if (error.empty()) error = std::move(why);
        return false;
    }
    // Has to pass before `coordinate` or `index` is called, because those access `w[i]` without a
    // bounds check.
    bool count(std::size_t n, const char* usage) {
        return w.size() == n || fail(std::string("expected '") + usage + "'");
    }
    bool coordinate(std::size_t i, float& out) {
        if (!read(w[i], out) || std::abs(out) > kMaxCoordinate)
            return fail("'" + std::string(w[i]) + "' is not a screen coordinate");
        return true;
    }
    // Both bounds are inclusive.
    bool index(std::size_t i, int lo, int hi, const char* what, int& out) {
        if (!read(w[i], out) || out < lo || out > hi)
            return fail("'" + std::string(w[i]) + "' is not " + what);
        return true;
    }
};

// Needs at least one word in `r.w`; `parse` has skipped blank lines by then. On failure `e` may be
// half filled, and the reason is in `r.error`.
bool readEvent(LineReader& r, InputEvent& e) {
    const auto& w = r.w;
    // With a single word on the line `what` is empty, matches no verb, and ends in one of the
    // usage errors.
    const std::string_view head = w[0], what = w.size() > 1 ? w[1] : std::string_view();
    e = {};
    if (head == "key") {
        if (!r.count(3, "key down|up KEY")) return false;
        if (what != "down" && what != "up") return r.fail("expected 'key down|up KEY'");
        e.kind = what == "down" ? K::KeyDown : K::KeyUp;
        auto k = keyNamed(w[2]);
        // `keyNamed` also takes other cases and aliases, but only the spelling `keyName` writes is
        // accepted. "w" finds the key W, whose name "W" differs from the word, so the line is
        // refused.
        if (!k || keyName(*k) != w[2]) return r.fail("unknown key '" + std::string(w[2]) + "'");
        e.key = *k;
        return true;
    }
    if (head == "mouse") {
        if (what == "move") {
            if (!r.count(6, "mouse move X Y DX DY")) return false;
            e.kind = K::MouseMove;
            // The chain stops at the first bad number, so the error names the leftmost one.
            return r.coordinate(2, e.position.x) && r.coordinate(3, e.position.y) &&
                   r.coordinate(4, e.delta.x) && r.coordinate(5, e.delta.y);
        }
        if (what != "down" && what != "up") return r.fail("expected 'mouse move|down|up ...'");
        if (!r.count(5, "mouse down|up BUTTON X Y")) return false;
        e.kind = what == "down" ? K::MouseDown : K::MouseUp;
        return r.index(2, 0, 2, "a mouse button (0, 1 or 2)", e.index) && r.coordinate(3, e.position.x) &&
               r.coordinate(4, e.position.y);
    }
    if (head == "scroll") {
        if (!r.count(3, "scroll X Y")) return false;
        e.kind = K::Scroll;
        // The scroll amounts travel in `position`, not in `delta`; `eventLine` takes them from
        // there too.
        return r.coordinate(1, e.position.x) && r.coordinate(2, e.position.y);
    }
    if (head == "touch") {
        if (!r.count(5, "touch down|move|up|cancel FINGER X Y")) return false;
        if (what == "down")
            e.kind = K::TouchDown;
        else if (what == "move")
            e.kind = K::TouchMove;
        else if (what == "up")
            e.kind = K::TouchUp;
        else if (what == "cancel")
            e.kind = K::TouchCancel;
        else
            return r.fail("expected 'touch down|move|up|cancel FINGER X Y'");
        return r.index(2, 0, 1 << 30, "a finger number", e.index) && r.coordinate(3, e.position.x) &&
               r.coordinate(4, e.position.y);
    }
    if (head == "pad") {
        if (what == "connected" || what == "disconnected") {
            if (!r.count(2, "pad connected|disconnected")) return false;
            e.kind = what == "connected" ? K::GamepadConnected : K::GamepadDisconnected;
            return true;
        }
        if (what == "axis") {
            if (!r.count(4, "pad axis AXIS VALUE")) return false;
            e.kind = K::GamepadAxisMoved;
            // The last valid index is one below the count, as `index` includes its upper bound.
            if (!r.index(2, 0, int(kPadAxes) - 1, "a pad axis", e.index)) return false;
            if (!read(w[3], e.value) || e.value < -1 || e.value > 1)
                return r.fail("'" + std::string(w[3]) + "' is not an axis value from -1 to 1");
            return true;
        }
        if (what != "down" && what != "up")
            return r.fail("expected 'pad axis|down|up|connected|disconnected'");
        if (!r.count(3, "pad down|up BUTTON")) return false;
        e.kind = what == "down" ? K::GamepadDown : K::GamepadUp;
        return r.index(2, 0, int(kPadButtons) - 1, "a pad button", e.index);
    }
    return r.fail("unknown input '" + std::string(head) + "'");
}

} // namespace recording_text

using namespace recording_text;

// `parse` takes these settings in any order, but only before the first input or frame. The front
// end and scene names are written as they are and run to the end of their line, so they may hold
// spaces; `parse` refuses an empty one.
std::string InputRecording::startText(const Start& s) {
    return std::string(kMagic) + " " + std::to_string(kVersion) + "\n" + "seed " + std::to_string(s.seed) +
           "\n" + "frontend " + s.frontEnd + "\n" + "scene " + s.scene + "\n" + "screen " +
           std::to_string(s.screen.x) + " " + std::to_string(s.screen.y) + "\n" + "fixed " +
           number(static_cast<float>(s.fixedDeltaTime)) + "\n";
}

// The words and their order must match what `readEvent` expects for the same kind.
std::string InputRecording::eventLine(const InputEvent& e) {
    auto i = std::to_string(e.index);
    switch (e.kind) {
    case K::KeyDown:
        return "key down " + std::string(keyName(e.key));
    case K::KeyUp:
        return "key up " + std::string(keyName(e.key));
    case K::MouseMove:
        return "mouse move " + vec(e.position) + " " + vec(e.delta);
    case K::MouseDown:
        return "mouse down " + i + " " + vec(e.position);
    case K::MouseUp:
        return "mouse up " + i + " " + vec(e.position);
    case K::Scroll:
        return "scroll " + vec(e.position);
    case K::TouchDown:
        return "touch down " + i + " " + vec(e.position);
    case K::TouchMove:
        return "touch move " + i + " " + vec(e.position);
    case K::TouchUp:
        return "touch up " + i + " " + vec(e.position);
    case K::TouchCancel:
        return "touch cancel " + i + " " + vec(e.position);
    case K::GamepadAxisMoved:
        return "pad axis " + i + " " + number(e.value);
    case K::GamepadDown:
        return "pad down " + i;
    case K::GamepadUp:
        return "pad up " + i;
    case K::GamepadConnected:
        return "pad connected";
    case K::GamepadDisconnected:
        return "pad disconnected";
    }
    // A kind without a case above becomes a comment line, which `parse` skips, so the recording
    // stays readable without that event.
    return "#";
}

std::string InputRecording::pointerLine(int pointerId, int phase, glm::vec2 position) {
    // The order matches the phase numbers that `parse` assigns: 0 down, 1 move, 2 up. The clamp
    // keeps the array access in range, so a phase of 3 is written as "up".
    static constexpr const char* kPhases[] = {"down", "move", "up"};
    return std::string("pointer ") + kPhases[std::clamp(phase, 0, 2)] + " " + std::to_string(pointerId) +
           " " + vec(position);
}

std::string InputRecording::actionLine(std::string_view action) {
    return "do " + std::string(action);
}

std::string InputRecording::frameLine(double seconds) {
    return "frame " + number(seconds);
}

std::string InputRecording::endLine() {
    return "end";
}

// `error` is set only on failure. Inputs after the last frame line are checked like the others but
// belong to no frame, so they are not in the result.
std::optional<InputRecording> InputRecording::parse(std::string_view text, std::string& error) {
    InputRecording rec;
    // Collects the inputs read since the last frame line.
    Frame pending;
    bool sawVersion = false, sawEnd = false;
    // the settings come before the first input, each at most once
    bool seed = false, frontEnd = false, scene = false, screen = false, fixed = false;
    int lineNo = 0;
    std::size_t at = 0;
    // Captures `lineNo` by reference, so the message carries the line being read at the time of
    // the call.
    auto failAt = [&](const std::string& why) -> std::optional<InputRecording> {
        error = "line " + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    while (at < text.size()) {
        std::size_t nl = text.find('\n', at);
        // The last line may lack its newline; it then runs to the end of the text. A newline at
        // the very end does not produce an extra empty line.
        std::string_view line = text.substr(at, nl == std::string_view::npos ? text.size() - at : nl - at);
        at = nl == std::string_view::npos ? text.size() : nl + 1;
        ++lineNo;
        // Comes before the comment check, so a NUL is refused even inside a comment.
        if (line.find('\0') != std::string_view::npos) return failAt("a NUL byte in the text");
        LineReader r{words(line), {}};
        // Skipped lines still count in `lineNo`, and may stand before the first line or after
        // `end`. A '#' later in a line starts no comment: it is an ordinary part of that line.
        if (r.w.empty() || r.w[0].front() == '#') continue;
        const std::string_view head = r.w[0];
        if (!sawVersion) {
            if (head != kMagic)
                return failAt("not an input recording (it starts with '" + std::string(kMagic) + "')");
            int version = 0;
            if (r.w.size() != 2 || !read(r.w[1], version))
                return failAt("expected '" + std::string(kMagic) + " VERSION'");
            if (version != kVersion)
                return failAt("version " + std::string(r.w[1]) + " is not known (this game reads version " +
                              std::to_string(kVersion) + ")");
            sawVersion = true;
            continue;
        }
        if (sawEnd) return failAt("text after 'end'");
        // Worked out before this line is handled. A frame without inputs closes the settings as
        // well, since `rec.frames` is then no longer empty.
        const bool settingsOpen = rec.frames.empty() && pending.inputs.empty();
        auto setting = [&](bool& seen) {
            if (!settingsOpen) return r.fail("'" + std::string(head) + "' after the first input");
            if (seen) return r.fail("'" + std::string(head) + "' given twice");
            seen = true;
            return true;
        };
        bool ok = true;
        if (head == "seed") {
            // The order matters: `count` guarantees that `r.w[1]` exists before it is read. The
            // seed is unsigned, so "-1" is refused.
            ok = setting(seed) && r.count(2, "seed NUMBER") &&
                 (read(r.w[1], rec.start.seed) || r.fail("'" + std::string(r.w[1]) + "' is not a seed"));
        } else if (head == "frontend" || head == "scene") {
            const bool fe = head == "frontend";
            ok = setting(fe ? frontEnd : scene);
            if (ok) {
                // the rest of the line: scene names hold spaces
                std::size_t b = line.find(head) + head.size();
                // Takes the raw line instead of the words so that inner blanks survive: "scene
                // Main Menu\r" gives "Main Menu".
                std::string value(line.substr(b));
                while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
                    value.erase(value.begin());
                while (!value.empty() &&
                       (value.back() == ' ' || value.back() == '\t' || value.back() == '\r'))
                    value.pop_back();
                if (value.empty()) ok = r.fail(std::string("expected '") + std::string(head) + " NAME'");
                (fe ? rec.start.frontEnd : rec.start.scene) = value;
            }
        } else if (head == "screen") {
            ok = setting(screen) && r.count(3, "screen WIDTH HEIGHT") &&
                 r.index(1, 1, kMaxScreen, "a screen width", rec.start.screen.x) &&
                 r.index(2, 1, kMaxScreen, "a screen height", rec.start.screen.y);
        } else if (head == "fixed") {
            ok = setting(fixed) && r.count(2, "fixed SECONDS");
            // The step must be above 0 and at most 1 second.
            if (ok && (!read(r.w[1], rec.start.fixedDeltaTime) || rec.start.fixedDeltaTime <= 0 ||
                       rec.start.fixedDeltaTime > 1))
                ok = r.fail("'" + std::string(r.w[1]) + "' is not a fixed step in seconds");
        } else if (head == "frame") {
            ok = r.count(2, "frame SECONDS");
            // Zero is a valid frame time, unlike for the fixed step.
            if (ok && (!read(r.w[1], pending.seconds) || pending.seconds < 0 || pending.seconds > kMaxFrame))
                ok = r.fail("'" + std::string(r.w[1]) + "' is not a frame time in seconds");
            if (ok) {
                pending.line = lineNo;
                rec.frames.push_back(std::move(pending));
                // A moved-from frame has no dependable contents, so it is reset before the next
                // frame's inputs are gathered.
                pending = {};
            }
        } else if (head == "end") {
            ok = r.count(1, "end");
            sawEnd = ok;
        } else if (head == "do") {
            if (r.w.size() < 2) {
                ok = r.fail("expected 'do ACTION'");
            } else {
                Entry e;
                e.kind = Entry::Kind::Action;
                // "do" is the first word, so the first match is the word itself. The action keeps
                // its quotes and inner blanks: `do click "OnPause"` gives `click "OnPause"`.
                std::string_view rest = line.substr(line.find("do") + 2);
                while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
                    rest.remove_prefix(1);
                // Only the '\r' of a CRLF line end is cut; trailing spaces stay part of the
                // action.
                while (!rest.empty() && rest.back() == '\r')
                    rest.remove_suffix(1);
                e.action = std::string(rest);
                e.line = lineNo;
                pending.inputs.push_back(std::move(e));
            }
        } else if (head == "pointer") {
            Entry e;
            e.kind = Entry::Kind::Pointer;
            e.line = lineNo;
            ok = r.count(5, "pointer down|move|up ID X Y");
            if (ok) {
                const std::string_view ph = r.w[1];
                // -1 marks an unknown word and is turned into an error on the next line, so it
                // never reaches an entry that is kept.
                e.pointerPhase = ph == "down" ? 0 : ph == "move" ? 1 : ph == "up" ? 2 : -1;
                if (e.pointerPhase < 0) ok = r.fail("expected 'pointer down|move|up ID X Y'");
            }
            // The lower bound is -1, the mouse's id, whereas a touch event's finger number starts
            // at 0.
            ok = ok && r.index(2, -1, 1 << 30, "a pointer id", e.pointerId) &&
                 r.coordinate(3, e.position.x) && r.coordinate(4, e.position.y);
            if (ok) pending.inputs.push_back(std::move(e));
        } else {
            // Every other first word is tried as a device event; `readEvent` rejects the ones it
            // does not know.
            Entry e;
            e.kind = Entry::Kind::Device;
            e.line = lineNo;
            ok = readEvent(r, e.event);
            if (ok) pending.inputs.push_back(std::move(e));
        }
        if (!ok) return failAt(r.error);
    }
    if (!sawVersion) {
        lineNo = std::max(lineNo, 1);
        return failAt("not an input recording (it is empty)");
    }
    // These two settings are required because their defaults are empty names. Seed, screen and
    // fixed step may be left out and keep the defaults of `Start`. The error points one line past
    // the last one, where the text ran out.
    if (!frontEnd || !scene) {
        ++lineNo;
        return failAt(std::string("the recording does not say its ") + (!frontEnd ? "front end" : "scene"));
    }
    // A text without `end` is still a success; the caller tells a cut-off recording by this flag.
    rec.complete = sawEnd;
    return rec;
}

} // namespace engine
