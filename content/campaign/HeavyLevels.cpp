#include "content/campaign/HeavyLevels.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/campaign/LevelDistricts.h"
#include "content/opponents/HeavyOpponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/ai/MechEnemyAi.h"
#include "game/ai/SimpleWayPointMovement.h"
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

// A ship template that sails a loop round where it is put, on the water (until it goes down).
engine::Prefab sailing(const engine::Prefab& ship, const glm::vec3& at) {
    return engine::Prefab(ship.name(), [ship, at] {
        engine::GameObject* go = ship.build();
        if (!go) return go;
        auto* sail = go->addComponent<game::SimpleWayPointMovement>();
        sail->speed = 4.f;
        const float hx = 20.f, hz = 9.f;
        const glm::vec3 loop[] = {{-hx, 0, -hz}, {0, 0, -hz - 3}, {hx, 0, -hz}, {hx + 3, 0, 0},
                                  {hx, 0, hz},   {0, 0, hz + 3},  {-hx, 0, hz}, {-hx - 3, 0, 0}};
        for (const glm::vec3& off : loop) {
            auto* w = engine::GameObject::create("Waypoint");
            w->transform()->setPosition(at + off); // the loop stays where it is when the ship moves
            sail->carWayPoints.push_back(w->transform());
        }
        return go;
    });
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

void addHeavyOpponents(const city::CityLayout& layout) {
    auto* level = engine::findObjectOfType<game::GamePlayHandler>(true);
    if (!level) return;
    const auto district = [&](int n) {
        const LevelDistrict* setting = levelDistrict(n);
        return setting ? layout.district(setting->district) : nullptr;
    };
    const auto startOf = [&](int n) { return levelStart(layout, n).position; };
    const auto mech = [](int look) { return opponents::mechTemplate(look, currentForm); };
    const auto gun = opponents::aaGunTemplate(flyingForm);
    const auto ship = opponents::battleshipTemplate(currentForm);
    std::vector<glm::vec3> crossings;
    for (float x : layout.roadX)
        for (float z : layout.roadZ)
            crossings.push_back({x, 0, z});
    const auto& roofs = layout.pointSet(city::CitySets::rooftopSpawns);

    auto& heavy = level->heavyOpponents;
    heavy.resize(std::max<std::size_t>(heavy.size(), 10));
    // Iron Yard: the gang's first mech in the middle of the scrap yard, its escort round it
    if (const auto* yard = district(4)) place(heavy[4], mech(0), {yard->centre}, 1, startOf(4));
    // Skyline Defence: guns on the towers of the skyline
    if (const auto* sky = district(6)) place(heavy[6], gun, outFrom(roofs, sky->centre, 0.f), 4, startOf(6));
    // Harbour Storm: gunboats sailing off the seafront
    if (const auto* sea = district(7))
        for (const glm::vec3& at : outFrom(sea->water, sea->centre, 0.f))
            if (heavy[7].size() < 3) heavy[7].push_back({sailing(ship, at), at, 0.f});
    // Downtown Uprising: mechs in the streets round the centre
    if (const auto* down = district(8))
        place(heavy[8], mech(1), outFrom(outFrom(crossings, startOf(8), 60.f), down->centre, 0.f), 2,
              startOf(8));
    // Last Stand: the fortress's mechs in its court and guns on its towers
    if (const auto* fort = district(9)) {
        place(heavy[9], mech(2), {fort->centre + glm::vec3(-10, 0, 0), fort->centre + glm::vec3(10, 0, 0)}, 2,
              startOf(9));
        std::vector<glm::vec3> towers;
        for (const glm::vec3& p : fort->stands)
            if (p.y > 12.f) towers.push_back(p);
        place(heavy[9], gun, outFrom(towers, startOf(9), 0.f), 2, startOf(9));
    }
}

} // namespace content::campaign
