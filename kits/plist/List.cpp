/*
 * Implements the list on a vector of values, with a bounds check before each access by index. The
 * typed getters go through at(), then leave the type check to the value itself, so a bad index and
 * a wrong type give the same empty answer. Changes by index report a bad position by returning
 * false.
 */
#include "kits/plist/List.h"

#include "kits/plist/Table.h"

namespace kits::plist {

std::shared_ptr<List> List::create() {
    return std::make_shared<List>();
}

// The object and its reference count share one allocation, taken from the arena while it is open;
// the allocators kept with them hold counts that keep its blocks alive.
std::shared_ptr<List> List::create(Arena* arena) {
    return std::allocate_shared<List>(ArenaAllocator<List>(arena), arena);
}

// The pointer goes stale once the vector reallocates or shifts its values.
Value* List::at(std::size_t index) {
    return index < values_.size() ? &values_[index] : nullptr;
}

const Value* List::at(std::size_t index) const {
    return index < values_.size() ? &values_[index] : nullptr;
}

std::optional<Value> List::get(std::size_t index) const {
    if (const Value* value = at(index)) return *value;
    return std::nullopt;
}

std::optional<std::string> List::getText(std::size_t index) const {
    const Value* value = at(index);
    return value ? value->asText() : std::nullopt;
}

std::optional<std::int32_t> List::getInteger(std::size_t index) const {
    const Value* value = at(index);
    return value ? value->asInteger() : std::nullopt;
}

std::optional<float> List::getReal(std::size_t index) const {
    const Value* value = at(index);
    return value ? value->asReal() : std::nullopt;
}

std::optional<bool> List::getBoolean(std::size_t index) const {
    const Value* value = at(index);
    return value ? value->asBoolean() : std::nullopt;
}

std::optional<DateTime> List::getDate(std::size_t index) const {
    const Value* value = at(index);
    return value ? value->asDate() : std::nullopt;
}

std::shared_ptr<List> List::getList(std::size_t index) const {
    const Value* value = at(index);
    return value ? value->asList() : nullptr;
}

std::shared_ptr<Table> List::getTable(std::size_t index) const {
    const Value* value = at(index);
    return value ? value->asTable() : nullptr;
}

bool List::set(std::size_t index, Value value) {
    if (index >= values_.size()) return false;
    values_[index] = std::move(value);
    return true;
}

// With three values, index 3 appends and index 4 is refused.
bool List::insert(std::size_t index, Value value) {
    if (index > values_.size()) return false;
    values_.insert(values_.begin() + static_cast<std::ptrdiff_t>(index), std::move(value));
    return true;
}

bool List::removeAt(std::size_t index) {
    if (index >= values_.size()) return false;
    values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

// The copy is made without an arena, so it does not keep the source's blocks alive.
std::shared_ptr<List> List::deepCopy() const {
    auto copy = create();
    copy->values_.reserve(values_.size());
    for (const Value& value : values_)
        copy->values_.push_back(value.deepCopy());
    return copy;
}

// Allocators are not compared, so an arena list can equal a heap one.
bool List::operator==(const List& other) const {
    return values_ == other.values_;
}

} // namespace kits::plist
