#pragma once
#include <vector>

#include <glm/glm.hpp>

namespace content::garage {

/// What differs between the garage's play scenes.
struct GaragePlaySettings {
    glm::vec3 spawn{0.f};               ///< where the player starts
    float heading = 0;                  ///< the player's heading at the start, degrees
    std::vector<glm::vec3> enemySpawns; ///< where enemy cars come from
    int enemyCars = 2;                  ///< enemy cars of the first wave
    bool waves = false;                 ///< waves that grow (the arena) instead of a steady hunt
    std::vector<std::vector<glm::vec3>> trafficRoutes; ///< closed loops for traffic cars
    int trafficCars = 0;                               ///< traffic cars on those loops
    std::vector<glm::vec3> soldierSpawns;              ///< where soldiers stand guard
    int soldiers = 0;                                  ///< soldiers on guard at a time
    bool tutorial = true;                              ///< run the first-play tutorial while it is not done
    glm::vec3 tutorialMarker{0.f};                     ///< where the tutorial's drive ends
};

/// Builds the player's car and robot, their cameras and HUD, the meters, the tutorial, enemy cars and
/// traffic and soldiers into the scene being built (the ground is the caller's).
void buildGaragePlayer(const GaragePlaySettings& settings);

/// The garage front end's "GamePlay": the city with ramps, traffic and enemy cars.
void buildGarageGamePlay();

} // namespace content::garage
