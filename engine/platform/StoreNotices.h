#pragma once
#include <string>
#include <vector>

namespace engine {

/// Messages for the player about their saved progress that are shown once: a damaged store that was
/// recovered from a copy or reset. Stores add them as they find the damage; the on-screen notice takes
/// them. Reset with every world.
class StoreNotices {
public:
    /// Adds a notice (a text already added and not yet taken is not added twice).
    static void add(std::string text);
    /// The notices not yet taken, oldest first; they are gone afterwards.
    static std::vector<std::string> take();
    /// The notices not yet taken, left in place.
    static const std::vector<std::string>& waiting();
};

} // namespace engine
