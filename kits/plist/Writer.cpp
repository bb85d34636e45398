/*
 * Turns a table into property-list XML text, or into an error naming the place that cannot be
 * written. Writer::write() adds the header, lets XmlWriter walk the tree depth first, and adds the
 * footer. Tables and lists call writeValue() for their contents, which calls back for nested
 * containers one level deeper. The parts append to one shared buffer, and the first failure
 * returns false through every level, so a half-written buffer is never handed out.
 */
#include "kits/plist/Writer.h"

#include "kits/plist/List.h"
#include "kits/plist/ScalarText.h"

#include <cstdio>
#include <exception>

namespace kits::plist {

namespace {

// The byte order mark comes first and the XML declaration directly after it, since XML allows
// nothing, not even a blank, before the declaration.
constexpr std::string_view header = "\xEF\xBB\xBF"
                                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                                    "<plist version=\"1.0\">\n";
constexpr std::string_view footer = "</plist>\n";

// Serves one document: the buffer and the error are never reset, so each write needs a new object.
class XmlWriter {
public:
    // The depth is this table's own nesting, from 1. Its tags are indented by depth - 1 and its
    // keys by depth, so the root tag stands at the margin and a nested <dict> lines up with its
    // key.
    bool writeTable(const Table& table, int depth, const std::string& path) {
        // Depth 256 is written and 257 refused. The check also ends the recursion when a table
        // contains itself.
        if (depth > maxNestingDepth)
            return fail(path, "nested deeper than " + std::to_string(maxNestingDepth) +
                                  " levels (does a table contain itself?)");
        if (table.empty()) {
            line(depth - 1, "<dict/>");
            return true;
        }
        line(depth - 1, "<dict>");
        for (const auto& [key, value] : table) {
            // The path serves error messages only: key "b" in table "a" gives "a/b", and item 2 of
            // a list there gives "a/b[2]".
            std::string childPath = path.empty() ? key : path + "/" + key;
            indent(depth);
            out_ += "<key>";
            if (!escape(key, childPath)) return false;
            out_ += "</key>\n";
            if (!writeValue(value, depth, childPath)) return false;
        }
        line(depth - 1, "</dict>");
        return true;
    }

    // Changeable, so that Writer::write() can add the header and footer and move the finished text
    // out.
    std::string& text() { return out_; }
    const std::string& error() const { return error_; }

private:
    // `depth` is the nesting of the container holding the value; the root table is 1.
    bool writeValue(const Value& value, int depth, const std::string& path) {
        switch (value.type()) {
        case ValueType::Text:
            // Written in pieces rather than through line(), because escape() appends straight to
            // the buffer and may fail midway.
            indent(depth);
            out_ += "<string>";
            if (!escape(*value.textPointer(), path)) return false;
            out_ += "</string>\n";
            return true;
        case ValueType::Integer:
            line(depth, "<integer>" + std::to_string(*value.asInteger()) + "</integer>");
            return true;
        case ValueType::Real:
            line(depth, "<real>" + ScalarText::formatReal(*value.asReal()) + "</real>");
            return true;
        case ValueType::Boolean:
            line(depth, *value.asBoolean() ? "<true/>" : "<false/>");
            return true;
        case ValueType::Date: {
            auto text = ScalarText::formatDate(*value.asDate());
            if (!text) return fail(path, "a date outside the years 0 to 9999");
            line(depth, "<date>" + *text + "</date>");
            return true;
        }
        case ValueType::List:
            return writeList(*value.asList(), depth + 1, path);
        case ValueType::Table:
            return writeTable(*value.asTable(), depth + 1, path);
        }
        // Reached only for a type outside the enumeration; failing here avoids a key with no value
        // after it.
        return fail(path, "a value of unknown type");
    }

    // Follows the same depth and indentation rules as writeTable(), so a list counts as a level
    // like a table.
    bool writeList(const List& list, int depth, const std::string& path) {
        if (depth > maxNestingDepth)
            return fail(path, "nested deeper than " + std::to_string(maxNestingDepth) +
                                  " levels (does a list contain itself?)");
        if (list.empty()) {
            line(depth - 1, "<array/>");
            return true;
        }
        line(depth - 1, "<array>");
        for (std::size_t i = 0; i < list.size(); ++i)
            if (!writeValue(*list.at(i), depth, path + "[" + std::to_string(i) + "]")) return false;
        line(depth - 1, "</array>");
        return true;
    }

