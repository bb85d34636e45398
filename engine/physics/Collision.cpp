/*
 * Resolves the objects behind a contact or ray hit on demand, giving null or an empty tag once the
 * referenced object is gone.
 */
#include "engine/physics/Collision.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Transform* Collision::transform() const {
    return gameObject ? gameObject->transform() : nullptr;
}

const std::string& Collision::tag() const {
    // Static because the method returns a reference, which must stay valid after the call.
    static const std::string none;
    return gameObject ? gameObject->tag() : none;
}

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
    if (!collider) return nullptr;
    if (Rigidbody* rb = collider->attachedRigidbody()) return rb->transform();
    return collider->transform();
}

} // namespace engine
