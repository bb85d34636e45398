#pragma once
#include <glm/glm.hpp>

#include "content/city/City.h"

namespace engine {
class GameObject;
}

namespace content::campaign {

/// Adds the city's missions to the campaign gameplay scene, under "Missions": the mission managers of the
/// four kinds with their missions in the city's districts, their markers ("MissionMarker Enemies",
/// "MissionMarker Chase", "MissionMarker MissionReach", "MissionMarker MissionCapture"), the enemy
/// container with its soldiers, passers-by, destinations and the cars to chase (on the city's road
/// loops), the capture points, and the countdown on `hud`. The first marker stands at the crossing east
/// of the player's start, the others about the districts.
engine::GameObject* addCityMissions(const city::CityLayout& layout, engine::GameObject* hud,
                                    const glm::vec3& playerSpawn);

/// A count of the city missions done ("missionsDone": "MISSIONS 2 / 8") in the top right corner of the
/// pause panel, refreshed whenever the panel opens.
void addMissionsDoneLabel(engine::GameObject* pausePanel);

} // namespace content::campaign
