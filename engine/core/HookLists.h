#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

/// The behaviours that take part in each per-frame hook (update, fixedUpdate, lateUpdate), kept in
/// hierarchy order. A behaviour joins after its start and leaves when disabled, destroyed, or found not
/// to override the hook; one that joins while its list is being walked takes part from the next walk.
class HookLists {
public:
    /// The per-frame hooks.
    enum Kind { Update = 0, Fixed = 1, Late = 2, Count = 3 };
    /// The position of a behaviour in hierarchy order.
    using OrderKey = std::function<std::uint64_t(const Behaviour*)>;

    /// Adds a behaviour to the lists of the hooks it has not been found to skip.
    void add(Behaviour* b);
    /// Takes a behaviour out of every list.
    void remove(Behaviour* b);
    /// Number of behaviours in one list.
    std::size_t size(Kind k) const;

    /// Calls `call` on every behaviour of a list in hierarchy order. `orderVersion` changes whenever the
    /// hierarchy order does; `key` tells a behaviour's place in it.
    template <class Call> void run(Kind k, std::uint64_t orderVersion, const OrderKey& key, Call&& call) {
        List& l = lists_[k];
        prepare(l, k, orderVersion, key);
        const std::size_t n = l.items.size();
        for (std::size_t i = 0; i < n; ++i) {
            // The behaviours lie apart in memory and each call first reads one: ask for the memory of
            // one a few places ahead while this one runs.
            if (i + kPrefetchAhead < n) __builtin_prefetch(l.items[i + kPrefetchAhead]);
            Behaviour* b = l.items[i];
            if (!b) continue;
            call(b);
            if (skips(b, k) && l.items[i] == b) drop(l, i, k); // the hook is not overridden: leave for good
        }
    }

private:
    static constexpr std::size_t kPrefetchAhead = 8;
    struct List {
        std::vector<Behaviour*> items;   // hierarchy order; null where one left during a walk
        std::vector<Behaviour*> pending; // joined since the last walk
        std::uint64_t sortedVersion = 0;
        std::size_t holes = 0;
    };
    // whether the behaviour was found not to override the hook (walks call this for every behaviour)
    static bool skips(const Behaviour* b, Kind k) {
        constexpr unsigned bits[Count] = {Behaviour::kUpdate, Behaviour::kFixed, Behaviour::kLate};
        return (b->skipped_ & bits[k]) != 0;
    }
    void drop(List& l, std::size_t i, Kind k);
    void prepare(List& l, Kind k, std::uint64_t orderVersion, const OrderKey& key);
    List lists_[Count];
};

} // namespace engine
