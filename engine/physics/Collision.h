#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// One point where two colliders touch.
struct ContactPoint {
    glm::vec3 point{0.f};  ///< world position, midway between the two surfaces
    glm::vec3 normal{0.f}; ///< world normal pointing from the other collider towards the receiving one
    float separation = 0;  ///< distance between the surfaces (negative when they overlap)
};

/// What a receiver learns about a contact that has just begun.
struct Collision {
    Ref<Collider> collider;             ///< the other collider
    Ref<Rigidbody> rigidbody;           ///< the other collider's body, empty for a static collider
    Ref<GameObject> gameObject;         ///< the other body's object, or the other collider's for a static one
    glm::vec3 relativeVelocity{0.f};    ///< velocity of the other side minus this side's, just before impact
    std::vector<ContactPoint> contacts; ///< the touching points, at least one

    /// The other object's transform, or null once it is gone.
    Transform* transform() const;
    /// The other object's tag ("" once it is gone).
    const std::string& tag() const;
    /// Whether the other object's tag equals `t`.
    bool compareTag(const std::string& t) const { return tag() == t; }
    /// The first contact's point.
    glm::vec3 point() const { return contacts.empty() ? glm::vec3(0.f) : contacts.front().point; }
};

} // namespace engine
