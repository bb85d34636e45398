#include "kits/plist/Reader.h"

#include "kits/plist/List.h"
#include "kits/plist/ScalarText.h"

#include <plist/plist.h>

#include <cstdlib>
#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace kits::plist {

namespace {

// libplist handles the XML structure, entities and texts well, but it reads integers with a guessed
// base ("010" is eight), turns unreadable numbers into 0 without a word, clamps dates silently and
// overflows its stack on absurdly deep nesting. So before libplist sees the text, every `integer`,
// `real` and `date` element is parsed here and replaced by `<integer>N</integer>`, N being its index
// in a side list of parsed values; nesting depth is checked on the way. The tree libplist builds then
// only has to be mapped back.

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string lineOf(std::string_view text, std::size_t offset) {
    std::size_t line = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i)
        if (text[i] == '\n') ++line;
    return "line " + std::to_string(line);
}

// Index of the '>' that ends the tag opened at `open`, skipping quoted attribute values.
std::size_t tagEnd(std::string_view text, std::size_t open) {
    char quote = 0;
    for (std::size_t i = open + 1; i < text.size(); ++i) {
        char c = text[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i;
        } else if (c == '<') {
            return std::string_view::npos; // a new tag inside a tag: the text is broken
        }
    }
    return std::string_view::npos;
}

// Index of the '>' that ends a declaration such as <!DOCTYPE ...>, which may hold quoted texts and
// an internal subset in brackets.
std::size_t declarationEnd(std::string_view text, std::size_t open) {
    char quote = 0;
    int brackets = 0;
    for (std::size_t i = open + 2; i < text.size(); ++i) {
        char c = text[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '[') {
            ++brackets;
        } else if (c == ']') {
            --brackets;
        } else if (c == '>' && brackets <= 0) {
            return i;
        }
    }
    return std::string_view::npos;
}

struct Prepared {
    std::string xml;            // the text handed to libplist
    std::vector<Value> scalars; // integer, real and date values, by the index written into xml
    std::string error;          // empty when the text could be prepared
};

// The elements that are open at one point of the text, and what each still expects. libplist is
// lenient about the document's shape (it drops a key without a value, ignores a second root and
// anything after the root), so the shape is checked here and such a text is refused.
class Shape {
public:
    // An element starts; answers the reason when it may not stand here.
    std::string begin(std::string_view name, bool selfClosing) {
        if (frames_.empty()) {
            if (rootDone_) return "there is more after the root element";
        } else {
            Frame& parent = frames_.back();
            if (parent.name == "plist" && ++parent.values > 1)
                return "the plist holds more than one root element";
            if (parent.name == "dict") {
                if (name == "key") {
                    if (parent.awaitingValue) return "a key is followed by another key instead of its value";
                    parent.awaitingValue = true;
                } else {
                    if (!parent.awaitingValue) return "a <" + std::string(name) + "> in a dict has no key";
                    parent.awaitingValue = false;
                }
            }
        }
        if (selfClosing)
            rootDone_ = rootDone_ || frames_.empty();
        else
            frames_.push_back(Frame{std::string(name)});
        return {};
    }
    // A whole element that the caller has read itself (integer, real, date) stands here.
    std::string whole(std::string_view name) { return begin(name, true); }
    // An element ends; answers the reason when the end tag does not fit.
    std::string end(std::string_view name) {
        if (frames_.empty()) return "the end tag </" + std::string(name) + "> has no start tag";
        Frame& top = frames_.back();
        if (top.name != name)
            return "the end tag </" + std::string(name) + "> does not match <" + top.name + ">";
        if (top.name == "dict" && top.awaitingValue) return "the last key of a dict has no value";
        frames_.pop_back();
        rootDone_ = rootDone_ || frames_.empty();
        return {};
    }
    // Text between tags; only blanks may stand outside the root element.
    std::string text(std::string_view content) const {
        if (!frames_.empty()) return {};
        for (char c : content)
            if (!isBlank(c))
                return rootDone_ ? "there is text after the root element"
                                 : "there is text before the root element";
        return {};
    }
    // The end of the text; answers the reason when an element is still open.
    std::string finish() const {
        if (!frames_.empty()) return "the text ends before <" + frames_.back().name + "> is closed";
        return {};
    }

private:
    struct Frame {
        std::string name;
        bool awaitingValue = false; // a dict that has read a key and waits for its value
        int values = 0;             // elements inside a plist
    };
    std::vector<Frame> frames_;
    bool rootDone_ = false;
};

