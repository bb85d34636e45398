#pragma once
#include <glm/glm.hpp>

#include "content/city/City.h"

namespace content::campaign {

/// Gives the later levels of the scene's level controller the heavy opponents their briefings promise,
/// counted with their soldiers: a mech in "Iron Yard", anti-aircraft guns on the towers in "Skyline
/// Defence", gunboats off the seafront in "Harbour Storm", mechs downtown and at the fortress. Mechs hunt
/// the player's current form; the guns only the flying bike; the ships the flying bike and the bike on
/// the quay.
void addHeavyOpponents(const city::CityLayout& layout, const glm::vec3& playerSpawn);

} // namespace content::campaign