    // Appends as it checks, so on failure part of the text is already in the buffer, which the
    // caller then drops.
    bool escape(std::string_view text, const std::string& path) {
        // XML 1.0 can hold neither broken UTF-8, nor NUL and the other control characters (not
        // even as references), nor U+FFFE and U+FFFF. A file holding them could not be read back,
        // by this reader or any other, so such a text fails the write.
        if (ScalarText::invalidUtf8At(text)) return fail(path, "a text that is not valid UTF-8");
        for (std::size_t i = 0; i < text.size(); ++i) {
            char c = text[i];
            // Where char is signed, bytes from 0x80 up are negative and would pass for control
            // characters in the test below.
            auto byte = static_cast<unsigned char>(c);
            switch (c) {
            case '&':
                out_ += "&amp;";
                break;
            case '<':
                out_ += "&lt;";
                break;
            case '>':
                // XML forbids "]]>" in character data; escaping each ">" rules it out without
                // looking back.
                out_ += "&gt;";
                break;
            case '\0':
                return fail(path, "a text holding a NUL character, which XML cannot hold");
            case '\r':
                // Written as a reference: XML readers fold a bare carriage return into a line feed.
                out_ += "&#13;";
                break;
            default:
                if (byte < 0x20 && c != '\t' && c != '\n') {
                    // Built piece by piece: GCC 12 warns falsely about literal + string temporaries here.
                    std::string why = "a text holding the control character U+";
                    why += hex(byte);
                    why += ", which XML cannot hold";
                    return fail(path, why);
                }
                // U+FFFE is EF BF BE in UTF-8 and U+FFFF is EF BF BF. Other characters starting
                // with EF, such as U+FF01 (EF BC 81), pass through.
                if (byte == 0xEF &&
                    (text.substr(i, 3) == "\xEF\xBF\xBE" || text.substr(i, 3) == "\xEF\xBF\xBF")) {
                    std::string why = "a text holding the noncharacter U+";
                    why += text[i + 2] == '\xBE' ? "FFFE" : "FFFF";
                    why += ", which XML cannot hold";
                    return fail(path, why);
                }
                // Copies longer UTF-8 sequences byte by byte, which keeps them whole as the text
                // was validated first.
                out_ += c;
            }
        }
        return true;
    }

    // Pads to four digits, so 0x1B gives "001B". The buffer holds seven digits and the closing
    // NUL.
    static std::string hex(unsigned number) {
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "%04X", number);
        return buffer;
    }

    // The depth must not be negative, as the cast would turn it into a huge count; containers
    // start at depth 1, so depth - 1 is at least 0.
    void indent(int depth) { out_.append(static_cast<std::size_t>(depth), '\t'); }

    void line(int depth, std::string_view text) {
        indent(depth);
        out_ += text;
        out_ += '\n';
    }

    // Returns false so that callers can report and leave in one statement. A bad date might read:
    // the value at "a/b[2]" is a date outside the years 0 to 9999.
    bool fail(const std::string& path, const std::string& what) {
        error_ = path.empty() ? "the table holds " + what : "the value at \"" + path + "\" is " + what;
        return false;
    }

    std::string out_;
    std::string error_;
};

} // namespace

// The text is handed over only after the footer is in place; a refused value gives just the error.
WriteResult Writer::write(const Table& table) {
    WriteResult result;
    try {
        XmlWriter writer;
        writer.text() += header;
        if (!writer.writeTable(table, 1, "")) {
            result.error = writer.error();
            return result;
        }
        writer.text() += footer;
        result.text = std::move(writer.text());
    } catch (const std::exception& e) {
        // Standard exceptions, such as running out of memory while the buffer grows, become an
        // error result instead of reaching the caller.
        result.text.clear();
        result.error = std::string("writing failed: ") + e.what();
    }
    return result;
}

} // namespace kits::plist
