/*
 * Flies a projectile by sweeping a ray over each frame's path and sets off a blast where it hits.
 * update() advances the velocity, then either moves the object the full step or hands the hit to
 * explode(), which deals damage, pushes bodies, calls onExplode and destroys the object. Colliders
 * under owner are skipped in both the sweep and the blast.
 */
#include "kits/weapons/Projectile.h"

#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace kits::weapons {

using engine::GameObject;
using engine::SendMessageOptions;

namespace {
// Colliders of one rigid body all map to that body's object, so explode() counts a compound body
// once.
GameObject* objectOf(const engine::Collider* c) {
    if (auto* rb = c->attachedRigidbody()) return rb->gameObject();
    return c->gameObject();
}
} // namespace

void Projectile::start() {
    engine::destroy(gameObject(), lifetime);
    if (glm::length(velocity) > 1e-3f) transform()->setForward(glm::normalize(velocity));
}

void Projectile::update() {
    if (exploded_) return;
    const float dt = engine::Time::deltaTime();
    if (dt <= 0) return;
    velocity += engine::Physics::gravity() * gravityScale * dt;
    const glm::vec3 from = transform()->position();
    const glm::vec3 step = velocity * dt;
    const float len = glm::length(step);
    // A step this short has no usable direction, and a zero length would divide by zero below.
    if (len < 1e-6f) return;
    for (const auto& hit : engine::Physics::rayCastAll(from, step, len)) {
        const engine::Collider* c = hit.collider.get();
        if (!c || c->isTrigger() || c->transform()->isChildOf(transform())) continue;
        if (owner && c->transform()->isChildOf(owner.get())) continue;
        explode(hit.point, objectOf(c));
        return;
    }
    transform()->setPosition(from + step);
    transform()->setForward(step / len);
}

void Projectile::explode(const glm::vec3& at, GameObject* struck) {
    exploded_ = true;
    if (struck) struck->sendMessage("TakeDamage", damage, SendMessageOptions::DontRequireReceiver);
    std::set<GameObject*> seen;
    // Listed first so splash damage does not add to the direct hit; the loop then skips its push
    // too, which follows afterwards.
    if (struck) seen.insert(struck);
    for (engine::Collider* c : engine::Physics::overlapSphere(at, explosionRadius)) {
        if (owner && c->transform()->isChildOf(owner.get())) continue;
        GameObject* o = objectOf(c);
        if (!seen.insert(o).second) continue;
        if (auto* rb = c->attachedRigidbody(); rb && !rb->isKinematic())
            rb->addExplosionForce(explosionForce, at, explosionRadius, 1.f);
        // Integer half: 40 gives 20, and so does 41.
        if (splashDamage) o->sendMessage("TakeDamage", damage / 2, SendMessageOptions::DontRequireReceiver);
    }
    // the body hit directly is pushed too
    if (struck)
        if (auto* rb = struck->getComponent<engine::Rigidbody>(); rb && !rb->isKinematic())
            rb->addExplosionForce(explosionForce, at, explosionRadius, 1.f);
    if (onExplode) onExplode(at);
    engine::destroy(gameObject());
}

} // namespace kits::weapons
