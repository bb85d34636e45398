#include "kits/plist/Reader.h"

#include "kits/plist/List.h"
#include "kits/plist/ScalarText.h"

// Debian's expat is built with document-type support; its amplification guard is declared only then.
#ifndef XML_DTD
#define XML_DTD
#endif
#include <expat.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kits::plist {

namespace {

// expat alone decides what the text is: where markup begins and ends, which characters are allowed,
// how references and line ends are decoded. The handlers below only give the elements their meaning
// and build the tables on an explicit stack, so no input makes the reader recurse.

bool isBlankText(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return ScalarText::isBlank(c); });
}

enum class Element { Plist, Dict, Array, Key, String, Integer, Real, Date, True, False, Data, Unknown };

// Whether a name is this word, whose first letter is known to match. The words are short and known,
// so the comparison is written out as one byte test after another (the compiler keeps a loop for
// it otherwise); the name's end is found by comparing the word's NUL too.
template <std::size_t N> bool nameIs(const char* name, const char (&word)[N]) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return ((name[I + 1] == word[I + 1]) && ...);
    }
    (std::make_index_sequence<N - 1>{});
}

// Called for every start tag, so it looks at the first letter before comparing whole names.
[[gnu::always_inline]] inline Element elementOf(const char* name) {
    auto is = [name](const auto& word) { return nameIs(name, word); };
    switch (name[0]) {
    case 'k':
        return is("key") ? Element::Key : Element::Unknown;
    case 's':
        return is("string") ? Element::String : Element::Unknown;
    case 'i':
        return is("integer") ? Element::Integer : Element::Unknown;
    case 'r':
        return is("real") ? Element::Real : Element::Unknown;
    case 'd':
        return is("dict")   ? Element::Dict
               : is("date") ? Element::Date
               : is("data") ? Element::Data
                            : Element::Unknown;
    case 'a':
        return is("array") ? Element::Array : Element::Unknown;
    case 't':
        return is("true") ? Element::True : Element::Unknown;
    case 'f':
        return is("false") ? Element::False : Element::Unknown;
    case 'p':
        return is("plist") ? Element::Plist : Element::Unknown;
    default:
        return Element::Unknown;
    }
}

// Elements whose content is text, read when the element ends.
bool holdsText(Element e) {
    return e == Element::Key || e == Element::String || e == Element::Integer || e == Element::Real ||
           e == Element::Date || e == Element::True || e == Element::False;
}

std::string_view rootName(const Value& value) {
    switch (value.type()) {
    case ValueType::List:
        return "an array";
    case ValueType::Text:
        return "a string";
    case ValueType::Boolean:
        return "a boolean";
    case ValueType::Integer:
        return "an integer";
    case ValueType::Real:
        return "a real";
    case ValueType::Date:
        return "a date";
    case ValueType::Table:
        break;
    }
    return "a dict";
}

// The line of a byte of the text, counted as XML counts: a line feed, a carriage return and the
// pair of both each end a line.
std::size_t lineAt(std::string_view text, std::size_t offset) {
    std::size_t line = 1;
    offset = std::min(offset, text.size());
    for (std::size_t i = 0; i < offset; ++i)
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) ++line;
    return line;
}

// Builds the value tree from expat's events.
//
// Every value is made where it stays: an entry is added to its dict's table, a value to its
// array's list, as soon as its element begins (a number, date or boolean when its text has been
// read). Containers are made with room for as many entries as the last container closed at the
// same depth held, so the records of a large file, which mostly look alike, are sized once.
class Builder {
public:
    Builder(XML_Parser parser, std::string_view text, Arena* arena)
        : parser_(parser), text_(text), arena_(arena) {}