Prepared prepare(std::string_view text) {
    Prepared out;
    out.xml.reserve(text.size());
    int depth = 0;
    std::size_t pos = 0;
    Shape shape;
    auto fail = [&](std::size_t at, const std::string& why) {
        out.error = lineOf(text, at) + ": " + why;
        return out;
    };
    auto malformed = [&](std::size_t at, const std::string& why) {
        return fail(at, "the text is not well-formed: " + why);
    };
    // Copies a construct that runs from `open` to the end of `terminator`, or answers npos.
    auto copyThrough = [&](std::size_t open, std::string_view terminator) {
        std::size_t end = text.find(terminator, open);
        if (end == std::string_view::npos) return end;
        end += terminator.size();
        out.xml.append(text.substr(open, end - open));
        return end;
    };

    while (pos < text.size()) {
        std::size_t open = text.find('<', pos);
        std::string_view between =
            text.substr(pos, open == std::string_view::npos ? text.size() - pos : open - pos);
        if (std::string why = shape.text(between); !why.empty()) return malformed(pos, why);
        if (open == std::string_view::npos) {
            out.xml.append(between);
            break;
        }
        out.xml.append(between);
        std::string_view rest = text.substr(open);

        if (rest.starts_with("<!--")) {
            pos = copyThrough(open, "-->");
            if (pos == std::string_view::npos) return fail(open, "a comment is never closed");
            continue;
        }
        if (rest.starts_with("<![CDATA[")) {
            pos = copyThrough(open, "]]>");
            if (pos == std::string_view::npos) return fail(open, "a CDATA section is never closed");
            continue;
        }
        if (rest.starts_with("<?")) {
            pos = copyThrough(open, "?>");
            if (pos == std::string_view::npos) return fail(open, "a processing instruction is never closed");
            continue;
        }
        if (rest.starts_with("<!")) {
            std::size_t end = declarationEnd(text, open);
            if (end == std::string_view::npos) return fail(open, "a declaration is never closed");
            out.xml.append(text.substr(open, end + 1 - open));
            pos = end + 1;
            continue;
        }

        std::size_t close = tagEnd(text, open);
        if (close == std::string_view::npos) return fail(open, "a tag is never closed");
        bool closing = open + 1 < close && text[open + 1] == '/';
        std::size_t nameStart = open + 1 + (closing ? 1 : 0);
        std::size_t nameEnd = nameStart;
        while (nameEnd < close && !isBlank(text[nameEnd]) && text[nameEnd] != '/')
            ++nameEnd;
        std::string_view name = text.substr(nameStart, nameEnd - nameStart);
        bool selfClosing = text[close - 1] == '/';

        if ((name == "dict" || name == "array") && !selfClosing) {
            if (closing)
                --depth;
            else if (++depth > maxNestingDepth)
                return fail(open, "tables and lists are nested deeper than " +
                                      std::to_string(maxNestingDepth) + " levels");
        }

        bool scalar = name == "integer" || name == "real" || name == "date";
        if (!scalar || closing || selfClosing) {
            std::string why = closing ? shape.end(name) : shape.begin(name, selfClosing);
            if (!why.empty()) return malformed(open, why);
        }
        if (!scalar || closing) {
            out.xml.append(text.substr(open, close + 1 - open));
            pos = close + 1;
            continue;
        }

        std::string element = "<" + std::string(name) + ">";
        if (selfClosing) return fail(open, "the " + element + " element is empty");
        std::size_t contentStart = close + 1;
        std::size_t endTag = text.find('<', contentStart);
        std::string closer = "</" + std::string(name);
        if (endTag == std::string_view::npos || text.compare(endTag, closer.size(), closer) != 0)
            return fail(open, "the " + element + " element is never closed or holds markup");
        std::size_t endTagClose = endTag + closer.size();
        while (endTagClose < text.size() && isBlank(text[endTagClose]))
            ++endTagClose;
        if (endTagClose >= text.size() || text[endTagClose] != '>')
            return fail(endTag, "the " + element + " element is never closed");

        std::string_view content = text.substr(contentStart, endTag - contentStart);
        std::string why;
        std::optional<Value> value;
        if (name == "integer") {
            if (auto number = ScalarText::parseInteger(content, why)) value = Value(*number);
        } else if (name == "real") {
            if (auto number = ScalarText::parseReal(content, why)) value = Value(*number);
        } else if (auto when = ScalarText::parseDate(content, why)) {
            value = Value(*when);
        }
        if (!value) return fail(contentStart, why);

        if (std::string why = shape.whole(name); !why.empty()) return malformed(open, why);
        out.xml += "<integer>" + std::to_string(out.scalars.size()) + "</integer>";
        out.scalars.push_back(std::move(*value));
        pos = endTagClose + 1;
    }
    if (std::string why = shape.finish(); !why.empty()) return malformed(text.size(), why);
    return out;
}

using Node = std::unique_ptr<void, void (*)(plist_t)>;

// Maps libplist's tree back onto tables and lists.
class Converter {
public:
    explicit Converter(const std::vector<Value>& scalars) : scalars_(scalars) {}

