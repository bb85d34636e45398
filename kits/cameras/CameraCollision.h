#pragma once
#include <glm/glm.hpp>

namespace engine {
class Transform;
}

namespace kits::cameras {

/// How far a camera may go from `pivot` along the unit direction `dir` (at most `length`) and stay
/// `radius` off every surface: a sphere of that radius swept from the pivot, backed by a line along the
/// middle for walls the sphere starts against. Colliders of `ignore` and below (the followed body) and
/// triggers are looked through, and so are small loose bodies (props lighter than `ignoreBodiesBelowMass`)
/// and still colliders that draw nothing (invisible barriers: they stop bodies, not the view).
float freeBoomLength(const glm::vec3& pivot, const glm::vec3& dir, float length, float radius,
                     const engine::Transform* ignore, float ignoreBodiesBelowMass = 60.f);

/// The farthest point on the line from `pivot` to `desired` that keeps `radius` off any surface (see
/// `freeBoomLength`).
glm::vec3 clipCameraPosition(const glm::vec3& pivot, const glm::vec3& desired, float radius,
                             const engine::Transform* ignore, float ignoreBodiesBelowMass = 60.f);

/// Moves `current` towards `target` with an exponential ease: `sharpness` per second (higher is snappier).
glm::vec3 smoothTowards(const glm::vec3& current, const glm::vec3& target, float sharpness, float dt);

/// The arm between a followed body and its camera, shared by every follow and orbit camera: when a wall
/// comes between them the arm is pulled in smoothly (it starts shortening before the wall is reached, and
/// never reaches into it), and when the wall is gone it is let out again slowly, so the view does not
/// pump in and out along a row of pillars.
class CameraBoom {
public:
    float radius = 0.3f;                ///< clearance kept from walls (metres)
    float pullInSharpness = 14.f;       ///< how quickly the arm shortens towards a wall (per second)
    float pushOutSharpness = 1.6f;      ///< how quickly it lengthens again once free (per second)
    float earlyRadius = 1.f;            ///< a wider probe: the arm starts shortening when this one is blocked
    float ignoreBodiesBelowMass = 60.f; ///< loose props lighter than this do not push the camera

    /// Where the camera goes this frame, on the line from `pivot` to `desired`; `ignore` is the body.
    glm::vec3 place(const glm::vec3& pivot, const glm::vec3& desired, const engine::Transform* ignore,
                    float dt);
    /// Forgets the arm's length, so the next `place` starts straight at the free length.
    void reset() { length_ = -1; }
    /// The arm's length after the last `place` (negative before the first).
    float length() const { return length_; }
    /// The arm's length over the length wanted at the last `place` (1 when nothing is in the way).
    float reach() const { return reach_; }

private:
    float length_ = -1;
    float reach_ = 1;
};

} // namespace kits::cameras