    void start(const XML_Char* name) {
        if (failed_) return;
        Element element = elementOf(name);
        if (element == Element::Unknown) return failNamed("<", name, "> is not a property-list element");
        if (element == Element::Data) return fail("a <data> element, which tables cannot hold");
        if (sink_) return failNamed("<", name, "> stands inside a text element");

        if (element == Element::Plist) {
            if (!open_.empty() || sawPlist_) return fail("a <plist> stands inside another element");
            sawPlist_ = true;
            open_.push_back(Frame{Element::Plist, nullptr, nullptr, 0});
            return;
        }
        if (!open_.empty()) {
            Frame& parent = open_.back();
            if (parent.element == Element::Dict) {
                if (element == Element::Key) {
                    if (keyed_) return fail("a key is followed by another key instead of its value");
                } else if (!keyed_) {
                    return failNamed("a <", name, "> in a dict has no key");
                }
            } else if (element == Element::Key) {
                return fail("a <key> stands outside a dict");
            } else if (parent.element == Element::Plist && parent.values++ > 0) {
                return fail("the plist holds more than one root element");
            }
        } else if (element == Element::Key) {
            return fail("the root element is a key");
        }

        if (holdsText(element)) {
            textElement_ = element;
            // A key is collected until its value comes; a string's text is written straight into
            // its value; other text is collected to be read when the element ends.
            if (element == Element::Key) {
                key_.clear();
                sink_ = &key_;
            } else if (element == Element::String) {
                startString();
            } else {
                contentAt_ = XML_GetCurrentByteIndex(parser_);
                content_.clear();
                sink_ = &content_;
            }
            return;
        }
        startContainer(element);
    }

    void end() {
        if (failed_) return;
        if (sink_) {
            sink_ = nullptr;
            // Keys and strings, most of the elements, are done with here; the others are read.
            if (textElement_ == Element::Key) {
                keyed_ = true;
                return;
            }
            if (textElement_ != Element::String) endScalar();
            return;
        }
        Frame& top = open_.back();
        switch (top.element) {
        case Element::Dict:
            if (keyed_) return fail("the last key of a dict has no value");
            closed(top.table->size());
            break;
        case Element::Array:
            closed(top.list->size());
            break;
        default:
            if (top.values == 0) return fail("the plist holds no root element");
            break;
        }
        open_.pop_back();
    }

    // Called for every piece of text, most of them the line ends and indents between elements: those
    // are looked at here without saving a register, and text inside an element is handed on.
    void text(const XML_Char* data, int length) {
        if (sink_) return append(data, length);
        for (int i = 0; i < length; ++i)
            if (!ScalarText::isBlank(data[i])) return textBetweenElements();
    }

    void fail(std::string why) { failAt(XML_GetCurrentByteIndex(parser_), std::move(why)); }
    // The same for a fixed text; out of line, so the handlers do not make room for a string.
    [[gnu::noinline, gnu::cold]] void fail(const char* why) { fail(std::string(why)); }
    // The same for a text around an element's name.
    [[gnu::noinline, gnu::cold]] void failNamed(const char* before, const XML_Char* name, const char* after) {
        fail(before + std::string(name) + after);
    }

    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }
    std::optional<Value>& root() { return root_; }

