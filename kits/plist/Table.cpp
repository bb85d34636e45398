/*
 * Keeps a dictionary as a vector of entries in insertion order and, beside it for larger tables, a
 * hash index that maps keys to places in that vector. A search yields a position, with
 * entries_.size() standing for not found, and find() and the typed getters build on that answer.
 * While index_ is empty the entries are walked; otherwise the key is hashed and the index probed.
 * The index holds positions rather than pointers, so it outlives a reallocation of the entries,
 * but an erase shifts positions and calls for a rebuild.
 */
#include "kits/plist/Table.h"

#include "kits/plist/List.h"

#include <algorithm>
#include <cstddef>
#include <random>

namespace kits::plist {

std::shared_ptr<Table> Table::create() {
    return std::make_shared<Table>();
}

// The arena's allocator serves the shared object and its reference counts, and the constructor
// argument passes the same arena on to the entries.
std::shared_ptr<Table> Table::create(Arena* arena) {
    return std::allocate_shared<Table>(ArenaAllocator<Table>(arena), arena);
}

Table::Table(Arena* arena) : entries_(ArenaAllocator<Entry>(arena)) {}

namespace {

// SipHash-1-3 under a key drawn once per process. Keys come from files anyone on the device can
// write; with a hash whose collisions can be worked out in advance, a file of colliding keys would
// turn every lookup into a walk.
class KeyHasher {
public:
    KeyHasher() {
        std::random_device random;
        k0_ = (std::uint64_t{random()} << 32) | random();
        k1_ = (std::uint64_t{random()} << 32) | random();
    }

