/*
 * Static front door to the physics world: each call looks up PhysicsWorld::current() afresh and
 * forwards its arguments unchanged. No state is kept here, so gravity and ignored layers belong to
 * whichever world is current at the time of the call.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

std::optional<RaycastHit> Physics::lineCast(const glm::vec3& from, const glm::vec3& to, LayerMask mask,
                                            QueryTriggers triggers) {
    return PhysicsWorld::current().lineCast(from, to, mask, triggers);
}

std::optional<RaycastHit> Physics::rayCast(const glm::vec3& origin, const glm::vec3& direction,
                                           float maxDistance, LayerMask mask, QueryTriggers triggers) {
    return PhysicsWorld::current().rayCast(origin, direction, maxDistance, mask, triggers);
}

std::vector<RaycastHit> Physics::rayCastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, LayerMask mask, QueryTriggers triggers) {
    return PhysicsWorld::current().rayCastAll(origin, direction, maxDistance, mask, triggers);
}

std::vector<RaycastHit> Physics::sphereCastAll(const glm::vec3& origin, float radius,
                                               const glm::vec3& direction, float maxDistance, LayerMask mask,
                                               QueryTriggers triggers) {
    return PhysicsWorld::current().sphereCastAll(origin, radius, direction, maxDistance, mask, triggers);
}

// The pointers are plain, not Refs, so use them at once; one kept beyond its collider's life
// dangles.
std::vector<Collider*> Physics::overlapSphere(const glm::vec3& center, float radius, LayerMask mask,
                                              QueryTriggers triggers) {
    return PhysicsWorld::current().overlapSphere(center, radius, mask, triggers);
}

glm::vec3 Physics::gravity() {
    return PhysicsWorld::current().gravity();
}

void Physics::setGravity(const glm::vec3& g) {
    PhysicsWorld::current().setGravity(g);
}

void Physics::ignoreLayerCollision(int layerA, int layerB, bool ignore) {
    PhysicsWorld::current().ignoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::getIgnoreLayerCollision(int layerA, int layerB) {
    return PhysicsWorld::current().layersIgnored(layerA, layerB);
}

// Needed when a transform was moved and a query must see it before the next step, because queries
// alone pick up added, removed or changed colliders but not plain movement.
void Physics::syncTransforms() {
    PhysicsWorld::current().syncTransforms();
}

} // namespace engine
