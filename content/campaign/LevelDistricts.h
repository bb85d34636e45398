#pragma once
#include <glm/glm.hpp>
#include <string_view>

#include "content/city/City.h"

namespace content::campaign {

/// Where each level of the authored campaign is played: the district of the city its briefing names, and
/// how many of its squads stand on the roofs there.
struct LevelDistrict {
    std::string_view district; ///< a name of `city::CityDistricts`
    float roofShare = 0;       ///< the share of its soldiers' squads on the roofs
};

/// The player's start of a level: a place on a road and a heading (degrees about the vertical).
struct LevelStart {
    glm::vec3 position{0.f}; ///< where the forms stand
    float yaw = 0;           ///< which way they face (0: towards +z)
};

/// The district of level `level` (0 for a level beyond the authored ones: the city's default start).
const LevelDistrict* levelDistrict(int level);

/// The start of level `level` in the city: its district's start, or the city's first player spawn facing
/// north where the city lacks the district.
LevelStart levelStart(const city::CityLayout& layout, int level);

} // namespace content::campaign
