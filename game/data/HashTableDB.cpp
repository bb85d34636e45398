/*
 * Looks up typed values in parsed property-list tables and turns loosely stored flags and numbers
 * into C++ values. The typed getters go through `getValueForKey`, so a null table, a missing key
 * and a value of the wrong type all come back as "none" or null, and lookups can be chained
 * without checks in between. Only the first two cases are logged.
 */
#include "game/data/HashTableDB.h"

#include <charconv>
#include <string>
#include <system_error>

#include "engine/core/Log.h"

namespace game {

using kits::plist::List;
using kits::plist::Table;
using kits::plist::Value;

std::optional<Value> HashTableDB::getValueForKey(const Table& table, std::string_view key) {
    if (const Value* value = table.find(key)) return *value;
    engine::Log::info("Key : " + std::string(key) + "not found when parsing some table");
    return std::nullopt;
}

std::optional<Value> HashTableDB::getValueForKey(const std::shared_ptr<Table>& table, std::string_view key) {
    if (!table) {
        engine::Log::info("Key : " + std::string(key) + "not found when parsing some table");
        return std::nullopt;
    }
    return getValueForKey(*table, key);
}

void HashTableDB::printHashTable(const std::shared_ptr<Table>& table) {
    if (!table) {
        return;
    }
    for (const auto& [key, value] : *table) {
        engine::Log::info(key + "   " + value.describe());
    }
}

void HashTableDB::printArrayList(const std::shared_ptr<List>& list) {
    if (!list) {
        return;
    }
    for (const Value& value : *list) {
        engine::Log::info(value.describe());
    }
}

std::optional<std::string> HashTableDB::getText(const std::shared_ptr<Table>& table, std::string_view key) {
    auto value = getValueForKey(table, key);
    return value ? value->asText() : std::nullopt;
}

std::shared_ptr<Table> HashTableDB::getTable(const std::shared_ptr<Table>& table, std::string_view key) {
    auto value = getValueForKey(table, key);
    return value ? value->asTable() : nullptr;
}

std::shared_ptr<List> HashTableDB::getList(const std::shared_ptr<Table>& table, std::string_view key) {
    auto value = getValueForKey(table, key);
    return value ? value->asList() : nullptr;
}

namespace {

// The result is a view into the caller's text, so it must not outlive that text. Text made up only
// of blanks gives an empty view.
std::string_view trimmed(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

bool HashTableDB::readFlag(const Value& value) {
    if (auto flag = value.asBoolean()) {
        return *flag;
    }
    const std::string* text = value.textPointer();
    if (!text) {
        return false;
    }
    std::string_view word = trimmed(*text);
    // With the length fixed at four, the loop can index `word` and "true" without a bounds check.
    // " TRUE " is trimmed to four letters and accepted, while "1" and "yes" fail here.
    if (word.size() != 4) {
        return false;
    }
    for (std::size_t i = 0; i < 4; ++i) {
        char c = word[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != "true"[i]) {
            return false;
        }
    }
    return true;
}

std::optional<std::int32_t> HashTableDB::readWholeNumber(const Value& value) {
    if (auto number = value.asInteger()) {
        return number;
    }
    const std::string* text = value.textPointer();
    if (!text) {
        return std::nullopt;
    }
    std::string_view digits = trimmed(*text);
    std::int32_t result = 0;
    const char* first = digits.data();
    const char* last = digits.data() + digits.size();
    // `std::from_chars` does not accept a leading plus sign, so it is stepped over: "+12" is read
    // as 12.
    if (first != last && *first == '+') {
        ++first;
    }
    auto [end, ec] = std::from_chars(first, last, result);
    // The whole text must be used up: "12a" stops at the "a" and gives none, as does empty text.
    // 2147483647 is accepted, while 2147483648 is reported as out of range.
    if (ec != std::errc() || end != last || first == last) {
        return std::nullopt;
    }
    return result;
}

} // namespace game
