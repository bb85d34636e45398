/*
 * Steers a vehicle by the angle between its nose and a goal: the active target, or else the
 * current waypoint. Distances and angles use x and z only. Two timers carry over between frames:
 * `stuck_` adds up the time spent pushing without moving, and when it passes its limit
 * `reversing_` takes over the controls until it has run down.
 */
#include "kits/vehicles/AiCarDriver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "kits/vehicles/RaycastVehicle.h"

namespace kits::vehicles {

namespace {
glm::vec2 flat(const glm::vec3& v) {
    return {v.x, v.z};
}
} // namespace

void AiCarDriver::awake() {
    vehicle_ = getComponent<RaycastVehicle>();
}

void AiCarDriver::onEnable() {
    stuck_ = reversing_ = 0;
    joinRoute();
}

void AiCarDriver::joinRoute() {
    float best = 1e30f;
    for (std::size_t i = 0; i < route.size(); ++i) {
        const float d = glm::length(flat(route[i] - transform()->position()));
        if (d < best) {
            best = d;
            next_ = static_cast<int>(i);
        }
    }
}

void AiCarDriver::update() {
    RaycastVehicle* v = vehicle_.get();
    if (!v) return;
    VehicleControls& c = v->controls;
    // Starting from neutral keeps last frame's brake or throttle from lingering when a branch
    // below does not set it.
    c = VehicleControls{};
    const bool chasing = target && target->gameObject()->activeInHierarchy();
    if (!chasing && route.empty()) {
        c.brake = 1;
        return;
    }
    const glm::vec3 here = transform()->position();
    glm::vec3 goal;
    if (chasing) {
        goal = target->position();
    } else {
        if (glm::length(flat(route[static_cast<std::size_t>(next_)] - here)) < reachRadius)
            next_ = (next_ + 1) % static_cast<int>(route.size());
        goal = route[static_cast<std::size_t>(next_)];
    }
    const glm::vec2 to = flat(goal - here);
    const glm::vec2 fwd = flat(transform()->forward());
    const glm::vec2 right = flat(transform()->right());
    const float dist = glm::length(to);
    float steer = 0, turn = 0;
    if (dist > 0.01f && glm::length(fwd) > 0.01f) {
        const glm::vec2 dir = to / dist;
        const float side = glm::dot(dir, glm::normalize(right));
        const float ahead = glm::dot(dir, glm::normalize(fwd));
        turn = std::atan2(side, ahead); // radians, positive: goal to the right
        // Full lock is reached at 0.625 radians, about 36 degrees; a goal 0.25 radians to the
        // right gives 0.4.
        steer = std::clamp(turn * 1.6f, -1.f, 1.f);
    }
    const float dt = engine::Time::deltaTime();
    const float speed = v->speed();
    if (reversing_ > 0) {
        reversing_ -= dt;
        c.throttle = -0.8f;
        // Steering is mirrored because a car backing up swings its nose the other way.
        c.steer = -steer;
        return;
    }
    float wanted = chasing ? chaseSpeed : cruiseSpeed;
    if (std::abs(turn) > 0.6f) wanted = std::min(wanted, cornerSpeed);
    c.steer = steer;
    // At 10 with 12 wanted, a gain of 0.35 gives throttle 0.7; above the wanted speed it turns
    // negative.
    c.throttle = std::clamp((wanted - speed) * throttleGain, -1.f, 1.f);
    // pushing against a wall: back out for a moment
    stuck_ = c.throttle > 0.5f && std::abs(speed) < 0.8f ? stuck_ + dt : 0.f;
    if (stuck_ > 1.5f) {
        stuck_ = 0;
        reversing_ = 1.2f;
    }
}

} // namespace kits::vehicles
