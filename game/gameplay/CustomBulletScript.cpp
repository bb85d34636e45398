/*
 * Homes in on the target's current position each frame; without a target it stays put until its
 * timed removal.
 */
#include "game/gameplay/CustomBulletScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace game {

void CustomBulletScript::start() {
    damageReciever.sender = transform();
    damageReciever.value = static_cast<float>(damage);
    engine::destroy(gameObject(), 0.8);
}

void CustomBulletScript::update() {
    engine::Transform* t = target.get();
    if (!t) return;
    const glm::vec3 goal = t->position();
    const glm::vec3 here = transform()->position();
    // At almost zero distance there is no direction to look in.
    if (glm::length(goal - here) > 1e-4f) transform()->lookAt(goal);
    const glm::vec3 d = goal - here;
    const float step = speed * engine::Time::deltaTime();
    const float len = glm::length(d);
    // Stops at the goal instead of overshooting, which also avoids dividing by a zero length.
    transform()->setPosition(len <= step ? goal : here + d / len * step);
    if (glm::length(goal - transform()->position()) < 1.5f) engine::destroy(gameObject());
}

} // namespace game