    std::uint64_t operator()(std::string_view key) const {
        std::uint64_t v0 = k0_ ^ 0x736f6d6570736575ULL, v1 = k1_ ^ 0x646f72616e646f6dULL;
        std::uint64_t v2 = k0_ ^ 0x6c7967656e657261ULL, v3 = k1_ ^ 0x7465646279746573ULL;
        auto round = [&] {
            v0 += v1, v1 = rotl(v1, 13), v1 ^= v0, v0 = rotl(v0, 32);
            v2 += v3, v3 = rotl(v3, 16), v3 ^= v2;
            v0 += v3, v3 = rotl(v3, 21), v3 ^= v0;
            v2 += v1, v1 = rotl(v1, 17), v1 ^= v2, v2 = rotl(v2, 32);
        };
        const auto* bytes = reinterpret_cast<const unsigned char*>(key.data());
        std::size_t whole = key.size() / 8 * 8;
        for (std::size_t i = 0; i < whole; i += 8) {
            std::uint64_t m = 0;
            // Putting the word together byte by byte, lowest first, needs no aligned address and
            // gives the same word on any byte order.
            for (int b = 7; b >= 0; --b)
                m = (m << 8) | bytes[i + static_cast<std::size_t>(b)];
            v3 ^= m;
            round();
            v0 ^= m;
        }
        // The last word holds the 0 to 7 left-over bytes from the bottom and the length in its top
        // byte, so the two never overlap. A 13-byte key has one whole word and leaves 5 bytes in
        // bits 0 to 39.
        std::uint64_t last = std::uint64_t{key.size() & 0xFF} << 56;
        for (std::size_t b = 0; b < key.size() - whole; ++b)
            last |= std::uint64_t{bytes[whole + b]} << (8 * b);
        v3 ^= last;
        round();
        v0 ^= last;
        v2 ^= 0xFF;
        round();
        round();
        round();
        return v0 ^ v1 ^ v2 ^ v3;
    }

private:
    static std::uint64_t rotl(std::uint64_t x, int bits) { return (x << bits) | (x >> (64 - bits)); }
    std::uint64_t k0_ = 0, k1_ = 0;
};

std::size_t hashOf(std::string_view key) {
    // One hasher serves all tables, so hashes kept in one table's slots stay valid in a copy of
    // it.
    static const KeyHasher hasher;
    return static_cast<std::size_t>(hasher(key));
}

} // namespace

std::size_t Table::position(std::string_view key) const {
    std::size_t hash = 0;
    return lookup(key, hash);
}

// The index must not be empty, or the mask would wrap around. Its length is a power of two, so the
// mask picks a place from the low bits. Probing ends at a free place, which exists because entries
// fill at most half of them. The stored hash is compared first, which spares most key comparisons.
std::size_t Table::position(std::string_view key, std::size_t hash) const {
    std::size_t mask = index_.size() - 1;
    for (std::size_t i = static_cast<std::uint32_t>(hash) & mask;; i = (i + 1) & mask) {
        const Slot& slot = index_[i];
        if (slot.position == 0) return entries_.size();
        if (slot.hash == static_cast<std::uint32_t>(hash) && entries_[slot.position - 1].first == key)
            return slot.position - 1;
    }
}

void Table::buildIndex(std::size_t count) {
    std::size_t length = 64;
    // Doubling from 64 keeps the length a power of two, as the masks require. For 17 entries the
    // goal is 68, which gives 128 places; up to 16 entries stay at 64.
    while (length < std::max(entries_.size(), count) * 4)
        length *= 2;
    // A larger index takes the places of the one it replaces with the hashes they keep, so growing
    // hashes no key again.
    std::vector<Slot> previous = std::move(index_);
    index_.assign(length, Slot{});
    if (!previous.empty()) {
        for (const Slot& slot : previous)
            if (slot.position != 0) indexSlot(slot);
        return;
    }
    for (std::size_t i = 0; i < entries_.size(); ++i)
        indexEntry(i, hashOf(entries_[i].first));
}

void Table::indexEntry(std::size_t at, std::size_t hash) {
    indexSlot(Slot{static_cast<std::uint32_t>(at + 1), static_cast<std::uint32_t>(hash)});
}

// Does not look for duplicates, and would loop forever without a free place. Probing wraps around:
// with 64 places, a hash that lands on a taken place 63 goes on to place 0.
void Table::indexSlot(Slot slot) {
    // Places are found from the hash's low bits, which the slot keeps.
    std::size_t mask = index_.size() - 1;
    std::size_t i = slot.hash & mask;
    while (index_[i].position != 0)
        i = (i + 1) & mask;
    index_[i] = slot;
}

// The pointer leads into the entries' storage, so adding or removing entries can invalidate it.
Value* Table::find(std::string_view key) {
    std::size_t at = position(key);
    return at < entries_.size() ? &entries_[at].second : nullptr;
}

const Value* Table::find(std::string_view key) const {
    return const_cast<Table*>(this)->find(key);
}

std::optional<Value> Table::get(std::string_view key) const {
    if (const Value* value = find(key)) return *value;
    return std::nullopt;
}

// An absent key and a value of another type both answer none here and in the getters below; find()
// tells them apart.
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

std::size_t Table::lookupIndexed(std::string_view key, std::size_t& hash) const {
    hash = hashOf(key); // once, for the lookup and for the index place of a new entry alike
    return position(key, hash);
}

// Capacity goes 0, 4, 8, 16 and so on; doubling keeps the average cost of an append constant.
void Table::grow() {
    entries_.reserve(std::max<std::size_t>(4, entries_.capacity() * 2));
}

void Table::indexLastEntry(std::size_t hash) {
    if (entries_.size() * 2 > index_.size()) {
        if (entries_.size() > indexFrom) buildIndex(); // grows the index, or starts it
    } else {
        // The index is not empty here, so lookup() has set the hash. With 128 places this branch
        // serves up to 64 entries.
        indexEntry(entries_.size() - 1, hash);
    }
}

bool Table::remove(std::string_view key) {
    std::size_t at = position(key);
    if (at == entries_.size()) return false;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
    // The entries after it moved up one place; the index is made again from the entries.
    if (!index_.empty()) {
        // Clearing first makes buildIndex() start from the keys instead of carrying over outdated
        // positions.
        index_.clear();
        buildIndex();
    }
    return true;
}

void Table::reserve(std::size_t count) {
    entries_.reserve(count);
    // A small table can gain its index early: reserve(100) on three entries makes 512 places, and
    // lookups use them from then on.
    if (count > indexFrom && count * 2 > index_.size()) buildIndex(count);
}

void Table::clear() {
    entries_.clear();
    index_.clear();
}

std::shared_ptr<Table> Table::deepCopy() const {
    // The copy lives on the heap even when this table's storage came from an arena.
    auto copy = create();
    copy->entries_.reserve(entries_.size());
    for (const auto& [key, value] : entries_)
        copy->entries_.emplace_back(key, value.deepCopy());
    // Entries were copied in the same order, so the positions still hold and no key is hashed
    // again.
    copy->index_ = index_;
    return copy;
}

bool Table::operator==(const Table& other) const {
    // The index is left out, as its length depends on how the table grew and not on what it holds.
    return entries_ == other.entries_;
}

} // namespace kits::plist
