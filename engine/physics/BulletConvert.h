#pragma once
// Conversions between the engine's GLM values and Bullet's, for the physics sources only.
#include <btBulletDynamicsCommon.h>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"

namespace engine::physics_detail {

/// A GLM vector as a Bullet vector.
inline btVector3 toBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
/// A Bullet vector as a GLM vector.
inline glm::vec3 toGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
/// A GLM rotation as a Bullet rotation.
inline btQuaternion toBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
/// A Bullet rotation as a GLM rotation.
inline glm::quat toGlm(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}
/// A pose as a Bullet transform.
inline btTransform toBt(const glm::vec3& p, const glm::quat& q) {
    return btTransform(toBt(q), toBt(p));
}

/// A value that changes whenever the transform or any of its ancestors moves, turns, scales or is
/// re-parented.
inline unsigned chainVersion(const Transform* t, const Transform* stopAt = nullptr) {
    unsigned v = 2166136261u;
    for (; t && t != stopAt; t = t->parent()) {
        v = (v ^ t->version()) * 16777619u;
        v = (v ^ static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(t) >> 4)) * 16777619u;
    }
    return v;
}

/// Kinds of Bullet objects, kept in their user index.
enum ObjectKind : int { StandaloneCollider = 1, BodyObject = 2 };

} // namespace engine::physics_detail
