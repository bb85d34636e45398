#pragma once
#include <functional>
#include <string>

namespace game {

/// The game's named events: listeners subscribe under a name and `TriggerEvent` calls every one of them.
/// A listener is known by the key it subscribed with (usually the listening component). Reset with every
/// world.
class EventManager {
public:
    /// Subscribes `callback` under `eventName` for `listener`.
    static void StartListening(const std::string& eventName, const void* listener,
                               std::function<void()> callback);
    /// Removes `listener`'s subscription to `eventName`.
    static void StopListening(const std::string& eventName, const void* listener);
    /// Calls every callback subscribed under `eventName`, in subscription order.
    static void TriggerEvent(const std::string& eventName);
    /// Number of listeners of `eventName`.
    static int listenerCount(const std::string& eventName);
};

} // namespace game
