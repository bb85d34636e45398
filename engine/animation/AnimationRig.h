#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Transform;

/// Local pose of every bone of a rig, relative to its rest pose.
struct Pose {
    std::vector<glm::quat> rotations; ///< turn applied after the rest rotation, by bone index
    std::vector<glm::vec3> offsets;   ///< shift added to the rest position, by bone index
    /// A pose of `bones` bones at rest.
    void reset(std::size_t bones) {
        rotations.assign(bones, glm::quat(1, 0, 0, 0));
        offsets.assign(bones, glm::vec3(0.f));
    }
};

/// One motion to blend into the pose: which, how far into it, how strongly.
struct MotionSample {
    std::string_view motion;  ///< motion name
    float time = 0;           ///< seconds into the motion
    float normalizedTime = 0; ///< cycles into the motion
    float weight = 1;         ///< blend weight
};

/// Moves the parts of a model built from primitives. The model's bones are transforms below the object;
/// a rig turns motion names and times (from an `Animator` or a `LegacyAnimation`) into local poses.
class AnimationRig : public Component {
public:
    /// Adds a bone and remembers its current local pose as the rest pose; answers its index.
    int addBone(Transform* bone);
    /// Number of bones.
    int boneCount() const { return static_cast<int>(bones_.size()); }
    /// Bone by index, or null.
    Transform* bone(int index) const;
    /// Bone by object name, or null.
    Transform* bone(std::string_view name) const;
    /// Whether the rig knows a motion.
    virtual bool hasMotion(std::string_view motion) const = 0;
    /// Blends the motions by weight and puts the bones in the result. `dt` is the frame's time step.
    void applyMotions(const std::vector<MotionSample>& motions, float dt);

protected:
    /// Called once per application before sampling, with the frame's time step.
    virtual void prepare(float /*dt*/) {}
    /// Writes one motion's pose at `sample.time` into `out` (already at rest).
    virtual void sample(const MotionSample& sample, Pose& out) const = 0;

private:
    struct Rest {
        Ref<Transform> transform;
        glm::vec3 position;
        glm::quat rotation;
    };
    std::vector<Rest> bones_;
    Pose scratch_, blended_;
};

} // namespace engine
