#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

/// Rotation from Euler angles in degrees: yaw about +Y (turns forward +Z towards right +X), then pitch
/// about +X, then roll about +Z, as one rotation q = yaw * pitch * roll.
glm::quat eulerToQuat(const glm::vec3& degrees);
/// Euler angles in degrees of a rotation, each in [0, 360), inverse of `eulerToQuat`.
glm::vec3 quatToEuler(const glm::quat& q);
/// Rotation whose forward (+Z) points along `forward` with `up` as the up hint.
glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));
/// An angle in degrees brought into [0, 360).
float normalizeAngle(float degrees);
/// Smallest difference between two angles in degrees, in (-180, 180].
float deltaAngle(float from, float to);

} // namespace engine
