#include "kits/plist/Table.h"

#include "kits/plist/List.h"

#include <algorithm>

namespace kits::plist {

std::shared_ptr<Table> Table::create() {
    return std::make_shared<Table>();
}

Value* Table::find(std::string_view key) {
    for (auto& [entryKey, value] : entries_)
        if (entryKey == key) return &value;
    return nullptr;
}

const Value* Table::find(std::string_view key) const {
    return const_cast<Table*>(this)->find(key);
}

std::optional<Value> Table::get(std::string_view key) const {
    if (const Value* value = find(key)) return *value;
    return std::nullopt;
}

std::optional<std::string> Table::getText(std::string_view key) const {
    const Value* value = find(key);
    return value ? value->asText() : std::nullopt;
}

std::optional<std::int32_t> Table::getInteger(std::string_view key) const {
    const Value* value = find(key);
    return value ? value->asInteger() : std::nullopt;
}

std::optional<float> Table::getReal(std::string_view key) const {
    const Value* value = find(key);
    return value ? value->asReal() : std::nullopt;
}

std::optional<bool> Table::getBoolean(std::string_view key) const {
    const Value* value = find(key);
    return value ? value->asBoolean() : std::nullopt;
}

std::optional<DateTime> Table::getDate(std::string_view key) const {
    const Value* value = find(key);
    return value ? value->asDate() : std::nullopt;
}

std::shared_ptr<List> Table::getList(std::string_view key) const {
    const Value* value = find(key);
    return value ? value->asList() : nullptr;
}

std::shared_ptr<Table> Table::getTable(std::string_view key) const {
    const Value* value = find(key);
    return value ? value->asTable() : nullptr;
}

void Table::set(std::string key, Value value) {
    if (Value* existing = find(key))
        *existing = std::move(value);
    else
        entries_.emplace_back(std::move(key), std::move(value));
}

bool Table::remove(std::string_view key) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.first == key; });
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
}

std::shared_ptr<Table> Table::deepCopy() const {
    auto copy = create();
    copy->entries_.reserve(entries_.size());
    for (const auto& [key, value] : entries_)
        copy->entries_.emplace_back(key, value.deepCopy());
    return copy;
}

bool Table::operator==(const Table& other) const {
    return entries_ == other.entries_;
}

} // namespace kits::plist
