/*
 * Keeps one table from event name to an ordered list of callbacks, which all four static methods
 * share. Listener keys are compared as addresses and not dereferenced.
 */
#include "game/gameplay/EventManager.h"

#include <map>
#include <vector>

#include "engine/core/ClassWide.h"

namespace game {

namespace {
struct Listener {
    const void* key;
    std::function<void()> fn;
};
using Table = std::map<std::string, std::vector<Listener>, std::less<>>;
Table& table() {
    static engine::ClassWide<Table> t;
    return t.get();
}
} // namespace

void EventManager::StartListening(const std::string& eventName, const void* listener,
                                  std::function<void()> callback) {
    auto& list = table()[eventName];
    for (auto& l : list)
        if (l.key == listener) {
            // Subscribing again under the same key replaces the callback but keeps its place in
            // the order, so a listener is not called twice per event.
            l.fn = std::move(callback);
            return;
        }
    list.push_back({listener, std::move(callback)});
}

void EventManager::StopListening(const std::string& eventName, const void* listener) {
    auto it = table().find(eventName);
    if (it == table().end()) return;
    std::erase_if(it->second, [&](const Listener& l) { return l.key == listener; });
}

void EventManager::TriggerEvent(const std::string& eventName) {
    auto it = table().find(eventName);
    if (it == table().end()) return;
    // a copy: listeners unsubscribe while they run
    const std::vector<Listener> listeners = it->second;
    // Because of the copy, a listener removed during this round is still called, and one added
    // during it waits for the next trigger.
    for (const auto& l : listeners)
        if (l.fn) l.fn();
}

int EventManager::listenerCount(const std::string& eventName) {
    auto it = table().find(eventName);
    return it == table().end() ? 0 : static_cast<int>(it->second.size());
}

} // namespace game
