#pragma once
#include "kits/plist/Arena.h"
#include "kits/plist/Value.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kits::plist {

/// A property-list dictionary: values keyed by text, kept in insertion order.
///
/// Keys are unique. Setting an existing key replaces its value where it stands; a new key goes to
/// the end. Enumeration (and so the written order) is that order. A table of more than a few entries
/// keeps a hash index from key to position beside the entries, so lookups and sets take constant
/// time however large it grows; a small table is walked, which is cheaper at that size. Removing
/// an entry moves the ones after it. Tables are shared through std::shared_ptr; see Value.
class Table {
public:
    /// One key and its value.
    using Entry = std::pair<std::string, Value>;
    /// The entries in order.
    using Entries = std::vector<Entry, ArenaAllocator<Entry>>;
    /// Walks the entries in order, read-only.
    using const_iterator = Entries::const_iterator;

    /// A new empty table, ready to be shared.
    static std::shared_ptr<Table> create();
    /// A new empty table whose storage comes from this arena while it is open (the reader's).
    static std::shared_ptr<Table> create(Arena* arena);

    /// An empty table on the heap.
    Table() = default;
    /// An empty table whose storage comes from this arena while it is open.
    explicit Table(Arena* arena);

    /// How many entries the table holds.
    std::size_t size() const { return entries_.size(); }
    /// Whether the table holds no entry.
    bool empty() const { return entries_.empty(); }
    /// Whether an entry with this key exists (exact, case-sensitive comparison).
    bool contains(std::string_view key) const { return find(key) != nullptr; }

    /// The value under this key, changeable in place, or null when the key is absent.
    Value* find(std::string_view key);
    /// The value under this key, or null when the key is absent.
    const Value* find(std::string_view key) const;
    /// A copy of the value under this key (containers stay shared), or none when absent.
    std::optional<Value> get(std::string_view key) const;

    /// The text under this key, or none when absent or not a text.
    std::optional<std::string> getText(std::string_view key) const;
    /// The integer under this key, or none when absent or not an integer.
    std::optional<std::int32_t> getInteger(std::string_view key) const;
    /// The real under this key, or none when absent or not a real.
    std::optional<float> getReal(std::string_view key) const;
    /// The boolean under this key, or none when absent or not a boolean.
    std::optional<bool> getBoolean(std::string_view key) const;
    /// The date-time under this key, or none when absent or not a date-time.
    std::optional<DateTime> getDate(std::string_view key) const;
    /// The shared list under this key, or null when absent or not a list.
    std::shared_ptr<List> getList(std::string_view key) const;
    /// The shared table under this key, or null when absent or not a table.
    std::shared_ptr<Table> getTable(std::string_view key) const;

    /// Sets the value of a key: replaces it in its position when present, else appends it.
    void set(std::string key, Value value) { place(std::move(key), std::move(value)); }
    /// Sets the value of a key to a value made from `from`, as set() does, and answers where the
    /// value now stands, to be filled in place (the reference holds until the table next changes).
    /// A new entry's key and value are made where they stay.
    template <typename Key, typename From> Value& place(Key&& key, From&& from) {
        std::size_t hash = 0;
        std::size_t at = lookup(key, hash);
        if (at < entries_.size()) return entries_[at].second = Value(std::forward<From>(from));
        if (entries_.size() == entries_.capacity()) grow();
        entries_.emplace_back(std::piecewise_construct, std::forward_as_tuple(std::forward<Key>(key)),
                              std::forward_as_tuple(std::forward<From>(from)));
        indexLast(hash);
        return entries_.back().second;
    }
    /// Removes the entry with this key; answers whether one was there.
    bool remove(std::string_view key);
    /// Removes every entry.
    void clear();
    /// Makes room for this many entries in all, so that adding up to them moves nothing and
    /// rebuilds no index.
    void reserve(std::size_t count);

    /// The entries in order.
    const Entries& entries() const { return entries_; }
    /// First entry, for range-for.
    const_iterator begin() const { return entries_.begin(); }
    /// Past the last entry, for range-for.
    const_iterator end() const { return entries_.end(); }

    /// An independent copy: nested tables and lists are copied too.
    std::shared_ptr<Table> deepCopy() const;
    /// Same keys in the same order with equal values.
    bool operator==(const Table& other) const;

private:
    // One place of the index: the entry's position plus one (0 marks a free place) and its key's hash.
    struct Slot {
        std::uint32_t position = 0;
        std::uint32_t hash = 0;
    };
    // Below this size the entries are walked and no index is kept.
    static constexpr std::size_t indexFrom = 16;

    // Position of the entry with this key, or size() when there is none.
    std::size_t position(std::string_view key) const;
    // The same through the index, for a key whose hash is known.
    std::size_t position(std::string_view key, std::size_t hash) const;
    // The same by walking the entries, for a table without an index. Inline, as are lookup() and
    // indexLast(), so that setting a key of a small table calls nothing.
    std::size_t walk(std::string_view key) const {
        // The keys of one table mostly differ in length or first letter; those are looked at before
        // the bytes are compared.
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            const std::string& other = entries_[i].first;
            if (other.size() == key.size() && (key.empty() || other[0] == key[0]) && other == key) return i;
        }
        return entries_.size();
    }
    // Position as position(key), also giving the key's hash when the table has an index (and
    // leaving it else).
    std::size_t lookup(std::string_view key, std::size_t& hash) const {
        return index_.empty() ? walk(key) : lookupIndexed(key, hash);
    }
    // The same through the index.
    std::size_t lookupIndexed(std::string_view key, std::size_t& hash) const;
    // Makes room for more entries: for four at first, then for twice as many.
    void grow();
    // Enters the last entry, whose key has this hash, into the index; starts or grows the index
    // when the table has become large enough or the index too full.
    void indexLast(std::size_t hash) {
        if (!index_.empty() || entries_.size() > indexFrom) indexLastEntry(hash);
    }
    void indexLastEntry(std::size_t hash);
    // Makes the index anew with room for the entries (or for `count`, when more) to double: from the
    // places of the index it replaces, or from the keys when there is none (so an index whose
    // positions no longer hold is cleared first).
    void buildIndex(std::size_t count = 0);
    // Enters the entry at this position into an index that has room for it.
    void indexEntry(std::size_t at, std::size_t hash);
    // Enters this place into an index that has room for it.
    void indexSlot(Slot slot);

    Entries entries_;
    // Open addressing with linear probing over positions in entries_, so copying a table copies a
    // valid index. Empty while the table is small; otherwise at least twice as long as entries_.
    // It lives on the heap: only large tables have one, and most tables stay small.
    std::vector<Slot> index_;
};

} // namespace kits::plist
