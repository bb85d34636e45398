#pragma once
#include <vector>

#include <glm/glm.hpp>

namespace game {

/// Where the soldiers of every campaign level stand: in groups of up to three on the city's crossings,
/// streets and (from the fourth level on) rooftops, in front of the player's start (within 70 degrees of
/// straight ahead, the start's avenue left open to ride off down it), no nearer than 35 m, further out as
/// the levels go on, squads as far apart as they can be, clear of every building, facing the start.
class SoldierPlacement {
public:
    /// A box a soldier must not stand in (a building's volume), world space.
    struct Box {
        glm::vec3 min{0.f}; ///< lowest corner
        glm::vec3 max{0.f}; ///< highest corner
        /// Whether `p` lies inside, the box grown by `margin` on every side but the top.
        bool contains(const glm::vec3& p, float margin = 0.f) const;
    };
    /// What the city offers to stand on.
    struct Ground {
        glm::vec3 min{0.f};           ///< lowest corner of the land
        glm::vec3 max{0.f};           ///< highest corner of the land
        float quayEdgeZ = 0;          ///< z of the quay wall (0: none); the water lies beyond it
        std::vector<float> roadX;     ///< x of every north-south road's centre line
        std::vector<float> roadZ;     ///< z of every east-west road's centre line
        std::vector<glm::vec3> roofs; ///< places on the roofs
        std::vector<Box> buildings;   ///< where nobody stands
    };
    /// The place one level is set in: its soldiers stand round `centre`.
    struct Area {
        glm::vec3 centre{0.f};         ///< the middle of the place
        float radius = 60;             ///< how far from the centre they stand (further when room runs out)
        std::vector<glm::vec3> stands; ///< open places of its own besides the streets and roofs (squads)
        float roofShare = 0;           ///< the share of squads on the roofs
    };
    /// Where one soldier stands and which way it faces.
    struct Place {
        glm::vec3 position{0.f}; ///< on a street, a square or a roof
        float yaw = 0;           ///< heading in degrees about the vertical
    };

    static constexpr int kSquad = 3;              ///< soldiers standing together
    static constexpr float kNearest = 35.f;       ///< no soldier closer to the start than this, metres
    static constexpr float kFirstReach = 110.f;   ///< how far out the first level's soldiers stand
    static constexpr float kReachPerLevel = 35.f; ///< and how much further each later level's
    static constexpr float kClearance = 0.8f;     ///< metres between a soldier and a wall
    static constexpr float kOpenAvenue = 12.f;    ///< half the width kept clear along the start's avenue

    /// The places of every level: `enemiesPerLevel[n]` places for level n (fewer when the ground has no
    /// more room).
    static std::vector<std::vector<Place>> levels(const Ground& ground, const glm::vec3& playerSpawn,
                                                  const std::vector<int>& enemiesPerLevel);
    /// The places of one level set in `area` with its own start `start`: `wanted` places round the area's
    /// centre, no nearer the start than `kNearest`, squads as far apart as they can be, clear of every
    /// building, facing the start. Where the area has too little room it reaches further out, up to twice
    /// and then four times its radius, and otherwise answers the places there were.
    static std::vector<Place> inArea(const Ground& ground, const glm::vec3& start, const Area& area,
                                     int wanted);
};

} // namespace game
