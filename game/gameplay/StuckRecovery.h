#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

/// A stretch of road a stray body can be put back on: its centre line from one end to the other.
struct RoadLine {
    glm::vec3 from{0.f}; ///< one end of the centre line
    glm::vec3 to{0.f};   ///< the other end
};

/// Keeps the player's bodies in play: one that has fallen below the world (off an edge, into the water)
/// for `fallSeconds`, or has lain upside down or outside the play area for `stuckSeconds`, is put back on
/// the nearest road, facing along it (the way closer to its old heading), at rest, with a short message.
/// Only the bodies shown (active) are watched; a hidden form's time starts again when it shows.
class StuckRecovery : public engine::Behaviour {
public:
    /// Why a body is out of play.
    enum class Trouble {
        None,       ///< it is fine
        Fallen,     ///< below `lowestHeight`
        UpsideDown, ///< its roof towards the ground
        OutOfArea   ///< outside the play area seen from above
    };

    std::vector<engine::Ref<engine::GameObject>> bodies; ///< the player's bodies (every form)
    std::vector<RoadLine> roads;                         ///< the roads a body is put back on
    glm::vec2 areaMin{-1e6f};                            ///< lowest corner of the play area (x, z)
    glm::vec2 areaMax{1e6f};                             ///< highest corner of the play area (x, z)
    float lowestHeight = -2.f; ///< below this a body has left the world (the water's surface)
    float fallSeconds = 1.f;   ///< seconds below `lowestHeight` before it is put back
    float stuckSeconds = 3.f;  ///< seconds upside down or out of the area before it is put back
    float placeHeight = 0.4f;  ///< metres above the road a body is put down
    std::string message = "Back on the road"; ///< the message shown when a body is put back
    /// Tells the player (none: the messaging system's top banner).
    std::function<void(const std::string&)> onRecovered;

    /// What is wrong with `body` right now.
    Trouble troubleOf(const engine::GameObject* body) const;
    /// The nearest point on the roads to `p` (at road height) and the road's direction there, the way
    /// closer to `heading`; false when there are no roads.
    bool nearestRoad(const glm::vec3& p, const glm::vec3& heading, glm::vec3& point, glm::vec3& along) const;
    /// Puts `body` back on the nearest road at once.
    void recover(engine::GameObject* body);
    /// How many times a body was put back.
    int recoveries() const { return recoveries_; }

protected:
    void fixedUpdate() override;

private:
    std::vector<float> troubleTime_;
    int recoveries_ = 0;
};

} // namespace game
