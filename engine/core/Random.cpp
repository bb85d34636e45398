/*
 * Draws its values from the generator behind engineRng, so each draw moves the sequence on for the
 * other methods too. Until initState is called the seed is 12345. Distributions are built fresh
 * for each draw and carry nothing across a reseed.
 */
#include "engine/core/Random.h"

#include <cmath>
#include <random>

#include "engine/core/ClassWide.h"

namespace engine {
namespace {
ClassWide<std::mt19937_64>& engineRng() {
    static ClassWide<std::mt19937_64> rng([] { return std::mt19937_64(12345); });
    return rng;
}
double unit() {
    return std::uniform_real_distribution<double>(0.0, 1.0)(engineRng().get());
}
} // namespace

void Random::initState(std::uint64_t seed) {
    engineRng().get().seed(seed);
}

float Random::value() {
    // unit draws from [0, 1), yet narrowing to float can round up to 1.
    return static_cast<float>(unit());
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both ends, hence the -1: range(0, 3) draws 0, 1 or 2.
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(engineRng().get());
}

float Random::range(float min, float max) {
    return static_cast<float>(min + (max - min) * unit());
}

glm::vec3 Random::insideUnitSphere() {
    // Rejection keeps the points uniform; about 52% of cube samples pass, so the number of draws
    // varies.
    for (;;) {
        glm::vec3 p(range(-1.f, 1.f), range(-1.f, 1.f), range(-1.f, 1.f));
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.f) return p;
    }
}

glm::vec2 Random::insideUnitCircle() {
    for (;;) {
        glm::vec2 p(range(-1.f, 1.f), range(-1.f, 1.f));
        if (p.x * p.x + p.y * p.y <= 1.f) return p;
    }
}

glm::vec3 Random::onUnitSphere() {
    for (;;) {
        glm::vec3 p = insideUnitSphere();
        float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        if (len > 1e-4f) return p / len;
    }
}

} // namespace engine
