/*
 * Converts between Euler degrees, directions and quaternions; quatToEuler reads back the matrix
 * that eulerToQuat's yaw * pitch * roll order produces, so the two must change together.
 */
#include "engine/core/MathUtil.h"

#include <cmath>

namespace engine {

glm::quat eulerToQuat(const glm::vec3& d) {
    glm::quat yaw = glm::angleAxis(glm::radians(d.y), glm::vec3(0, 1, 0));
    glm::quat pitch = glm::angleAxis(glm::radians(d.x), glm::vec3(1, 0, 0));
    glm::quat roll = glm::angleAxis(glm::radians(d.z), glm::vec3(0, 0, 1));
    return yaw * pitch * roll;
}

float normalizeAngle(float a) {
    // fmod keeps the sign: -30 stays -30 and then becomes 330. The last test also catches values
    // that round up to 360.
    a = std::fmod(a, 360.f);
    if (a < 0) a += 360.f;
    if (a >= 360.f - 1e-4f) a = 0.f;
    return a;
}

float deltaAngle(float from, float to) {
    // From 350 to 10 gives -340, then 20.
    float d = std::fmod(to - from, 360.f);
    if (d > 180.f) d -= 360.f;
    if (d <= -180.f) d += 360.f;
    return d;
}

glm::vec3 quatToEuler(const glm::quat& q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto R = [&](int row, int col) { return m[col][row]; };
    float sx = -R(1, 2);
    sx = glm::clamp(sx, -1.f, 1.f);
    float pitch = std::asin(sx);
    float yaw, roll;
    if (std::abs(sx) < 0.99999f) {
        yaw = std::atan2(R(0, 2), R(2, 2));
        roll = std::atan2(R(1, 0), R(1, 1));
    } else {
        // Near pitch 90 or -90, yaw and roll turn about the same axis, so roll is fixed at 0 and
        // yaw takes both: (90, 50, 20) reads back as (90, 30, 0).
        roll = 0.f;
        yaw = std::atan2(-R(2, 0), R(0, 0));
    }
    return {normalizeAngle(glm::degrees(pitch)), normalizeAngle(glm::degrees(yaw)),
            normalizeAngle(glm::degrees(roll))};
}

glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up) {
    float len = glm::length(forward);
    if (len < 1e-6f) return glm::quat(1, 0, 0, 0);
    glm::vec3 f = forward / len;
    glm::vec3 r = glm::cross(up, f);
    // An up parallel to forward gives no right axis, so +Z stands in for it, and r becomes +X if
    // forward lies along Z too.
    if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(0, 0, 1), f);
    if (glm::length(r) < 1e-6f) r = glm::vec3(1, 0, 0);
    r = glm::normalize(r);
    glm::vec3 u = glm::cross(f, r);
    return glm::quat_cast(glm::mat3(r, u, f));
}

} // namespace engine
