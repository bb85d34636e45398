#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace kits::vehicles {

class RaycastVehicle;

/// Drives the `RaycastVehicle` on its object without a player: round a closed route of waypoints (traffic),
/// or after a target (an enemy car that rams). It writes the vehicle's controls every frame: it steers
/// towards a point a little ahead, slows for sharp turns, backs out when it is stuck against something.
class AiCarDriver : public engine::Behaviour {
public:
    /// The route, driven in order and round again (world positions; the height is ignored).
    std::vector<glm::vec3> route;
    /// Chased instead of the route while set and active.
    engine::Ref<engine::Transform> target;
    float cruiseSpeed = 12.f;   ///< metres per second on the straight
    float cornerSpeed = 6.f;    ///< metres per second through sharp turns
    float reachRadius = 6.f;    ///< how near a waypoint counts as reached
    float chaseSpeed = 22.f;    ///< metres per second while chasing
    float throttleGain = 0.35f; ///< throttle per metre per second below the wanted speed

    /// Index of the waypoint being driven to.
    int nextWaypoint() const { return next_; }
    /// Starts the route at its nearest waypoint.
    void joinRoute();

protected:
    void awake() override;
    void onEnable() override;
    void update() override;

private:
    engine::Ref<RaycastVehicle> vehicle_;
    int next_ = 0;
    float stuck_ = 0, reversing_ = 0;
};

} // namespace kits::vehicles
