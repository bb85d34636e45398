#include "kits/plist/Writer.h"

#include "kits/plist/List.h"
#include "kits/plist/ScalarText.h"

#include <exception>

namespace kits::plist {

namespace {

constexpr std::string_view header = "\xEF\xBB\xBF"
                                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                                    "<plist version=\"1.0\">\n";
constexpr std::string_view footer = "</plist>\n";

class XmlWriter {
public:
    bool writeTable(const Table& table, int depth, const std::string& path) {
        if (depth > maxNestingDepth)
            return fail(path, "nested deeper than " + std::to_string(maxNestingDepth) +
                                  " levels (does a table contain itself?)");
        if (table.empty()) {
            line(depth - 1, "<dict/>");
            return true;
        }
        line(depth - 1, "<dict>");
        for (const auto& [key, value] : table) {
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

    std::string& text() { return out_; }
    const std::string& error() const { return error_; }

private:
    // `depth` is the nesting of the container holding the value; the root table is 1.
    bool writeValue(const Value& value, int depth, const std::string& path) {
        switch (value.type()) {
        case ValueType::Text:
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
        return fail(path, "a value of unknown type");
    }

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

    bool escape(std::string_view text, const std::string& path) {
        // A file holding broken UTF-8 could not be read back, so such a text fails the write.
        if (ScalarText::invalidUtf8At(text)) return fail(path, "a text that is not valid UTF-8");
        for (char c : text) {
            auto byte = static_cast<unsigned char>(c);
            switch (c) {
            case '&':
                out_ += "&amp;";
                break;
            case '<':
                out_ += "&lt;";
                break;
            case '>':
                out_ += "&gt;";
                break;
            case '\0':
                return fail(path, "a text holding a NUL character");
            default:
                // Tabs and line feeds stay as they are; a carriage return would be folded into
                // the line feed by XML readers, so it and the other control characters are
                // written as references.
                if (byte < 0x20 && c != '\t' && c != '\n')
                    out_ += "&#" + std::to_string(byte) + ";";
                else
                    out_ += c;
            }
        }
        return true;
    }

    void indent(int depth) { out_.append(static_cast<std::size_t>(depth), '\t'); }

    void line(int depth, std::string_view text) {
        indent(depth);
        out_ += text;
        out_ += '\n';
    }

    bool fail(const std::string& path, const std::string& what) {
        error_ = path.empty() ? "the table holds " + what : "the value at \"" + path + "\" is " + what;
        return false;
    }

    std::string out_;
    std::string error_;
};

} // namespace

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
        result.text.clear();
        result.error = std::string("writing failed: ") + e.what();
    }
    return result;
}

} // namespace kits::plist
