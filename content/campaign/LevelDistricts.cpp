#include "content/campaign/LevelDistricts.h"

#include <array>

namespace content::campaign {

namespace {

using city::CityDistricts;

// in the order of the authored levels (see CampaignData)
constexpr std::array<LevelDistrict, 10> kLevels = {{
    {CityDistricts::marketSquare, 0.f}, // First Patrol
    {CityDistricts::docks, 0.f},        // Dockside Sweep
    {CityDistricts::ringRoad, 0.f},     // Highway Pursuit
    {CityDistricts::towers, 0.6f},      // Rooftop Watch
    {CityDistricts::scrapYard, 0.f},    // Iron Yard
    {CityDistricts::eastBridge, 0.f},   // Bridge Blockade
    {CityDistricts::skyline, 0.f},      // Skyline Defence (the guns hold the roofs)
    {CityDistricts::seafront, 0.f},     // Harbour Storm
    {CityDistricts::downtown, 0.25f},   // Downtown Uprising
    {CityDistricts::fortress, 0.f},     // Last Stand (its wall walks and towers are its heights)
}};

} // namespace

const LevelDistrict* levelDistrict(int level) {
    if (level < 0 || level >= static_cast<int>(kLevels.size())) return nullptr;
    return &kLevels[static_cast<std::size_t>(level)];
}

LevelStart levelStart(const city::CityLayout& layout, int level) {
    if (const LevelDistrict* l = levelDistrict(level))
        if (const city::District* d = layout.district(l->district)) return {d->start, d->startYaw};
    const auto& spawns = layout.pointSet(city::CitySets::playerSpawns);
    return {spawns.empty() ? glm::vec3(0.f) : glm::vec3(spawns.front().x, 0.f, spawns.front().z), 0.f};
}

} // namespace content::campaign
