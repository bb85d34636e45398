#pragma once
#include "kits/plist/Table.h"

#include <string>

namespace kits::plist {

/// What writing a table produced: the file's text, or why there is none.
struct WriteResult {
    std::string text;  ///< the whole file: byte-order mark, XML declaration, document type, plist
    std::string error; ///< why writing failed, naming the key; empty on success
    /// Whether writing succeeded.
    bool ok() const { return error.empty() && !text.empty(); }
};

/// Writes tables as XML property lists (version 1.0, UTF-8 with a byte-order mark, one tab of
/// indentation per level, keys in table order).
///
/// Texts and keys are written byte for byte with &, < and > escaped and carriage returns as
/// references. A text that XML 1.0 cannot hold fails: broken UTF-8, a NUL or another control
/// character than tab, line feed and carriage return, U+FFFE or U+FFFF. Dates must fall in the years
/// 0 to 9999, nesting must stay within maxNestingDepth (a table that contains itself fails here).
/// Any such problem fails the whole write with a reason; nothing half-written is answered.
class Writer {
public:
    /// The text of a property-list file whose root dictionary is `table`.
    static WriteResult write(const Table& table);
};

} // namespace kits::plist
