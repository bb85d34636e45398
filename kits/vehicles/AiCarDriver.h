#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace kits::vehicles {

class RaycastVehicle;

/// Drives the `RaycastVehicle` on its object without a player: round a closed route of waypoints (traffic),
/// or after a target (an enemy car that rams). It writes the vehicle's controls every frame: it follows the
/// line between its waypoints (so it keeps its lane and takes the corners of its route), slows for sharp
/// turns, slows and stops for a body ahead of it (the player, a car in front, a passer-by) and drives on
/// when the way is clear (never while chasing; for a car across its way only for a while, then it edges
/// past), and backs out when it is stuck against something that is not
/// in its way. A route of fewer than two waypoints has nowhere to go: the car waits where it is.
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
    bool yieldToTraffic = true; ///< whether it slows and stops for bodies ahead (off: a getaway car)
    float stopGap = 4.5f;       ///< metres kept clear in front of the bumper when stopped behind something
    float followGain = 0.8f;    ///< metres per second of speed allowed per metre of gap beyond `stopGap`
    float yieldMass = 150.f;    ///< bodies at least this heavy are waited for (lighter junk is pushed aside)
    /// Bodies with one of these tags are waited for whatever they weigh, and for as long as they stay.
    std::vector<std::string> yieldTags{"Player", "Civilian"};
    /// Seconds it waits for a car across its way before it edges on past it (two cars that each wait for
    /// the other at a junction would otherwise wait for ever); a car ahead going its way is waited for.
    float patience = 4.f;
    /// Every route of the road network, its own among them (may be unset). Where another route passes the
    /// waypoint it has just reached, it may go on along that one: one way on, its own included, drawn from
    /// the game's random source, never back the way it came.
    std::shared_ptr<const std::vector<std::vector<glm::vec3>>> network;
    float junctionRadius = 9.f; ///< how near another route's waypoint must lie to turn onto it there

    /// Index of the waypoint being driven to.
    int nextWaypoint() const { return next_; }
    /// Starts the route at its nearest waypoint ahead (done by itself at the first frame with a route).
    void joinRoute();
    /// Starts the route heading for waypoint `index` (wrapped into the route).
    void startAt(int index);
    /// Metres from its front bumper to the nearest body in its way this frame (a large value when clear).
    float clearAhead() const { return clear_; }
    /// Whether a body in its way holds it still this frame.
    bool blocked() const { return heldUp_; }
    /// How many times it has turned onto another route of the network.
    int turnsTaken() const { return turns_; }

protected:
    void awake() override;
    void onEnable() override;
    void update() override;

private:
    glm::vec3 followPoint(const glm::vec3& here, float lookAhead, bool mayTurn = true);
    bool chooseWayOn();
    struct Sensed {
        float distance = 1e9f; // to the nearest body it would wait for
        bool always = false;   // a body it waits for however long it takes (the player, a passer-by)
    };
    Sensed senseAhead(const glm::vec3& here, const glm::vec3& direction, float range) const;
    engine::Ref<RaycastVehicle> vehicle_;
    int next_ = 0;
    int turns_ = 0;
    float stuck_ = 0, reversing_ = 0;
    float clear_ = 1e9f;
    bool joined_ = false;
    bool heldUp_ = false;
    float waited_ = 0, edging_ = 0;
};

} // namespace kits::vehicles
