#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

/// The enabled behaviours of one kind (cameras, lights), kept as they are enabled and disabled so that
/// finding them never walks the object tree. They are visited in hierarchy order, which is worked out
/// again only when the set or the hierarchy has changed; behaviours whose object is being destroyed are
/// left out, as the tree walk (`findObjectsOfType`) leaves them out. Keep one in a `ClassWide` so it
/// empties with the world.
template <class T> class EnabledRegistry {
public:
    /// Adds a behaviour (from its `onEnable`); adding one twice keeps one entry.
    void add(T* t) {
        if (std::find(items_.begin(), items_.end(), t) != items_.end()) return;
        items_.push_back(t);
        sortedAt_ = 0;
    }
    /// Removes a behaviour (from its `onDisable`).
    void remove(T* t) {
        if (auto it = std::find(items_.begin(), items_.end(), t); it != items_.end()) {
            items_.erase(it);
            sortedAt_ = 0;
        }
    }
    /// Calls `fn` for every behaviour in hierarchy order until it answers true; answers that behaviour,
    /// or null.
    template <class F> T* findFirst(F&& fn) {
        for (T* t : ordered())
            if (!t->gameObject()->destroyRequested() && fn(t)) return t;
        return nullptr;
    }
    /// Every behaviour in hierarchy order.
    std::vector<T*> all() {
        std::vector<T*> out;
        findFirst([&](T* t) {
            out.push_back(t);
            return false;
        });
        return out;
    }

private:
    const std::vector<T*>& ordered() {
        World* w = World::current();
        if (!w) return items_;
        if (sortedAt_ != w->hierarchyVersion()) {
            std::stable_sort(items_.begin(), items_.end(), [w](const T* a, const T* b) {
                return w->hierarchyOrder(a) < w->hierarchyOrder(b);
            });
            sortedAt_ = w->hierarchyVersion();
        }
        return items_;
    }

    std::vector<T*> items_;
    std::uint64_t sortedAt_ = 0; // the hierarchy version `items_` is sorted for; 0: not sorted
};

} // namespace engine
