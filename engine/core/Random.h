#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

/// The world's seedable random source; the same seed gives the same game.
class Random {
public:
    /// Restarts the sequence from a seed.
    static void initState(std::uint64_t seed);
    /// A float in [0, 1].
    static float value();
    /// An integer in [minInclusive, maxExclusive); answers min when the range is empty.
    static int range(int minInclusive, int maxExclusive);
    /// A float in [min, max].
    static float range(float min, float max);
    /// A point inside the unit sphere.
    static glm::vec3 insideUnitSphere();
    /// A point inside the unit circle.
    static glm::vec2 insideUnitCircle();
    /// A unit-length direction.
    static glm::vec3 onUnitSphere();
};

} // namespace engine
