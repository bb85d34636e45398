#pragma once
#include <atomic>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

namespace kits::plist {

/// Storage for the tables and lists of one read, taken in large blocks and given back all at once.
///
/// A read makes hundreds of thousands of small containers; taking each from the heap and giving
/// each back one by one costs more than building them. While the arena is open, containers that
/// use it take their storage from its blocks; once the reader closes it, they grow on the heap as
/// any other container does, so a table from a read behaves like every other table afterwards and
/// several threads can use different tables of one read. Storage given back to the arena is not
/// reused; the blocks are freed when the last container that uses them is gone. The arena is
/// counted: every ArenaAllocator that names it holds one count.
class Arena {
public:
    /// A new open arena, counted once for the caller (release it when done). `expectedBytes` is a
    /// guess of the storage that will be taken: the first block is made that large (within the
    /// bounds of block sizes), so a large read does not climb through many small blocks first.
    static Arena* create(std::size_t expectedBytes = 0);

    /// Counts one more user.
    void retain() noexcept {
        // While the arena is open only the reading thread uses it, and counts need no lock.
        if (open_)
            users_.store(users_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        else
            users_.fetch_add(1, std::memory_order_relaxed);
    }
    /// Counts one user less; the last one frees the arena and its blocks.
    void release() noexcept {
        // The reader holds a count until it has closed the arena, so an open one is never freed.
        if (open_)
            users_.store(users_.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
        else
            releaseClosed();
    }

    /// Whether new storage still comes from the arena.
    bool open() const noexcept { return open_; }
    /// From now on containers grow on the heap. Called by the thread that filled the arena, while
    /// it still holds its own count and before the containers are handed to anyone else.
    void close() noexcept { open_ = false; }

    /// Storage for `bytes` bytes aligned to `alignment` (at most alignof(std::max_align_t)).
    void* take(std::size_t bytes, std::size_t alignment) {
        std::size_t at = (used_ + alignment - 1) & ~(alignment - 1);
        if (at + bytes > size_) return takeFromNewBlock(bytes);
        used_ = at + bytes;
        return block_ + at;
    }
    /// Whether this storage lies in one of the arena's blocks.
    bool owns(const void* storage) const noexcept;

    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

private:
    explicit Arena(std::size_t firstSize) : nextBlock_(firstSize) {}
    ~Arena();
    void* takeFromNewBlock(std::size_t bytes);
    void releaseClosed() noexcept;

    struct Block {
        char* begin;
        std::size_t size;
    };
    std::atomic<long> users_{1};
    bool open_ = true;
    char* block_ = nullptr; // the block storage is taken from
    std::size_t size_ = 0;  // its size
    std::size_t used_ = 0;  // bytes of it taken
    std::size_t nextBlock_; // the size of the next block
    std::vector<Block> blocks_;
};

/// A standard allocator that takes storage from an open Arena, and from the heap when it names
/// none or the arena is closed. A default-made one is a plain heap allocator. Copying a container
/// gives the copy a heap allocator; moving and swapping carry the allocator (and its count on the
/// arena) along.
template <typename T> class ArenaAllocator {
public:
    using value_type = T;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    using propagate_on_container_copy_assignment = std::false_type;
    using is_always_equal = std::false_type;

    ArenaAllocator() noexcept = default;
    explicit ArenaAllocator(Arena* arena) noexcept : arena_(arena) {
        if (arena_) arena_->retain();
    }
    template <typename U>
    ArenaAllocator(const ArenaAllocator<U>& other) noexcept : ArenaAllocator(other.arena()) {}
    ArenaAllocator(const ArenaAllocator& other) noexcept : ArenaAllocator(other.arena_) {}
    ArenaAllocator(ArenaAllocator&& other) noexcept : arena_(other.arena_) { other.arena_ = nullptr; }
    ArenaAllocator& operator=(ArenaAllocator other) noexcept {
        std::swap(arena_, other.arena_);
        return *this;
    }
    ~ArenaAllocator() {
        if (arena_) arena_->release();
    }

    T* allocate(std::size_t count) {
        if (arena_ && arena_->open() && count <= maxFromArena)
            return static_cast<T*>(arena_->take(count * sizeof(T), alignof(T)));
        return std::allocator<T>().allocate(count);
    }
    void deallocate(T* storage, std::size_t count) noexcept {
        if (arena_ && arena_->owns(storage)) return; // freed with the arena
        std::allocator<T>().deallocate(storage, count);
    }

    /// Copies of a container start on the heap.
    ArenaAllocator select_on_container_copy_construction() const noexcept { return ArenaAllocator(); }

    Arena* arena() const noexcept { return arena_; }
    template <typename U> bool operator==(const ArenaAllocator<U>& other) const noexcept {
        return arena_ == other.arena();
    }

private:
    static_assert(alignof(T) <= alignof(std::max_align_t));
    // Larger storage comes from the heap: only a few large containers need it, and as they grow,
    // the storage they leave behind goes back to the heap to be used again, where the arena's would
    // lie unused until the end.
    static constexpr std::size_t maxFromArena = (std::size_t{64} << 10) / sizeof(T);
    Arena* arena_ = nullptr;
};

} // namespace kits::plist
