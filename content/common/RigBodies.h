#pragma once
#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace engine {
class GameObject;
class HumanoidRig;
class MechRig;
class Transform;
class WheelSpin;
} // namespace engine

namespace content::common {

/// Colours of a person built from primitives.
struct HumanoidLook {
    glm::vec4 body{0.25f, 0.3f, 0.22f, 1};  ///< jacket and arms
    glm::vec4 legs{0.2f, 0.2f, 0.25f, 1};   ///< trousers
    glm::vec4 skin{0.85f, 0.68f, 0.55f, 1}; ///< head and hands
};

/// Bodies built from primitives for the rigs, where no model is used (test figures, sandbox walkers, a
/// training dummy) or a model needs a part of its own (a rider, a baton). The rigs themselves only move
/// named nodes; these give them nodes to move and something to see.
class RigBodies {
public:
    /// A person about 1.8 m tall under `root`, standing on its origin and facing +Z: the bones a
    /// `HumanoidRig` drives, each with its part, and the rig attached. Answers the rig.
    static engine::HumanoidRig* humanoid(engine::GameObject* root, const HumanoidLook& look = {});
    /// A walking war machine about 4 m tall under `root`, facing +Z: the bones a `MechRig` drives with
    /// their plates and guns, and the rig attached (playing "idle"). Answers the rig.
    static engine::MechRig* mech(engine::GameObject* root, glm::vec4 hull = {0.35f, 0.37f, 0.4f, 1},
                                 glm::vec4 trim = {0.6f, 0.15f, 0.1f, 1});
    /// A visible part hanging from a bone: `mesh` scaled to `scale`, its centre at `offset` from the
    /// joint, turned by `euler` degrees. Answers the part's object (named after the bone plus "Mesh").
    static engine::GameObject* addPart(engine::Transform* bone, engine::PrimitiveMesh mesh, glm::vec3 offset,
                                       glm::vec3 scale, glm::vec4 color, glm::vec3 euler = glm::vec3(0));
    /// Spins the wheels of a loaded car or bike model (see `WheelSpin::attach`), each by the outer radius
    /// of the meshes drawn at its node about the axle (0.35 m for a wheel node that draws nothing).
    static engine::WheelSpin* spinWheels(engine::GameObject* model);
    /// The outer radius about its x axis (the axle) of the meshes drawn at `wheel`, or 0 when none is.
    static float wheelRadius(engine::Transform* wheel);
};

} // namespace content::common
