#pragma once
#include "kits/plist/Arena.h"
#include "kits/plist/Value.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kits::plist {

/// A property-list array: an ordered list of values. Lists are shared through std::shared_ptr;
/// see Value.
class List {
public:
    /// The values in order.
    using Values = std::vector<Value, ArenaAllocator<Value>>;
    /// Walks the values in order, changeable in place.
    using iterator = Values::iterator;
    /// Walks the values in order, read-only.
    using const_iterator = Values::const_iterator;

    /// A new empty list, ready to be shared.
    static std::shared_ptr<List> create();
    /// A new empty list whose storage comes from this arena while it is open (the reader's).
    static std::shared_ptr<List> create(Arena* arena);

    /// An empty list on the heap.
    List() = default;
    /// An empty list whose storage comes from this arena while it is open.
    explicit List(Arena* arena) : values_(ArenaAllocator<Value>(arena)) {}

    /// How many values the list holds.
    std::size_t size() const { return values_.size(); }
    /// Whether the list holds no value.
    bool empty() const { return values_.empty(); }

    /// The value at this position, changeable in place, or null past the end.
    Value* at(std::size_t index);
    /// The value at this position, or null past the end.
    const Value* at(std::size_t index) const;
    /// A copy of the value at this position (containers stay shared), or none past the end.
    std::optional<Value> get(std::size_t index) const;

    /// The text at this position, or none past the end or when not a text.
    std::optional<std::string> getText(std::size_t index) const;
    /// The integer at this position, or none past the end or when not an integer.
    std::optional<std::int32_t> getInteger(std::size_t index) const;
    /// The real at this position, or none past the end or when not a real.
    std::optional<float> getReal(std::size_t index) const;
    /// The boolean at this position, or none past the end or when not a boolean.
    std::optional<bool> getBoolean(std::size_t index) const;
    /// The date-time at this position, or none past the end or when not a date-time.
    std::optional<DateTime> getDate(std::size_t index) const;
    /// The shared list at this position, or null past the end or when not a list.
    std::shared_ptr<List> getList(std::size_t index) const;
    /// The shared table at this position, or null past the end or when not a table.
    std::shared_ptr<Table> getTable(std::size_t index) const;

    /// Adds a value at the end and answers where it stands, to be filled in place (the reference
    /// holds until the list next changes).
    Value& append(Value value) { return values_.emplace_back(std::move(value)); }
    /// Replaces the value at this position; answers false (and changes nothing) past the end.
    bool set(std::size_t index, Value value);
    /// Inserts a value before this position (at the end when index equals size); answers false
    /// (and changes nothing) when index is beyond the end.
    bool insert(std::size_t index, Value value);
    /// Removes the value at this position; answers false past the end.
    bool removeAt(std::size_t index);
    /// Removes every value.
    void clear() { values_.clear(); }
    /// Makes room for this many values in all, so that appending up to them moves nothing.
    void reserve(std::size_t count) { values_.reserve(count); }

    /// The values in order.
    const Values& values() const { return values_; }
    /// First value, for range-for.
    iterator begin() { return values_.begin(); }
    /// Past the last value, for range-for.
    iterator end() { return values_.end(); }
    /// First value, for range-for.
    const_iterator begin() const { return values_.begin(); }
    /// Past the last value, for range-for.
    const_iterator end() const { return values_.end(); }

    /// An independent copy: nested tables and lists are copied too.
    std::shared_ptr<List> deepCopy() const;
    /// Same length with equal values in the same order.
    bool operator==(const List& other) const;

private:
    Values values_;
};

} // namespace kits::plist
