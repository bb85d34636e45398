#pragma once
#include <glm/glm.hpp>

#include "engine/core/Prefab.h"

namespace engine {
class GameObject;
}

namespace game {
class StreetLifeRecycler;
}

namespace content::city {

struct CityLayout;
struct CitySettings;

/// How much life the streets carry round the player.
struct StreetLifeSettings {
    int cars = 18;      ///< traffic cars on the road loops
    int civilians = 26; ///< passers-by on the sidewalk loops
    int hydrants = 24;  ///< fire hydrants at the kerbs
    int benches = 16;   ///< benches on the pavements
    int kiosks = 6;     ///< news kiosks
    int lamps = 14;     ///< lamp posts that a crash brings down
};

/// The city's life under a new object "StreetLife": traffic driving the road loops the city declares
/// (`CitySets::carRoutes`), passers-by walking its sidewalk loops, and destructible props (hydrants,
/// benches, kiosks, lamp posts) along the kerbs of its blocks, all kept round the player's current form
/// by one `StreetLifeRecycler` (pools "Traffic", "Civilians", "Hydrants", "Benches", "Kiosks", "Lamps").
/// `city` are the settings the city was built with (its road and block sizes).
game::StreetLifeRecycler* addStreetLife(const CityLayout& layout, const CitySettings& city,
                                        const StreetLifeSettings& settings = {});

/// The traffic car's template: one of the traffic models on the shared car body, tagged "Vehicle",
/// with the kit's `AiCarDriver`; it waits where it stands until it is given a route.
engine::Prefab trafficCarTemplate(int look);

/// A traffic car for a chase: put on the road loop waypoint nearest to `near`, heading along its lane,
/// and lent out of the street life (no longer moved about) until `game::StreetLifeRecycler::giveBack`.
/// Null when the scene has no street life.
engine::GameObject* lendTrafficCar(const glm::vec3& near);

} // namespace content::city
