/*
 * Splits tagged text into runs of one style in a single pass. parseRichText copies characters into
 * the current run and asks readTag about each opening angle bracket. An accepted tag ends the run,
 * and a stack keeps the style to return to when the tag closes. The run must be flushed before the
 * style changes, or text already collected would take the new style.
 */
#include "engine/ui/RichText.h"

#include <charconv>
#include <cmath>

namespace engine::ui {

namespace {

enum class TagKind { Bold, Italic, Color, Size };

// The kind of an open tag together with the whole style in force before it, which its closing tag
// restores.
struct OpenTag {
    TagKind kind;
    Color color;
    float size;
    bool bold;
    bool italic;
};

// Reads a tag starting at text[i] == '<'; answers its length, or 0 when it is not a known, well-formed tag.
std::size_t readTag(std::string_view text, std::size_t i, bool& closing, TagKind& kind,
                    std::string_view& arg) {
    // The first closing bracket ends the tag, even inside a quoted value.
    std::size_t end = text.find('>', i);
    if (end == std::string_view::npos) return 0;
    std::string_view body = text.substr(i + 1, end - i - 1);
    closing = !body.empty() && body.front() == '/';
    if (closing) body.remove_prefix(1);
    std::string_view name = body, value;
    if (auto eq = body.find('='); eq != std::string_view::npos) {
        name = body.substr(0, eq);
        value = body.substr(eq + 1);
        // The length check stops a lone quote from counting as both the opening and the closing
        // one.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
    }
    // Names must match exactly, so capitals or extra spaces leave the tag as text.
    if (name == "b")
        kind = TagKind::Bold;
    else if (name == "i")
        kind = TagKind::Italic;
    else if (name == "color")
        kind = TagKind::Color;
    else if (name == "size")
        kind = TagKind::Size;
    else
        return 0;
    // Tests for the equals sign rather than the value, so a bold tag with an equals sign and
    // nothing after it is still refused.
    bool hasValue = body.find('=') != std::string_view::npos;
    if (closing && hasValue) return 0;
    if (!closing && (kind == TagKind::Color || kind == TagKind::Size) && !hasValue) return 0;
    if (!closing && (kind == TagKind::Bold || kind == TagKind::Italic) && hasValue) return 0;
    arg = value;
    return end - i + 1;
}

} // namespace

std::vector<StyledRun> parseRichText(std::string_view text, float size, const Color& color, bool rich) {
    std::vector<StyledRun> runs;
    StyledRun cur;
    cur.size = size;
    cur.color = color;
    auto flush = [&] {
        // Adjacent tags leave no text between them, and such empty runs are dropped.
        if (!cur.text.empty()) runs.push_back(cur);
        cur.text.clear();
    };
    if (!rich) {
        cur.text = std::string(text);
        flush();
        return runs;
    }
    std::vector<OpenTag> stack;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            bool closing = false;
            TagKind kind{};
            std::string_view arg;
            if (std::size_t len = readTag(text, i, closing, kind, arg)) {
                bool ok = true;
                OpenTag saved{kind, cur.color, cur.size, cur.bold, cur.italic};
                if (closing) {
                    // A closing tag counts only for the innermost open one: after opening b and
                    // then i, a closing b stays as text.
                    ok = !stack.empty() && stack.back().kind == kind;
                    if (ok) {
                        flush();
                        cur.color = stack.back().color;
                        cur.size = stack.back().size;
                        cur.bold = stack.back().bold;
                        cur.italic = stack.back().italic;
                        stack.pop_back();
                    }
                } else if (kind == TagKind::Color) {
                    auto c = parseColor(arg);
                    ok = c.has_value();
                    if (ok) {
                        flush();
                        stack.push_back(saved);
                        cur.color = *c;
                    }
                } else if (kind == TagKind::Size) {
                    float v = 0;
                    auto [p, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), v);
                    // The number must use up the whole argument, so 12 is accepted while 12px, 0
                    // and negative sizes leave the tag as text.
                    ok = ec == std::errc() && p == arg.data() + arg.size() && v > 0 && std::isfinite(v);
                    if (ok) {
                        flush();
                        stack.push_back(saved);
                        cur.size = v;
                    }
                } else {
                    flush();
                    stack.push_back(saved);
                    if (kind == TagKind::Bold)
                        cur.bold = true;
                    else
                        cur.italic = true;
                }
                if (ok) {
                    i += len;
                    continue;
                }
            }
        }
        // After a refused tag only its bracket is taken as text, and scanning resumes right behind
        // it, so a valid tag further on is still found.
        cur.text.push_back(text[i]);
        ++i;
    }
    // Tags left open need no closing; their style lasts to the end of the text.
    flush();
    return runs;
}

std::string plainText(const std::vector<StyledRun>& runs) {
    std::string out;
    for (const auto& r : runs)
        out += r.text;
    return out;
}

} // namespace engine::ui
