/*
 * Keeps one sorted list of behaviours per hook. Joining only queues a behaviour and leaving only
 * blanks its slot, so positions hold still during a walk. The next walk's prepare closes the gaps
 * and merges the queue. hookIndex_ ties the two together: a slot number, -2 while queued, or -1
 * when absent.
 */
#include "engine/core/HookLists.h"

#include <algorithm>

namespace engine {

void HookLists::add(Behaviour* b) {
    for (int k = 0; k < Count; ++k) {
        // Any index but -1 means already listed or queued, so adding twice has no effect.
        if (skips(b, Kind(k)) || b->hookIndex_[k] != -1) continue;
        lists_[k].pending.push_back(b);
        b->hookIndex_[k] = -2;
    }
}

void HookLists::remove(Behaviour* b) {
    for (int k = 0; k < Count; ++k) {
        List& l = lists_[k];
        int idx = b->hookIndex_[k];
        if (idx >= 0) {
            l.items[static_cast<std::size_t>(idx)] = nullptr;
            ++l.holes;
        } else if (idx == -2) {
            std::erase(l.pending, b);
        }
        b->hookIndex_[k] = -1;
    }
}

std::size_t HookLists::size(Kind k) const {
    const List& l = lists_[k];
    std::size_t n = l.pending.size();
    for (auto* b : l.items)
        if (b) ++n;
    return n;
}

void HookLists::drop(List& l, std::size_t i, Kind k) {
    l.items[i]->hookIndex_[k] = -1;
    l.items[i] = nullptr;
    ++l.holes;
}

void HookLists::prepare(List& l, Kind k, std::uint64_t orderVersion, const OrderKey& key) {
    const bool orderChanged = l.sortedVersion != orderVersion;
    if (l.pending.empty() && l.holes == 0 && !orderChanged) return;
    l.sortedVersion = orderVersion;
    auto less = [&key](const Behaviour* a, const Behaviour* b) { return key(a) < key(b); };
    if (l.holes) std::erase(l.items, nullptr);
    l.holes = 0;
    if (orderChanged && !std::is_sorted(l.items.begin(), l.items.end(), less))
        std::sort(l.items.begin(), l.items.end(), less);
    // Both halves must be sorted for the merge: items with keys 1 and 5 plus a queued 3 become 1,
    // 5, 3, then 1, 3, 5.
    if (!l.pending.empty()) {
        std::sort(l.pending.begin(), l.pending.end(), less);
        const std::size_t mid = l.items.size();
        l.items.insert(l.items.end(), l.pending.begin(), l.pending.end());
        l.pending.clear();
        std::inplace_merge(l.items.begin(), l.items.begin() + static_cast<std::ptrdiff_t>(mid), l.items.end(),
                           less);
    }
    // Erasing and merging shift slots, and remove relies on these numbers to blank the right one.
    for (std::size_t i = 0; i < l.items.size(); ++i)
        l.items[i]->hookIndex_[k] = static_cast<int>(i);
}

} // namespace engine
