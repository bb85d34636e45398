#pragma once
// What the route-file reader keeps for any text at all: reading never crashes; what it gives stays inside
// its limits (loops, points, finite coordinates within range, no loop of fewer than two points); and the
// loops it read, written out as a route file, read back the same. The fuzz target and the corpus test both
// check it.
#include <cmath>
#include <string>
#include <string_view>

#include "game/ai/CreatingWayPointSystem.h"

namespace route_fuzz {

/// What went wrong with `text`, or an empty text when the reader behaved.
inline std::string routeFault(std::string_view text) {
    using game::CreatingWayPointSystem;
    const auto loops = CreatingWayPointSystem::parseLoops(text);
    if (loops.size() > CreatingWayPointSystem::kMaxLoops) return "more loops than a route file may hold";
    for (const auto& loop : loops) {
        if (loop.size() < 2) return "a loop of fewer than two points was kept";
        if (loop.size() > CreatingWayPointSystem::kMaxPoints)
            return "a loop longer than a route file may hold";
        for (const glm::vec3& p : loop)
            for (int k = 0; k < 3; ++k)
                if (!std::isfinite(p[k]) || std::abs(p[k]) > CreatingWayPointSystem::kMaxCoordinate)
                    return "a coordinate out of range was kept";
    }
    if (loops.empty()) return {};
    const auto again = CreatingWayPointSystem::parseLoops(CreatingWayPointSystem::routeText(loops));
    if (again != loops) return "what was written reads back differently";
    return {};
}

} // namespace route_fuzz
