/*
 * Places props in a single pass over the points when the scene starts. Each non-null point draws a
 * random number that leads to the first template, a step of the counter, or one of the remaining
 * templates, and the counter carries over from point to point.
 */
#include "game/ai/AliveCityManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace game {

void AliveCityManager::start() {
    randomlySpawnBarrels();
}

void AliveCityManager::randomlySpawnBarrels() {
    if (prefabsToSpawn.empty()) {
        engine::Log::error("AliveCityManager: no prop templates; nothing placed");
        return;
    }
    // The list size cancels out: two templates give 20 and a band below 6, five give 50 and 15,
    // both 30 percent.
    const float a = static_cast<float>(prefabsToSpawn.size()) * 10.f;
    for (const auto& point : pointsToTransformAt) {
        if (!point) continue;
        const float r = engine::Random::range(0.f, a);
        if (r > 0 && r < 0.3f * a) {
            engine::GameObject* prop =
                engine::instantiate(prefabsToSpawn.front(), static_cast<engine::Transform*>(nullptr));
            if (prop) prop->transform()->setPosition(point->position() + point->right() * kSideOffset);
        } else if (j_ == 3) {
            // the other templates need a second one to choose from
            if (prefabsToSpawn.size() > 1) {
                const auto& chosen = prefabsToSpawn[static_cast<std::size_t>(
                    engine::Random::range(1, static_cast<int>(prefabsToSpawn.size())))];
                if (auto* prop = engine::instantiate(chosen, static_cast<engine::Transform*>(nullptr)))
                    prop->transform()->setPosition(point->position());
            }
            // Reset even without a second template, so the count starts over after each fourth
            // miss.
            j_ = 0;
        } else {
            ++j_;
        }
    }
}

} // namespace game
