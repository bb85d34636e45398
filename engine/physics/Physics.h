#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

/// Bit mask of layers 0..31 that a query looks at.
using LayerMask = std::uint32_t;
/// Every layer.
inline constexpr LayerMask kAllLayers = 0xffffffffu;

/// Whether a query sees trigger colliders.
enum class QueryTriggers {
    Ignore, ///< triggers are invisible to the query
    Collide ///< triggers are hit like solid colliders
};

/// The closest collider a ray or line met.
struct RaycastHit {
    Ref<Collider> collider; ///< the collider that was hit
    glm::vec3 point{0.f};   ///< world point of impact
    glm::vec3 normal{0.f};  ///< surface normal at the point, in the world
    float distance = 0;     ///< distance from the start of the ray

    /// The collider's body, or null for a static collider.
    Rigidbody* rigidbody() const;
    /// The transform of the object hit (the body's object when the collider belongs to a body).
    Transform* transform() const;
};

/// Scene queries and world-wide physics settings of the running world.
class Physics {
public:
    /// The closest collider between two points.
    static std::optional<RaycastHit> lineCast(const glm::vec3& from, const glm::vec3& to,
                                              LayerMask mask = kAllLayers,
                                              QueryTriggers triggers = QueryTriggers::Ignore);
    /// The closest collider along a ray (direction need not be normalised) within `maxDistance`.
    static std::optional<RaycastHit> rayCast(const glm::vec3& origin, const glm::vec3& direction,
                                             float maxDistance = std::numeric_limits<float>::infinity(),
                                             LayerMask mask = kAllLayers,
                                             QueryTriggers triggers = QueryTriggers::Ignore);
    /// Every collider along a ray within `maxDistance`, nearest first.
    static std::vector<RaycastHit> rayCastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance = std::numeric_limits<float>::infinity(),
                                              LayerMask mask = kAllLayers,
                                              QueryTriggers triggers = QueryTriggers::Ignore);
    /// Every collider a sphere of `radius` meets when swept along a ray within `maxDistance`, nearest
    /// first; `distance` is how far the sphere's centre travelled before touching (colliders the sphere
    /// already overlaps at `origin` are not reported).
    static std::vector<RaycastHit> sphereCastAll(const glm::vec3& origin, float radius,
                                                 const glm::vec3& direction,
                                                 float maxDistance = std::numeric_limits<float>::infinity(),
                                                 LayerMask mask = kAllLayers,
                                                 QueryTriggers triggers = QueryTriggers::Ignore);
    /// Every collider touching or inside a sphere, in creation order.
    static std::vector<Collider*> overlapSphere(const glm::vec3& center, float radius,
                                                LayerMask mask = kAllLayers,
                                                QueryTriggers triggers = QueryTriggers::Ignore);
    /// World gravity (0, -9.81, 0) by default.
    static glm::vec3 gravity();
    /// Sets the world gravity.
    static void setGravity(const glm::vec3& g);
    /// Makes two layers pass through each other (or collide again).
    static void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
    /// Whether two layers pass through each other.
    static bool getIgnoreLayerCollision(int layerA, int layerB);
    /// Brings the simulation up to date with transforms moved since the last step.
    static void syncTransforms();
};

} // namespace engine
