#pragma once
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace game {

/// Moves a simple vehicle (a boat, a cart) round a loop of waypoints at a steady speed, turning smoothly
/// towards the next one and keeping upright. A route of one waypoint or none keeps it waiting in place.
class SimpleWayPointMovement : public engine::Behaviour {
public:
    float speed = 5;                                   ///< metres per second
    float rotateSpeed = 20;                            ///< turning rate (fraction per second of the way)
    std::vector<engine::Ref<engine::Transform>> tyres; ///< kept for the scenes; not driven
    std::vector<engine::Ref<engine::Transform>> carWayPoints; ///< the loop, in order
    engine::Ref<engine::Transform> startPosition;             ///< kept for the scenes; not used

    /// How near a waypoint counts as reached, metres.
    static constexpr float kReachDistance = 2.f;

    /// The waypoint it heads for.
    int currentWayPoint() const { return currentWayPoint_; }

protected:
    void onEnable() override;
    void fixedUpdate() override;

private:
    int currentWayPoint_ = 0;
    glm::quat rot_{1, 0, 0, 0};
};

} // namespace game
