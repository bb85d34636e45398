/*
 * Steps a vehicle towards its current waypoint on each physics tick, moves on to the next index
 * once near enough, and turns it by degrees. Enabling the component restarts the route at the
 * first point.
 */
#include "game/ai/SimpleWayPointMovement.h"

#include <glm/glm.hpp>

#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"

namespace game {

void SimpleWayPointMovement::onEnable() {
    currentWayPoint_ = 0;
}

void SimpleWayPointMovement::fixedUpdate() {
    // a loop needs two points: with one or none there is nowhere to go, so the vehicle waits
    if (carWayPoints.size() < 2) return;
    if (currentWayPoint_ < 0 || currentWayPoint_ >= static_cast<int>(carWayPoints.size()))
        currentWayPoint_ = 0;
    const auto& point = carWayPoints[static_cast<std::size_t>(currentWayPoint_)];
    if (!point) return;
    const float step = engine::Time::fixedDeltaTime();
    const glm::vec3 own = transform()->position();
    const glm::vec3 towards = point->position() - own;
    const float distance = glm::length(towards);
    glm::vec3 moved = own;
    // Capping the step at the remaining distance prevents overshoot: at speed 5 and a 0.02 s tick
    // it moves 0.1 m, or 0.04 m if only that is left.
    if (distance > 1e-5f) moved += towards / distance * std::min(speed * step, distance);
    transform()->setPosition(moved);
    if (glm::distance(moved, point->position()) < kReachDistance)
        currentWayPoint_ = (currentWayPoint_ + 1) % static_cast<int>(carWayPoints.size());
    const auto& next = carWayPoints[static_cast<std::size_t>(currentWayPoint_)];
    if (!next) return;
    glm::vec3 facing = next->position() - moved;
    facing.y = 0;
    if (glm::length(facing) < 1e-4f) return;
    rot_ = engine::lookRotation(glm::normalize(facing));
    // Covers a fraction of the remaining turn: 20 * 0.02 = 0.4, so 90 degrees becomes 54. The cap
    // at 1 stops it turning past the goal.
    transform()->setRotation(glm::slerp(transform()->rotation(), rot_, std::min(1.f, rotateSpeed * step)));
}

} // namespace game
