#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kits/plist/List.h"
#include "kits/plist/Table.h"
#include "kits/plist/Value.h"

namespace game {

/// Reads keys out of the tables parsed from the garage's property-list files.
class HashTableDB {
public:
    /// The value of the first entry whose key equals `key`, or none (with a log line) when there is
    /// no such entry or no table at all.
    static std::optional<kits::plist::Value> getValueForKey(const std::shared_ptr<kits::plist::Table>& table,
                                                            std::string_view key);
    /// `getValueForKey` on a table held directly.
    static std::optional<kits::plist::Value> getValueForKey(const kits::plist::Table& table,
                                                            std::string_view key);
    /// Writes one log line per entry: key, three blanks, value. Nothing for a missing table.
    static void printHashTable(const std::shared_ptr<kits::plist::Table>& table);
    /// Writes one log line per element. Nothing for a missing list.
    static void printArrayList(const std::shared_ptr<kits::plist::List>& list);

    /// The text under `key`, or none (logged like `getValueForKey`; a value of another type is none too).
    static std::optional<std::string> getText(const std::shared_ptr<kits::plist::Table>& table,
                                              std::string_view key);
    /// The table under `key`, or null (logged like `getValueForKey`).
    static std::shared_ptr<kits::plist::Table> getTable(const std::shared_ptr<kits::plist::Table>& table,
                                                        std::string_view key);
    /// The list under `key`, or null (logged like `getValueForKey`).
    static std::shared_ptr<kits::plist::List> getList(const std::shared_ptr<kits::plist::Table>& table,
                                                      std::string_view key);

    /// Reads a stored flag: the text "true" in any letter case, blanks around it ignored, or a boolean.
    static bool readFlag(const kits::plist::Value& value);
    /// Reads a whole number stored as decimal text (blanks around it ignored) or as an integer; none
    /// for anything else or a number outside 32 bits.
    static std::optional<std::int32_t> readWholeNumber(const kits::plist::Value& value);
};

} // namespace game
