#include "kits/plist/Arena.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <new>

namespace kits::plist {

namespace {

// Blocks start small, so reading a small file takes little, and double up to a size at which the
// space left unused at the end of the last block stays small beside what is in use.
constexpr std::size_t firstBlock = 4096;
constexpr std::size_t largestBlock = 4u << 20;

// Largest blocks given back by one arena are kept for the next, up to this many. The heap would
// hand their pages back to the system at once (they lie together at its end), and a large read
// after it would pay for every page again; the heap keeps the storage of small containers for
// reuse the same way.
constexpr std::size_t keptBlocks = 8;

class BlockStore {
public:
    char* take() {
        std::lock_guard lock(mutex_);
        if (count_ == 0) return nullptr;
        return blocks_[--count_];
    }
    bool keep(char* block) {
        std::lock_guard lock(mutex_);
        if (count_ == keptBlocks) return false;
        blocks_[count_++] = block;
        return true;
    }

private:
    std::mutex mutex_;
    char* blocks_[keptBlocks] = {};
    std::size_t count_ = 0;
};

// Never destroyed: an arena may outlive the statics, held by a table in another static.
BlockStore& store() {
    static auto* instance = new BlockStore();
    return *instance;
}

} // namespace

Arena* Arena::create(std::size_t expectedBytes) {
    // Block sizes are powers of two, so that blocks of the largest size can be kept for reuse.
    std::size_t first = firstBlock;
    while (first < expectedBytes && first < largestBlock)
        first *= 2;
    return new Arena(first);
}

void Arena::releaseClosed() noexcept {
    if (users_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

Arena::~Arena() {
    for (const Block& block : blocks_)
        if (block.size != largestBlock || !store().keep(block.begin)) ::operator delete(block.begin);
}

void* Arena::takeFromNewBlock(std::size_t bytes) {
    std::size_t size = std::max(nextBlock_, bytes);
    nextBlock_ = std::min(nextBlock_ * 2, largestBlock);
    blocks_.reserve(blocks_.size() + 1); // so that pushing the block below cannot fail and leak it
    char* begin = size == largestBlock ? store().take() : nullptr;
    // The heap aligns every block for any type.
    if (!begin) begin = static_cast<char*>(::operator new(size));
    blocks_.push_back(Block{begin, size});
    block_ = begin;
    size_ = size;
    used_ = bytes;
    return begin;
}

bool Arena::owns(const void* storage) const noexcept {
    auto at = reinterpret_cast<std::uintptr_t>(storage);
    // The newest blocks are the largest and hold most of the storage: look there first.
    for (auto block = blocks_.rbegin(); block != blocks_.rend(); ++block) {
        auto begin = reinterpret_cast<std::uintptr_t>(block->begin);
        if (at >= begin && at - begin < block->size) return true;
    }
    return false;
}

} // namespace kits::plist
