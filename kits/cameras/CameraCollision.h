#pragma once
#include <glm/glm.hpp>

namespace engine {
class Transform;
}

namespace kits::cameras {

/// Keeps a camera out of walls: casts a bundle of lines (the centre and four around it, `radius` apart)
/// from `pivot` to `desired` and answers the farthest point along that line whose surroundings are free,
/// kept `radius` off any surface. Colliders of `ignore` and below (the followed body) and triggers are
/// looked through, and so are small loose bodies (props lighter than `ignoreBodiesBelowMass`).
glm::vec3 clipCameraPosition(const glm::vec3& pivot, const glm::vec3& desired, float radius,
                             const engine::Transform* ignore, float ignoreBodiesBelowMass = 60.f);

/// Moves `current` towards `target` with an exponential ease: `sharpness` per second (higher is snappier).
glm::vec3 smoothTowards(const glm::vec3& current, const glm::vec3& target, float sharpness, float dt);

} // namespace kits::cameras
