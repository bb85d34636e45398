/*
 * Launches a shell each time the gun begins a firing cycle, which it notices by comparing the
 * gun's cycle counter with last frame's value. The shell is aimed ahead of the target, using a
 * velocity measured from the target's position one frame earlier.
 */
#include "game/ai/FlakGun.h"

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/ai/MechEnemyAi.h"
#include "kits/weapons/Projectile.h"

namespace game {

void FlakGun::update() {
    if (!gun) return;
    // Testing the gun's own health makes `OnDead` run once, not on every frame after the hull's
    // death.
    if (carrier && carrier->health.currentHealth <= 0 && gun->health.currentHealth > 0) {
        // the hull went down: its guns go with it
        gun->health.currentHealth = 0;
        gun->OnDead();
    }
    const bool starts = gun->firingCycles() != cycles_;
    // Counter and target position are stored before the early return, so a cycle that cannot
    // launch is not made up for later.
    cycles_ = gun->firingCycles();
    const engine::Transform* target = gun->target.get();
    const glm::vec3 aim = target ? target->position() : glm::vec3(0.f);
    const float dt = engine::Time::deltaTime();
    // the target's motion since the last frame, when it is the same target
    const bool same = target && lastTargetRef_.get() == target;
    const glm::vec3 targetVelocity = dt > 0 && same ? (aim - lastTarget_) / dt : glm::vec3(0.f);
    lastTarget_ = aim;
    lastTargetRef_ = const_cast<engine::Transform*>(target);
    if (!starts || !target || !muzzle || !shell.valid()) return;
    const glm::vec3 from = muzzle->position();
    // `lead` is a fixed time, whatever the distance: a target moving at 10 m/s with a lead of 0.5
    // is aimed at 5 m ahead.
    const glm::vec3 ahead = aim + targetVelocity * lead - from;
    if (glm::length(ahead) < 1e-3f) return;
    engine::GameObject* copy = engine::instantiate(shell, from, muzzle->rotation());
    if (auto* p = copy ? copy->getComponent<kits::weapons::Projectile>() : nullptr) {
        p->velocity = glm::normalize(ahead) * speed;
        p->owner = gun->transform();
        ++fired_;
    }
}

} // namespace game