    bool fillTable(plist_t dict, Table& table, const std::string& path) {
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(dict, &iter);
        std::unique_ptr<void, void (*)(void*)> iterOwner(iter, std::free);
        for (;;) {
            char* rawKey = nullptr;
            plist_t item = nullptr;
            plist_dict_next_item(dict, iter, &rawKey, &item);
            std::unique_ptr<char, void (*)(void*)> keyOwner(rawKey, std::free);
            if (!item) return true;
            std::string key = rawKey ? rawKey : "";
            std::optional<Value> value = convert(item, path.empty() ? key : path + "/" + key);
            if (!value) return false;
            table.set(std::move(key), std::move(*value));
        }
    }

    const std::string& error() const { return error_; }

private:
    std::optional<Value> convert(plist_t node, const std::string& path) {
        switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            std::uint8_t flag = 0;
            plist_get_bool_val(node, &flag);
            return Value(flag != 0);
        }
        case PLIST_UINT: {
            std::uint64_t index = 0;
            plist_get_uint_val(node, &index);
            if (index >= scalars_.size()) return failAt(path, "a number that was not read beforehand");
            return scalars_[index];
        }
        case PLIST_REAL: {
            double number = 0;
            plist_get_real_val(node, &number);
            return Value(number);
        }
        case PLIST_DATE: {
            std::int32_t sec = 0, usec = 0;
            plist_get_date_val(node, &sec, &usec);
            // libplist counts from 2001-01-01, 978307200 s after the Unix epoch.
            return Value(DateTime(std::chrono::seconds(std::int64_t{sec} + 978307200)));
        }
        case PLIST_STRING: {
            std::uint64_t length = 0;
            const char* text = plist_get_string_ptr(node, &length);
            return Value(std::string(text ? text : "", text ? length : 0));
        }
        case PLIST_ARRAY: {
            auto list = List::create();
            std::uint32_t count = plist_array_get_size(node);
            for (std::uint32_t i = 0; i < count; ++i) {
                std::optional<Value> item =
                    convert(plist_array_get_item(node, i), path + "[" + std::to_string(i) + "]");
                if (!item) return std::nullopt;
                list->append(std::move(*item));
            }
            return Value(list);
        }
        case PLIST_DICT: {
            auto table = Table::create();
            if (!fillTable(node, *table, path)) return std::nullopt;
            return Value(table);
        }
        case PLIST_DATA:
            return failAt(path, "a data element, which tables cannot hold");
        default:
            return failAt(path, "an element of a kind tables cannot hold");
        }
    }

    std::optional<Value> failAt(const std::string& path, const std::string& what) {
        error_ = "the value at \"" + path + "\" is " + what;
        return std::nullopt;
    }

    const std::vector<Value>& scalars_;
    std::string error_;
};

std::string_view rootName(plist_type type) {
    switch (type) {
    case PLIST_ARRAY:
        return "an array";
    case PLIST_STRING:
        return "a string";
    case PLIST_BOOLEAN:
        return "a boolean";
    case PLIST_UINT:
    case PLIST_REAL:
    case PLIST_DATE:
        return "a number or date";
    default:
        return "not a dict";
    }
}

ReadResult readUnguarded(std::string_view text) {
    ReadResult result;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::size_t first = 0;
    while (first < text.size() && isBlank(text[first]))
        ++first;
    if (first == text.size()) {
        result.error = "the text is empty";
        return result;
    }
    if (text[first] != '<') {
        result.error = "the text is not an XML property list";
        return result;
    }

    if (auto bad = ScalarText::invalidUtf8At(text)) {
        result.error = lineOf(text, *bad) + ": the text is not valid UTF-8";
        return result;
    }

    Prepared prepared = prepare(text);
    if (!prepared.error.empty()) {
        result.error = prepared.error;
        return result;
    }
    if (prepared.xml.size() > std::numeric_limits<std::uint32_t>::max()) {
        result.error = "the text is too large to read";
        return result;
    }

    plist_t raw = nullptr;
    plist_from_xml(prepared.xml.data(), static_cast<std::uint32_t>(prepared.xml.size()), &raw);
    Node root(raw, plist_free);
    if (!root) {
        result.error = "the text is not a well-formed XML property list";
        return result;
    }
    plist_type rootType = plist_get_node_type(root.get());
    if (rootType != PLIST_DICT) {
        result.error = "the root element is " + std::string(rootName(rootType)) + ", expected a dict";
        return result;
    }

    auto table = Table::create();
    Converter converter(prepared.scalars);
    if (!converter.fillTable(root.get(), *table, "")) {
        result.error = converter.error();
        return result;
    }
    result.table = std::move(table);
    return result;
}

} // namespace

ReadResult Reader::read(std::string_view text) {
    try {
        return readUnguarded(text);
    } catch (const std::exception& e) {
        ReadResult failed;
        failed.error = std::string("reading failed: ") + e.what();
        return failed;
    }
}

bool Reader::readInto(std::string_view text, Table& target, std::string* error) {
    ReadResult result = read(text);
    if (!result.ok()) {
        if (error) *error = result.error;
        return false;
    }
    for (const auto& [key, value] : *result.table)
        target.set(key, value);
    return true;
}

} // namespace kits::plist
