#pragma once
#include "kits/plist/Table.h"

#include <memory>
#include <string>
#include <string_view>

namespace kits::plist {

/// What reading a property list produced: the root table, or why there is none.
struct ReadResult {
    std::shared_ptr<Table> table; ///< the root dictionary; null when reading failed
    std::string error;            ///< why reading failed, naming the line or key; empty on success
    /// Whether reading succeeded.
    bool ok() const { return table != nullptr; }
};

/// Reads XML property lists whose root is a dictionary into tables.
///
/// The text is parsed by expat as UTF-8 under XML 1.0's rules: no NUL and no control characters
/// but tab, line feed and carriage return (raw or as references), no surrogates, line ends folded
/// to line feeds. Nothing outside the text is loaded; a document type that declares entities, and a
/// reference to an entity never declared, are refused. A leading byte-order mark is skipped.
/// Integers must be decimal and fit 32 bits, reals must fit a 32-bit float (reals too small for it
/// read as the nearest float), dates must be "YYYY-MM-DDTHH:MM:SSZ"; anything else fails the whole
/// read with a reason rather than being clamped or guessed. `data` elements are refused, as are
/// tables and lists nested deeper than maxNestingDepth; the nesting is followed on an explicit
/// stack, so no text can exhaust the call stack. The text must hold one whole root element: a dict
/// key without a value, a second root, text after the root or a text that ends early are refused.
/// A key given twice keeps its first position and its last value. Errors name the line. Reading
/// takes time linear in the size of the text and never throws.
class Reader {
public:
    /// Parses the whole text of a property list into a new table.
    static ReadResult read(std::string_view text);
    /// Parses the text and sets each root entry into `target` (existing keys are replaced in place,
    /// new ones appended). On failure `target` is left as it was, `error` (when given) gets the
    /// reason, and the answer is false.
    static bool readInto(std::string_view text, Table& target, std::string* error = nullptr);
};

} // namespace kits::plist
