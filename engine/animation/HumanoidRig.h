#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/animation/AnimationRig.h"
#include "engine/animation/AnimatorController.h"

namespace engine {

class GameObject;
class Transform;

/// Drives a person model (about 1.8 m tall, standing on its object's origin and facing +Z) through its
/// named limbs. Motions: "idle" (breathing), "walk" and "run" (legs and arms swing with the speed the object
/// actually moves at), "shoot" (right arm raised forward, left arm supporting), "dead" (falls on its back and
/// stays) and "surrender" (hands up); the robot's attacks "punch" (a quick right jab), "heavy" (a roundhouse
/// kick) and "power" (both fists slammed down from overhead), each played once.
class HumanoidRig : public AnimationRig {
public:
    /// Drives a humanoid model: finds the bones by their node names ("hips", "chest", "head",
    /// "leftUpperArm" ... "rightFoot", see `boneName`) below `root`, adds the rig and an `Animator` running
    /// `controller()` with the hands and feet set up for inverse kinematics. Answers null, with an error
    /// line naming the missing nodes, when a bone is missing.
    static HumanoidRig* attach(GameObject* root);

    /// The controller the built humanoids run: boolean parameters "idle", "walk", "shoot", "dead",
    /// "isSur" and "attack" (an attack is playing: walking, idling and aiming wait), the triggers "isDead",
    /// "punch" and "heavy"; states "idle", "walk", "shoot",
    /// "dead", "surrender", "punch", "heavy", "power".
    static std::shared_ptr<const AnimatorController> controller();
    /// Ground speed the object moved at lately, in metres per second.
    float measuredSpeed() const { return speed_; }
    /// Seconds a "punch" plays and the fraction of it at which the fist lands.
    static constexpr float kPunchLength = 0.42f, kPunchStrike = 0.3f;
    /// Seconds a "heavy" kick plays and the fraction of it at which the foot lands.
    static constexpr float kHeavyLength = 0.72f, kHeavyStrike = 0.42f;
    /// Seconds the "power" slam plays and the fraction of it at which the fists hit the ground.
    static constexpr float kPowerLength = 1.0f, kPowerStrike = 0.45f;
    /// Whether the motion is one of those listed above.
    bool hasMotion(std::string_view motion) const override;

    /// Bone indices, in the order of `boneName`.
    enum Bone {
        Hips,
        Chest,
        Head,
        LeftUpperArm,
        LeftLowerArm,
        LeftHand,
        RightUpperArm,
        RightLowerArm,
        RightHand,
        LeftUpperLeg,
        LeftLowerLeg,
        LeftFoot,
        RightUpperLeg,
        RightLowerLeg,
        RightFoot,
        BoneCount
    };
    /// The node name of a bone.
    static const char* boneName(Bone bone);

protected:
    void prepare(float dt) override;
    void sample(const MotionSample& sample, Pose& out) const override;

private:
    static HumanoidRig* setUp(GameObject* root, const std::vector<Transform*>& bones);
    glm::vec3 lastPosition_{0.f};
    bool hasLast_ = false;
    float speed_ = 0;
    float phase_ = 0;
};

} // namespace engine
