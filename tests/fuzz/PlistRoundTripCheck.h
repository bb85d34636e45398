#pragma once
// The property the reader and writer keep for any text at all: reading never crashes and either
// gives a table or a reason; a table that was read can always be written, reads back equal, and
// writes back to the same bytes. The fuzz target and the corpus test both check it.
#include <string>
#include <string_view>

#include "kits/plist/Reader.h"
#include "kits/plist/Table.h"
#include "kits/plist/Writer.h"

namespace plist_fuzz {

/// What went wrong with `text`, or an empty text when the reader and writer behaved.
inline std::string roundTripFault(std::string_view text) {
    using namespace kits::plist;
    ReadResult first = Reader::read(text);
    if (!first.ok()) return first.error.empty() ? "reading failed without a reason" : std::string();
    if (!first.error.empty()) return "reading succeeded but named an error: " + first.error;

    WriteResult written = Writer::write(*first.table);
    if (!written.ok()) return "what was read cannot be written: " + written.error;
    ReadResult second = Reader::read(written.text);
    if (!second.ok()) return "what was written cannot be read: " + second.error;
    if (!(*second.table == *first.table)) return "what was written reads back differently";
    if (Writer::write(*second.table).text != written.text) return "writing again gives other bytes";

    Table target;
    target.set("kept", 1);
    if (!Reader::readInto(text, target)) return "readInto refused a text that read";
    return {};
}

} // namespace plist_fuzz