private:
    struct Frame {
        Element element;
        Table* table; // a dict's table
        List* list;   // an array's list
        int values;   // values inside a plist
    };

    // Most room made ahead for a container; beyond it a container grows as it fills, so one large
    // container does not make every small one after it at its depth reserve as much.
    static constexpr std::size_t mostExpected = 64;

    // A dict or array of this size has ended at the current depth.
    void closed(std::size_t size) {
        expected_[static_cast<std::size_t>(depth_)] =
            static_cast<std::uint32_t>(std::min(size, mostExpected));
        --depth_;
    }

    // The heavier starts are out of line, so that the start of a key, the most frequent element,
    // saves and restores next to nothing.
    [[gnu::noinline]] void startString() { sink_ = place(std::string()).textPointer(); }

    // A dict or an array: it becomes a value of its parent now, and is filled until it ends.
    [[gnu::noinline]] void startContainer(Element element) {
        if (++depth_ > maxNestingDepth)
            return fail("tables and lists are nested deeper than " + std::to_string(maxNestingDepth) +
                        " levels");
        std::size_t expected = expected_[static_cast<std::size_t>(depth_)];
        if (element == Element::Dict) {
            auto table = Table::create(arena_);
            Table* held = table.get();
            if (expected > 0) held->reserve(expected);
            place(std::move(table));
            open_.push_back(Frame{Element::Dict, held, nullptr, 0});
        } else {
            auto list = List::create(arena_);
            List* held = list.get();
            if (expected > 0) held->reserve(expected);
            place(std::move(list));
            open_.push_back(Frame{Element::Array, nullptr, held, 0});
        }
    }

    [[gnu::noinline]] void append(const XML_Char* data, int length) {
        sink_->append(data, static_cast<std::size_t>(length));
    }

    // Kept out of line, so that the blank pieces between elements take no more than a glance.
    [[gnu::noinline, gnu::cold]] void textBetweenElements() {
        fail(open_.empty()                            ? "text stands outside the root element"
             : open_.back().element == Element::Plist ? "text stands beside the plist's root element"
             : open_.back().element == Element::Array ? "text stands between the values of an array"
                                                      : "text stands between the entries of a dict");
    }

    // Line numbers are worked out only for an error: asking expat for them as it goes costs a second
    // walk over the text.
    void failAt(XML_Index at, std::string why) {
        if (failed_) return;
        failed_ = true;
        sink_ = nullptr;
        error_ = "line " + std::to_string(lineAt(text_, at < 0 ? 0 : static_cast<std::size_t>(at))) + ": " +
                 std::move(why);
        XML_StopParser(parser_, XML_FALSE);
    }

    // The end of a number, a date or a boolean: its text is read and the value placed. Out of line,
    // so that the ends of keys, strings and containers save and restore next to nothing.
    [[gnu::noinline]] void endScalar() {
        std::string why;
        switch (textElement_) {
        case Element::Integer:
            if (auto number = ScalarText::parseInteger(content_, why)) return void(place(*number));
            break;
        case Element::Real:
            if (auto number = ScalarText::parseReal(content_, why)) return void(place(*number));
            break;
        case Element::Date:
            if (auto when = ScalarText::parseDate(content_, why)) return void(place(*when));
            break;
        case Element::True:
        case Element::False:
            if (isBlankText(content_)) return void(place(textElement_ == Element::True));
            why = std::string("the <") + (textElement_ == Element::True ? "true" : "false") +
                  "> element holds text";
            break;
        default:
            break;
        }
        failAt(contentAt_, std::move(why));
    }

    // Puts a value, made from `from`, where it belongs: into the innermost dict under the waiting
    // key, at the end of the innermost array, or as the root; answers where it now stands.
    template <typename From> Value& place(From&& from) {
        Frame* parent = open_.empty() ? nullptr : &open_.back();
        if (parent && parent->element == Element::Dict) {
            keyed_ = false;
            return parent->table->place(std::string_view(key_), std::forward<From>(from));
        }
        if (parent && parent->element == Element::Array)
            return parent->list->append(Value(std::forward<From>(from)));
        return root_.emplace(std::forward<From>(from));
    }

    XML_Parser parser_;
    std::string_view text_;   // the whole text, for line numbers
    Arena* arena_;            // where the tables and lists take their storage
    std::vector<Frame> open_; // the open dict, array and plist elements, innermost last
    // By depth, the size of the container that ended there last (at most mostExpected).
    std::array<std::uint32_t, maxNestingDepth + 1> expected_{};
    int depth_ = 0; // open dicts and arrays
    bool sawPlist_ = false;
    bool failed_ = false;
    bool keyed_ = false; // whether the innermost dict's last key waits for its value
    Element textElement_ = Element::Unknown;
    std::string key_;     // the last key read, until its value is placed
    std::string content_; // the text of a number, date or boolean, collected to be read
    // Where the open text element's text goes; null between elements (and once reading has failed),
    // so it also tells whether a key, string, number, date or boolean is open.
    std::string* sink_ = nullptr;
    XML_Index contentAt_ = 0; // where that element started
    std::optional<Value> root_;
    std::string error_;
};

void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char**) {
    static_cast<Builder*>(data)->start(name);
}

void XMLCALL onEnd(void* data, const XML_Char*) {
    static_cast<Builder*>(data)->end();
}

void XMLCALL onText(void* data, const XML_Char* text, int length) {
    static_cast<Builder*>(data)->text(text, length);
}

// Entities declared in the document are refused outright, whether they would be expanded or not:
// a property list has no use for them, and refusing them closes the door on expansion bombs.
void XMLCALL onEntityDeclaration(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                 const XML_Char*, const XML_Char*, const XML_Char*) {
    static_cast<Builder*>(data)->fail("the document type declares an entity, which is not allowed");
}

// A reference to an entity that was never declared. expat lets it pass when the document names an
// external document type it did not read; the reference would then vanish from the text unseen.
void XMLCALL onSkippedEntity(void* data, const XML_Char* name, int) {
    static_cast<Builder*>(data)->fail("the entity &" + std::string(name) + "; is not defined");
}

using Parser = std::unique_ptr<std::remove_pointer_t<XML_Parser>, void (*)(XML_Parser)>;

