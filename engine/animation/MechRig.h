#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/animation/AnimationRig.h"

namespace engine {

class GameObject;
class Transform;

/// Drives a walking war machine model (about 4 m tall, facing +Z) through its named parts. Motions (played as
/// clips of a `LegacyAnimation` of the same names): "idle", "walk", "run", "shootCanon" (arm cannons recoil),
/// "shootRocket" (the rocket pod tips up and kicks), "death" (the hull sinks and topples).
class MechRig : public AnimationRig {
public:
    /// Drives a mech model: finds the bones by their node names ("pelvis", "hull", "leftGun", "rightGun",
    /// "pod", "leftThigh", "leftShin", "rightThigh", "rightShin") below `root`, adds the rig and a
    /// `LegacyAnimation` with the six clips, playing "idle". Null, with an error line naming the missing
    /// nodes, when one is missing.
    static MechRig* attach(GameObject* root);
    /// Whether the motion is one of the six the mech knows.
    bool hasMotion(std::string_view motion) const override;

    /// Bone indices, in the order of the node names above.
    enum Bone { Pelvis, Hull, LeftGun, RightGun, Pod, LeftThigh, LeftShin, RightThigh, RightShin, BoneCount };

protected:
    void sample(const MotionSample& sample, Pose& out) const override;

private:
    static MechRig* setUp(GameObject* root, const std::vector<Transform*>& bones);
};

} // namespace engine
