/*
 * Orbits the camera around a point copied once in start, so later movement of the target is
 * ignored.
 */
#include "game/gameplay/MovementCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace game {

void MovementCamera::start() {
    if (target) point = target->transform()->position();
}

void MovementCamera::update() {
    transform()->rotateAround(point, glm::vec3(0, 1, 0), 20.f * speedMove * engine::Time::deltaTime());
}

} // namespace game
