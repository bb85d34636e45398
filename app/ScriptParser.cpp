/*
 * Turns one script line into a checked ScriptCommand, or into a reason for refusing it, without
 * touching the game. `split` breaks the line into words, the first word picks a kind from a table,
 * and a switch on that kind checks the word count and ranges and fills the fields the driver uses.
 * `join` is the way back: it quotes words so that `split` finds the same ones again, which lets
 * recorded actions pass through `parse` a second time. The caller supplies the screen size that
 * pointer positions are checked against.
 */
#include "app/ScriptParser.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <limits>

namespace app {

namespace {

using Kind = ScriptCommand::Kind;

// A number of the whole text; false for anything else, also for one beyond a double's range.
bool parseDouble(const std::string& s, double& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    auto r = std::from_chars(b, e, out);
    // Reaching the end of the text rules out trailing characters, as in "1.5s". The finite check
    // is needed because from_chars also accepts "inf" and "nan".
    return r.ec == std::errc() && r.ptr == e && std::isfinite(out);
}

// What a text is as a number: a whole number (in `whole`, possibly beyond any integer), another number,
// or not a number at all.
enum class Numeric { No, Whole, WholeTooLarge, Real, RealTooLarge };

// Tries an integer first, then a double. "12" is Whole; "1.5" stops the integer read at the point
// and becomes Real; a run of thirty nines is consumed but out of range, so WholeTooLarge; "1e400"
// is RealTooLarge, and so are "inf" and "nan". `real` must come in finite, since a failed read
// leaves it unchanged and it is tested afterwards: an empty text gets No only that way.
Numeric numeric(const std::string& s, long long& whole, double& real) {
    const char* b = s.data();
    const char* e = b + s.size();
    auto r = std::from_chars(b, e, whole);
    if (r.ptr == e && r.ec == std::errc()) return Numeric::Whole;
    if (r.ptr == e && r.ec == std::errc::result_out_of_range) return Numeric::WholeTooLarge;
    auto d = std::from_chars(b, e, real);
    if (d.ptr != e) return Numeric::No;
    if (d.ec == std::errc::result_out_of_range || !std::isfinite(real)) return Numeric::RealTooLarge;
    return d.ec == std::errc() ? Numeric::Real : Numeric::No;
}

struct Commands {
    const char* name;
    Kind kind;
};
// Kind::None has no entry, so a name missing from this table leaves the kind untouched and ends up
// refused as unknown.
constexpr Commands kCommands[] = {
    {"wait", Kind::Wait},   {"sleep", Kind::Sleep},     {"frames", Kind::Frames},
    {"click", Kind::Click}, {"key", Kind::Key},         {"hold", Kind::Hold},
    {"axis", Kind::Axis},   {"pointer", Kind::Pointer}, {"send", Kind::Send},
    {"load", Kind::Load},   {"text", Kind::Text},       {"pref", Kind::Pref},
    {"state", Kind::State}, {"quit", Kind::Quit},       {"screenshot", Kind::Screenshot},
    {"tap", Kind::Tap},     {"focus", Kind::Focus},     {"resize", Kind::Resize},
};

} // namespace

bool ScriptParser::split(const std::string& line, std::vector<std::string>& words) {
    words.clear();
    std::string cur;
    bool inWord = false, quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quoted) {
            // A backslash escapes only a quote or another backslash, and only inside quotes;
            // anywhere else it is an ordinary character, so "a\b" keeps it.
            if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\'))
                cur += line[++i];
            else if (c == '"')
                quoted = false;
            else
                cur += c;
        } else if (c == '"') {
            quoted = true;
            // Marking the word as begun makes "" an empty word rather than nothing. Quotes may
            // also open in the middle of a word: ab"c d"e is the single word abc de.
            inWord = true;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            if (inWord) words.push_back(cur);
            cur.clear();
            inWord = false;
        } else if (c == '#' && !inWord) {
            break; // a comment
        } else {
            cur += c;
            inWord = true;
        }
    }
    // On this failure `words` holds only the words completed before the open quote.
    if (quoted) return false;
    // The last word has no blank after it to close it, so it is added here.
    if (inWord) words.push_back(cur);
    return true;
}

std::string ScriptParser::join(const std::vector<std::string>& words) {
    std::string line;
    for (const auto& w : words) {
        if (!line.empty()) line += ' ';
        // Quotes whatever `split` would otherwise cut, drop or change: empty words, blanks,
        // quotes, backslashes and #. The word say "hi" becomes "say \"hi\"", which splits back
        // into the same word.
        if (!w.empty() && w.find_first_of(" \t\r\"\\#") == std::string::npos) {
            line += w;
            continue;
        }
        line += '"';
        for (char c : w) {
            if (c == '"' || c == '\\') line += '\\';
            line += c;
        }
        line += '"';
    }
    return line;
}

