#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace content::city {

/// Names of the point sets and loops every city has.
struct CitySets {
    static constexpr std::string_view playerSpawns = "PlayerSpawnPoints";   ///< where the player starts
    static constexpr std::string_view levelSpawns = "LevelSpawnPoints";     ///< where a level puts opponents
    static constexpr std::string_view missionSpawns = "MissionSpawnPoints"; ///< where missions put targets
    static constexpr std::string_view reachPoints = "ReachPoints";          ///< destinations to drive to
    static constexpr std::string_view sidewalkPoints = "SidewalkPoints";    ///< where passers-by stand
    static constexpr std::string_view battleshipSpawns = "BattleshipSpawnPoints"; ///< on the water
    static constexpr std::string_view rooftopSpawns = "RooftopSpawnPoints";       ///< on roofs (guns)
    static constexpr std::string_view carRoutes = "AiCarRoutes";     ///< closed loops on the right lane
    static constexpr std::string_view patrolRoutes = "PatrolRoutes"; ///< closed loops on sidewalks
};

/// Names of the city's districts: the places the campaign's levels are set in.
struct CityDistricts {
    static constexpr std::string_view marketSquare = "MarketSquare"; ///< an open square with stalls
    static constexpr std::string_view docks = "Docks";               ///< the west quay, among containers
    static constexpr std::string_view ringRoad = "RingRoad";         ///< the east side of the ring road
    static constexpr std::string_view towers = "Towers";             ///< the tallest towers' roofs
    static constexpr std::string_view scrapYard = "ScrapYard";       ///< a fenced yard west of the city
    static constexpr std::string_view eastBridge = "EastBridge";     ///< the bridge over the east river
    static constexpr std::string_view skyline = "Skyline";           ///< towers of the northern skyline
    static constexpr std::string_view seafront = "Seafront";         ///< the east quay and its water
    static constexpr std::string_view downtown = "Downtown";         ///< the streets round the centre
    static constexpr std::string_view fortress = "Fortress";         ///< a walled fort south of the city
};

/// A place of the city with its own start: where a player sent there begins, and open ground in it.
struct District {
    glm::vec3 centre{0.f};         ///< the middle of the place
    float radius = 60;             ///< how far round the centre it reaches on the ground
    glm::vec3 start{0.f};          ///< where a player sent there starts, on a road facing the centre
    float startYaw = 0;            ///< heading of the start, degrees about the vertical (0: towards +z)
    std::vector<glm::vec3> stands; ///< open places to stand on beside the streets (yard floor, deck, walls)
    std::vector<glm::vec3> water;  ///< places on its water (ships), if it has any
};

/// What a city generator produced: its extent, named point sets and named sets of closed waypoint loops.
struct CityLayout {
    glm::vec3 min{0.f};       ///< lowest corner of the land
    glm::vec3 max{0.f};       ///< highest corner of the land (buildings included)
    float waterLevel = -1.5f; ///< height of the harbour's water surface
    float quayEdgeZ = 0;      ///< z of the quay wall; the water lies beyond it
    std::vector<float> roadX; ///< x of every north-south road's centre line
    std::vector<float> roadZ; ///< z of every east-west road's centre line
    int buildings = 0;        ///< number of buildings
    std::map<std::string, std::vector<glm::vec3>, std::less<>> points;             ///< point sets by name
    std::map<std::string, std::vector<std::vector<glm::vec3>>, std::less<>> loops; ///< loop sets by name
    std::map<std::string, District, std::less<>> districts;                        ///< districts by name

    /// A point set (empty if unknown).
    const std::vector<glm::vec3>& pointSet(std::string_view name) const;
    /// A loop set (empty if unknown).
    const std::vector<std::vector<glm::vec3>>& loopSet(std::string_view name) const;
    /// A district (null if this city has none of that name).
    const District* district(std::string_view name) const;
};

/// Settings of the city generator.
struct CitySettings {
    std::uint64_t seed = 7;     ///< same seed, same city
    int blocksX = 6;            ///< blocks east to west
    int blocksZ = 6;            ///< blocks north to south
    float blockSize = 44;       ///< edge of a block, kerb to kerb
    float roadWidth = 14;       ///< width of a road between blocks
    float sidewalkWidth = 3.5f; ///< pavement between kerb and buildings
    float minHeight = 8;        ///< lowest building
    float maxHeight = 64;       ///< highest building (downtown)
    int parks = 2;              ///< blocks left open as parks
    int ramps = 4;              ///< jump ramps on the roads
    int props = 60;             ///< loose barrels and boxes
    bool dynamicProps = true;   ///< whether the loose props are physics bodies
    bool harbour = true;        ///< a quay and water along the north edge
    bool decorations = true;    ///< window bands, roof units, road markings (looks only)
    /// Whether the campaign's districts are built: the market's stalls, and land grown round the blocks (a
    /// scrap yard to the west, a fortress to the south, a river with a bridge to the east). The districts
    /// inside the blocks are named either way.
    bool campaignDistricts = false;
};

/// The city's root component: holds the layout so gameplay can find spawn points and routes.
class City : public engine::Component {
public:
    /// The layout of this city.
    const CityLayout& layout() const { return layout_; }
    /// The first city of the loaded scenes, or null.
    static City* find();

private:
    friend engine::GameObject* buildCity(const CitySettings& settings);
    CityLayout layout_;
};

/// Builds a city under a new root object named "City": ground, roads with sidewalks, blocks of buildings,
/// parks, a harbour with water, ramps, props, a sun, and empty objects marking the named point sets and
/// loops (under "SpawnPoints" and "Routes"). Solid static parts are marked for the navigation mesh.
engine::GameObject* buildCity(const CitySettings& settings = {});

/// A solid jump ramp under `parent`: a wedge `length` long and `width` wide, centred on `base` (its foot),
/// rising from the ground to `height` along `headingDeg` (0: towards +z) and dropping off there. Its
/// collider is the drawn shape, so a car can neither drive under it nor wedge itself into it.
engine::GameObject* buildRamp(const std::string& name, engine::Transform* parent, glm::vec3 base,
                              float length, float width, float height, glm::vec4 color, float headingDeg);

/// Lighting and fog for a street-level view of the city.
void applyCityLighting();

/// The afternoon sun that lights the city and the yards around it, casting shadows, under `parent`.
engine::GameObject* addSun(engine::Transform* parent);

} // namespace content::city