// Why expat refused the text, said more plainly for the faults people meet most.
std::string describeXmlError(XML_Parser parser, std::string_view text) {
    XML_Error code = XML_GetErrorCode(parser);
    std::string where = "line " + std::to_string(XML_GetCurrentLineNumber(parser)) + ": ";
    if (code == XML_ERROR_BAD_CHAR_REF)
        return where + "a character reference names a character XML does not allow (NUL, a control "
                       "character, a surrogate, U+FFFE or U+FFFF)";
    if (code == XML_ERROR_NO_ELEMENTS || code == XML_ERROR_UNCLOSED_TOKEN || code == XML_ERROR_PARTIAL_CHAR ||
        code == XML_ERROR_UNCLOSED_CDATA_SECTION)
        return where + "the text ends before the document is complete (" + XML_ErrorString(code) + ")";
    XML_Index at = XML_GetCurrentByteIndex(parser);
    if (code == XML_ERROR_INVALID_TOKEN && at >= 0 && static_cast<std::size_t>(at) < text.size()) {
        // The index points at the token that failed; the byte at fault is at or shortly after it.
        std::string_view rest = text.substr(static_cast<std::size_t>(at));
        for (std::size_t i = 0; i < std::min<std::size_t>(rest.size(), 64);) {
            auto byte = static_cast<unsigned char>(rest[i]);
            if (byte == 0) return where + "the text holds a NUL character, which XML does not allow";
            if (byte < 0x20 && !ScalarText::isBlank(rest[i]))
                return where + "the text holds a control character, which XML does not allow";
            if (byte < 0x80) {
                ++i;
                continue;
            }
            std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
            if (ScalarText::invalidUtf8At(rest.substr(i, length)))
                return where + "the text is not valid UTF-8";
            i += length;
        }
    }
    return where + "the text is not well-formed: " + XML_ErrorString(code);
}

ReadResult readUnguarded(std::string_view text) {
    ReadResult result;
    std::string_view body = text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text;
    std::size_t first = 0;
    while (first < body.size() && ScalarText::isBlank(body[first]))
        ++first;
    if (first == body.size()) {
        result.error = "the text is empty";
        return result;
    }
    if (body[first] != '<') {
        result.error = "the text is not an XML property list";
        return result;
    }

    // The encoding is fixed to UTF-8: whatever the declaration says, the bytes must be UTF-8.
    Parser parser(XML_ParserCreate("UTF-8"), XML_ParserFree);
    if (!parser) {
        result.error = "the XML parser could not be created";
        return result;
    }
    // The tables and lists take their storage from one arena while they are built, which starts
    // with a block as large as the text (the tree takes about as many bytes, or more); it is closed
    // before they are handed out, and freed with the last of them.
    struct HeldArena {
        Arena* arena;
        explicit HeldArena(std::size_t textBytes) : arena(Arena::create(textBytes)) {}
        ~HeldArena() {
            arena->close(); // an open arena is never freed: its count is kept without a lock
            arena->release();
        }
    } held(text.size());
    Builder builder(parser.get(), text, held.arena);
    XML_SetUserData(parser.get(), &builder);
    XML_SetElementHandler(parser.get(), onStart, onEnd);
    XML_SetCharacterDataHandler(parser.get(), onText);
    XML_SetEntityDeclHandler(parser.get(), onEntityDeclaration);
    XML_SetSkippedEntityHandler(parser.get(), onSkippedEntity);
    // No external entity handler is set and parameter entities are never parsed, so nothing outside
    // the text is ever loaded. The amplification guard stays on as a second line behind the refusal
    // of entity declarations.
    XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetBillionLaughsAttackProtectionMaximumAmplification(parser.get(), 100.0f);
    XML_SetBillionLaughsAttackProtectionActivationThreshold(parser.get(), 8u * 1024u * 1024u);

    // expat takes the text in pieces whose length fits an int; it keeps its place between them.
    constexpr std::size_t piece = INT_MAX / 2;
    std::size_t offset = 0;
    for (;;) {
        std::size_t length = std::min(piece, text.size() - offset);
        bool last = offset + length == text.size();
        XML_Status status = XML_Parse(parser.get(), text.data() + offset, static_cast<int>(length),
                                      last ? XML_TRUE : XML_FALSE);
        if (builder.failed()) {
            result.error = builder.error();
            return result;
        }
        if (status != XML_STATUS_OK) {
            result.error = describeXmlError(parser.get(), text);
            return result;
        }
        offset += length;
        if (last) break;
    }
    held.arena->close();

    std::optional<Value>& root = builder.root();
    if (!root) {
        result.error = "the plist holds no root element";
        return result;
    }
    if (!root->isTable()) {
        result.error = "the root element is " + std::string(rootName(*root)) + ", expected a dict";
        return result;
    }
    result.table = root->asTable();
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
