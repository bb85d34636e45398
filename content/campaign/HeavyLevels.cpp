#include "content/campaign/HeavyLevels.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/opponents/HeavyOpponents.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/gameplay/GamePlayHandler.h"
#include "game/gameplay/PlayerStateManager.h"

namespace content::campaign {

namespace {

engine::Transform* currentForm() {
    auto* forms = game::PlayerStateManager::Instance();
    return forms ? forms->GetCurrentPlayer() : nullptr;
}

engine::Transform* flyingForm() {
    auto* forms = game::PlayerStateManager::Instance();
    if (!forms || !forms->flyBike || forms->currentPlayer != forms->flyBike) return nullptr;
    return forms->flyBike->transform();
}

// The points of `set` ordered by distance from `from`, the nearest beyond `minDistance` first.
std::vector<glm::vec3> outFrom(std::vector<glm::vec3> set, const glm::vec3& from, float minDistance) {
    const auto flat = [&](const glm::vec3& p) {
        return glm::distance(glm::vec2(p.x, p.z), glm::vec2(from.x, from.z));
    };
    set.erase(
        std::remove_if(set.begin(), set.end(), [&](const glm::vec3& p) { return flat(p) < minDistance; }),
        set.end());
    std::sort(set.begin(), set.end(),
              [&](const glm::vec3& a, const glm::vec3& b) { return flat(a) < flat(b); });
    return set;
}

// Facing the player's start, in degrees about the vertical.
float facing(const glm::vec3& at, const glm::vec3& towards) {
    return glm::degrees(std::atan2(towards.x - at.x, towards.z - at.z));
}

void place(std::vector<game::HeavyPlacement>& level, const engine::Prefab& prefab,
           const std::vector<glm::vec3>& points, std::size_t count, const glm::vec3& start,
           std::size_t skip = 0) {
    for (std::size_t i = skip; i < points.size() && i < skip + count; ++i)
        level.push_back({prefab, points[i], facing(points[i], start)});
}

} // namespace

void addHeavyOpponents(const city::CityLayout& layout, const glm::vec3& playerSpawn) {
    auto* level = engine::findObjectOfType<game::GamePlayHandler>(true);
    if (!level) return;
    std::vector<glm::vec3> crossings;
    for (float x : layout.roadX)
        for (float z : layout.roadZ)
            crossings.push_back({x, 0, z});
    const auto streets = outFrom(crossings, playerSpawn, 90.f);
    const auto roofs = outFrom(layout.pointSet(city::CitySets::rooftopSpawns), playerSpawn, 40.f);
    const auto water = outFrom(layout.pointSet(city::CitySets::battleshipSpawns), playerSpawn, 0.f);
    const auto mech = [](int look) { return opponents::mechTemplate(look, currentForm); };
    const auto gun = opponents::aaGunTemplate(flyingForm);
    const auto ship = opponents::battleshipTemplate(currentForm);

    auto& heavy = level->heavyOpponents;
    heavy.resize(std::max<std::size_t>(heavy.size(), 10));
    place(heavy[4], mech(0), streets, 1, playerSpawn);    // Iron Yard: the gang's first mech
    place(heavy[6], gun, roofs, 4, playerSpawn);          // Skyline Defence: guns on the towers
    place(heavy[7], ship, water, 3, playerSpawn);         // Harbour Storm: gunboats off the seafront
    place(heavy[8], mech(1), streets, 2, playerSpawn);    // Downtown Uprising: mechs in the streets
    place(heavy[9], mech(2), streets, 2, playerSpawn, 2); // Last Stand: the fortress's mechs
    place(heavy[9], gun, roofs, 2, playerSpawn, 4);       // and its guns
}

} // namespace content::campaign
