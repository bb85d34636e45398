/*
 * Turns an aim direction into at most one shot per firing interval for the held weapon. update()
 * runs the wait down and fire() refuses until it is spent. A shot then casts its line, pushes and
 * damages what it meets, and last draws the tracer and calls onShot, so listeners see a finished
 * result.
 */
#include "kits/shooter/ShooterManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticlePresets.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "kits/shooter/ShooterWeapon.h"

namespace kits::shooter {

// The running wait is left alone, so swapping weapons does not shorten the delay of the last shot.
void ShooterManager::equipRightHandWeapon(ShooterWeapon* weapon) {
    weapon_ = weapon;
}

void ShooterManager::unequipWeapon() {
    weapon_.reset();
}

void ShooterManager::update() {
    if (wait_ > 0) wait_ -= engine::Time::deltaTime();
}

std::optional<ShotResult> ShooterManager::fire(const glm::vec3& direction) {
    ShooterWeapon* w = weapon_.get();
    if (!w || wait_ > 0 || glm::length(direction) < 1e-4f) return std::nullopt;
    // Adding keeps the slight overshoot below zero, so the average rate holds at uneven frame
    // times: at 8 shots per second, -0.01 becomes 0.115 instead of 0.125. If a long frame leaves
    // the sum negative, a full interval is set.
    wait_ += 1.f / std::max(0.1f, w->fireRate);
    if (wait_ < 0) wait_ = 1.f / std::max(0.1f, w->fireRate);
    ++shots_;
    const glm::vec3 dir = glm::normalize(direction);
    ShotResult r;
    r.from = w->muzzleTransform()->position();
    r.to = r.from + dir * w->range;
    engine::Transform* self = transform();
    for (const auto& hit : engine::Physics::rayCastAll(r.from, dir, w->range)) {
        engine::Collider* c = hit.collider.get();
        // The muzzle sits inside the shooter's own hierarchy, so those colliders are passed over;
        // the first other one ends the shot.
        if (!c || c->transform()->isChildOf(self)) continue;
        r.hit = true;
        r.to = hit.point;
        engine::Transform* t = hit.transform();
        r.target = t ? t->gameObject() : nullptr;
        // Scaling by mass gives bodies up to 40 the same speed change; at mass 80 an impact of 0.8
        // yields 0.4.
        if (auto* rb = hit.rigidbody(); rb && !rb->isKinematic())
            rb->addForceAtPosition(dir * w->impact * std::min(rb->mass(), 40.f), hit.point,
                                   engine::ForceMode::Impulse);
        if (r.target)
            r.target->sendMessage("TakeDamage", w->damage, engine::SendMessageOptions::DontRequireReceiver);
        break;
    }
    if (!tracerEffect.empty()) engine::ParticlePresets::spawnAlong(tracerEffect, r.from, r.to);
    if (onShot) onShot(r);
    return r;
}

} // namespace kits::shooter