std::optional<ScriptCommand> ScriptParser::parse(const std::string& line, glm::ivec2 screen,
                                                 std::string& error) {
    ScriptCommand c;
    if (!split(line, c.words)) {
        error = "a quote is not closed";
        return std::nullopt;
    }
    // A blank or comment-only line succeeds with the command as constructed; leaving here keeps it
    // from being refused as unknown below.
    if (c.words.empty()) return c;
    const auto& w = c.words;
    c.name = w[0];
    for (const auto& k : kCommands)
        if (c.name == k.name) c.kind = k.kind;
    auto refuse = [&](std::string why) -> std::optional<ScriptCommand> {
        error = std::move(why);
        return std::nullopt;
    };
    const std::size_t n = w.size() - 1; // words after the command
    // Joins the words from `from` on with single spaces. Runs of spaces are therefore lost unless
    // quoted: click Main   Menu looks for "Main Menu".
    auto rest = [&](std::size_t from) {
        std::string s;
        for (std::size_t i = from; i < w.size(); ++i)
            s += (i > from ? " " : "") + w[i];
        return s;
    };
    // Both ends are included, so 0 and kMaxWait itself are accepted. `sleep` has its own limit and
    // does not use this check.
    auto seconds = [&](const std::string& text, double& out) {
        return parseDouble(text, out) && out >= 0 && out <= kMaxWait;
    };
    const std::string secondsRange = " is not a number of seconds from 0 to " + std::to_string(int(kMaxWait));

    switch (c.kind) {
    case Kind::None:
        return refuse("unknown command");
    case Kind::Wait:
        if (n != 1) return refuse("expected: wait SECONDS");
        if (!seconds(w[1], c.seconds)) return refuse("'" + w[1] + "'" + secondsRange);
        return c;
    case Kind::Sleep:
        if (n != 1) return refuse("expected: sleep SECONDS");
        if (!parseDouble(w[1], c.seconds) || c.seconds < 0 || c.seconds > kMaxSleep)
            return refuse("'" + w[1] + "' is not a number of seconds from 0 to " +
                          std::to_string(int(kMaxSleep)));
        return c;
    case Kind::Frames: {
        if (n != 1) return refuse("expected: frames N");
        const char* b = w[1].data();
        const char* e = b + w[1].size();
        // Reads whole numbers only: "10.5" stops at the point and is refused because characters
        // remain.
        auto r = std::from_chars(b, e, c.count);
        if (r.ec != std::errc() || r.ptr != e || c.count < 0 || c.count > kMaxFrames)
            return refuse("'" + w[1] + "' is not a frame count from 0 to " + std::to_string(kMaxFrames));
        return c;
    }
    case Kind::Click:
    case Kind::Load:
    case Kind::Text:
    case Kind::Pref:
    case Kind::Screenshot:
    case Kind::Tap: {
        // The texts are picked by the index computed below, so the order here and the chain of
        // conditions have to change together.
        static constexpr const char* kUsage[] = {"click NAME_OR_PATH", "load SCENE",      "text NAME_OR_PATH",
                                                 "pref KEY",           "screenshot FILE", "tap NAME_OR_PATH"};
        const int i = c.kind == Kind::Click        ? 0
                      : c.kind == Kind::Load       ? 1
                      : c.kind == Kind::Text       ? 2
                      : c.kind == Kind::Pref       ? 3
                      : c.kind == Kind::Screenshot ? 4
                                                   : 5;
        if (n < 1) return refuse(std::string("expected: ") + kUsage[i]);
        c.target = rest(1); // single-name commands take the rest of the line, so names may hold spaces
        return c;
    }
    case Kind::Key:
    case Kind::Hold: {
        const bool hold = c.kind == Kind::Hold;
        // `hold` takes one word more than `key`. Key names are a single word here, unlike the
        // targets above, which take the rest of the line.
        if (n != (hold ? 2u : 1u)) return refuse(hold ? "expected: hold KEY SECONDS" : "expected: key KEY");
        auto key = engine::keyNamed(w[1]);
        if (!key) return refuse("unknown key '" + w[1] + "'");
        c.key = *key;
        if (hold && !seconds(w[2], c.seconds)) return refuse("'" + w[2] + "'" + secondsRange);
        return c;
    }
    case Kind::Axis: {
        if (n < 2) return refuse("expected: axis NAME VALUE");
        // The last word is the value and everything between is the name: axis Move X 0.5 gives the
        // name "Move X" and the value 0.5. At least two words after the command are needed for the
        // name not to be empty of parts.
        std::vector<std::string> name(w.begin() + 1, w.end() - 1);
        for (const auto& part : name)
            c.target += (c.target.empty() ? "" : " ") + part;
        if (w.back() == "clear") {
            c.clearAxis = true;
            return c;
        }
        double d = 0;
        if (!parseDouble(w.back(), d) || d < -1 || d > 1)
            return refuse("'" + w.back() + "' is not a value from -1 to 1");
        c.value = static_cast<float>(d);
        return c;
    }
    case Kind::Pointer: {
        if (n != 2) return refuse("expected: pointer X Y");
        double x = 0, y = 0;
        if (!parseDouble(w[1], x) || !parseDouble(w[2], y)) return refuse("X and Y must be numbers");
        // Zero is on the screen and the full width or height is not: with a width of 800, 799.5
        // passes and 800 is refused.
        if (x < 0 || y < 0 || x >= screen.x || y >= screen.y)
            return refuse("(" + w[1] + ", " + w[2] + ") is off the screen of " + std::to_string(screen.x) +
                          "x" + std::to_string(screen.y) + " pixels");
        c.point = {static_cast<float>(x), static_cast<float>(y)};
        return c;
    }
    case Kind::Send: {
        // With up to three separate parts, the rest of the line cannot be taken as one name, so a
        // name with spaces counts as several words unless it is quoted.
        if (n < 2 || n > 3)
            return refuse("expected: send NAME_OR_PATH MESSAGE [VALUE] (quote names with spaces)");
        c.target = w[1];
        c.message = w[2];
        if (n == 3) {
            const std::string& v = w[3];
            long long whole = 0;
            double real = 0;
            // The spelling decides the type the receiver gets: 3 is an int, 3.0 a float, true a
            // bool and anything else text. Quotes are gone by now, so "3" in quotes is still an
            // int.
            switch (numeric(v, whole, real)) {
            case Numeric::Whole:
                // A value such as 3000000000 fits a long long but not an int; it is refused here
                // rather than changed by the cast.
                if (whole < INT_MIN || whole > INT_MAX)
                    return refuse("'" + v + "' is beyond the range of a whole-number value");
                c.messageValue = static_cast<int>(whole);
                break;
            case Numeric::WholeTooLarge:
                return refuse("'" + v + "' is beyond the range of a whole-number value");
            case Numeric::Real:
                // Checked before narrowing: 1e39 is a valid double but lies beyond the largest
                // float, about 3.4e38.
                if (std::abs(real) > std::numeric_limits<float>::max())
                    return refuse("'" + v + "' is beyond the range of a number value");
                c.messageValue = static_cast<float>(real);
                break;
            case Numeric::RealTooLarge:
                return refuse("'" + v + "' is beyond the range of a number value");
            case Numeric::No:
                if (v == "true")
                    c.messageValue = true;
                else if (v == "false")
                    c.messageValue = false;
                else
                    c.messageValue = v;
                break;
            }
        }
        return c;
    }
    case Kind::Focus:
        if (n != 1 || (w[1] != "lost" && w[1] != "back")) return refuse("expected: focus lost|back");
        c.focused = w[1] == "back";
        return c;
    case Kind::Resize: {
        if (n != 2) return refuse("expected: resize WIDTH HEIGHT");
        for (int i = 0; i < 2; ++i) {
            const std::string& t = w[std::size_t(i) + 1];
            int v = 0;
            // The end check refuses "800px", and a side is stored only after it has passed, one
            // for the width and one for the height.
            auto r = std::from_chars(t.data(), t.data() + t.size(), v);
            if (r.ec != std::errc() || r.ptr != t.data() + t.size() || v < kMinSide || v > kMaxSide)
                return refuse("'" + t + "' is not a size in pixels from " + std::to_string(kMinSide) +
                              " to " + std::to_string(kMaxSide));
            c.size[i] = v;
        }
        return c;
    }
    case Kind::State:
    case Kind::Quit:
        // Extra words are refused, so "quit now" is a failed command and does not end the script.
        if (n != 0) return refuse(std::string("expected: ") + c.name);
        return c;
    }
    return refuse("unknown command");
}

} // namespace app
