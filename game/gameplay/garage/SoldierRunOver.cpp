/*
 * Looks at a sphere ahead of the moving car on each physics step and kills the live soldiers whose
 * colliders it touches.
 */
#include "game/gameplay/garage/SoldierRunOver.h"

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/Enemy.h"

namespace game {

void SoldierRunOver::fixedUpdate() {
    auto* body = getComponent<engine::Rigidbody>();
    if (!body) return;
    const glm::vec3 v = body->velocity();
    // A positive threshold also keeps a zero velocity away from normalize below, which has no
    // direction to return for it.
    if (glm::length(v) < minimumSpeed) return;
    // where the car is going: the soldiers there are under its bonnet before their bodies can stop it
    const glm::vec3 centre = transform()->position() + glm::normalize(v) * ahead + glm::vec3(0, 0.8f, 0);
    for (engine::Collider* c : engine::Physics::overlapSphere(centre, reach)) {
        // A collider may sit on a child object, so Enemy is looked up on the object that owns the
        // rigidbody.
        engine::GameObject* o =
            c->attachedRigidbody() ? c->attachedRigidbody()->gameObject() : c->gameObject();
        auto* soldier = o->getComponent<Enemy>();
        // Skipping the dead keeps Dead from being called on them again.
        if (!soldier || soldier->isDead || !soldier->isActiveAndEnabled()) continue;
        soldier->currentHealth = 0;
        soldier->Dead();
        c->setEnabled(false);
    }
}

} // namespace game
