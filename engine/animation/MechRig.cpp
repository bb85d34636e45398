/*
 * Poses a nine-part mech from formulas of time instead of stored keyframes. The nodes found by
 * name become bones in a fixed order, and the clips put on the `LegacyAnimation` carry just a
 * name, a length and a wrap mode. Sampling picks its formula by motion name and writes rotations
 * and offsets by bone index, so node order, `Bone` values, clip names and branches must change
 * together.
 */
#include "engine/animation/MechRig.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/LegacyAnimation.h"
#include "engine/animation/RigParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
using namespace rig;

AnimationClip clip(const char* name, float length, WrapMode wrap) {
    AnimationClip c;
    c.name = name;
    c.length = length;
    c.wrapMode = wrap;
    return c;
}
} // namespace

MechRig* MechRig::attach(GameObject* root) {
    // This order must match `Bone`: the nodes are added as bones in list order, so a name inserted
    // here shifts the index of those after it.
    auto bones = findNodes(
        root->transform(),
        {"pelvis", "hull", "leftGun", "rightGun", "pod", "leftThigh", "leftShin", "rightThigh", "rightShin"},
        "MechRig");
    // One missing node empties the list, so `root` gets no components at all rather than a
    // half-working rig.
    return bones.empty() ? nullptr : setUp(root, bones);
}

MechRig* MechRig::setUp(GameObject* root, const std::vector<Transform*>& bones) {
    auto* rig = root->addComponent<MechRig>();
    for (Transform* b : bones)
        rig->addBone(b);
    auto* anim = root->getComponent<LegacyAnimation>();
    // An animation component already on the object is reused and gains the clips.
    if (!anim) anim = root->addComponent<LegacyAnimation>();
    anim->addClip(clip("idle", 4.f, WrapMode::Loop));
    anim->addClip(clip("walk", 1.6f, WrapMode::Loop));
    anim->addClip(clip("run", 1.0f, WrapMode::Loop));
    anim->addClip(clip("shootCanon", 0.6f, WrapMode::Once));
    anim->addClip(clip("shootRocket", 1.0f, WrapMode::Once));
    anim->addClip(clip("death", 1.5f, WrapMode::ClampForever));
    anim->setDefaultClip("idle");
    return rig;
}

bool MechRig::hasMotion(std::string_view m) const {
    // `sample` has no fallback branch, so a name accepted here without one there would leave the
    // pose untouched.
    return m == "idle" || m == "walk" || m == "run" || m == "shootCanon" || m == "shootRocket" ||
           m == "death";
}

void MechRig::sample(const MotionSample& s, Pose& out) const {
    auto& rot = out.rotations;
    auto& off = out.offsets;
    const float twoPi = 6.2831853f;
    const float ph = s.normalizedTime * twoPi;
    if (s.motion == "idle") {
        rot[Hull] = glm::angleAxis(glm::radians(std::sin(ph) * 6.f), glm::vec3(0, 1, 0));
        off[Pelvis] = {0, std::sin(ph * 2) * 0.03f, 0};
    } else if (s.motion == "walk" || s.motion == "run") {
        // Running is the walk with wider swings: thighs reach 35 degrees instead of 25. The
        // quicker step comes from the shorter clip, 1.0 s against 1.6 s.
        const float k = s.motion == "run" ? 1.4f : 1.f;
        const float sw = std::sin(ph);
        rot[LeftThigh] = rotX(-25.f * k * sw);
        rot[RightThigh] = rotX(25.f * k * sw);
        // Cutting the sine at zero lets a knee bend one way only, and the opposite signs make the
        // shins take turns.
        rot[LeftShin] = rotX(30.f * k * std::max(0.f, -std::sin(ph + 1.2f)));
        rot[RightShin] = rotX(30.f * k * std::max(0.f, std::sin(ph + 1.2f)));
        rot[Hull] = rotZ(3.f * k * sw);
        off[Pelvis] = {0, -0.12f * k * std::abs(std::cos(ph)), 0};
    } else if (s.motion == "shootCanon") {
        // The recoil is full at time 0, about 0.025 halfway (exp(-3) * 0.5) and exactly 0 at the
        // end; the `max` stops it going negative after that.
        const float kick = std::exp(-6.f * s.normalizedTime) * std::max(0.f, 1.f - s.normalizedTime);
        off[LeftGun] = {0, 0, -0.45f * kick};
        off[RightGun] = {0, 0, -0.45f * kick};
        rot[Hull] = rotX(-3.f * kick);
    } else if (s.motion == "shootRocket") {
        const float t = std::clamp(s.normalizedTime, 0.f, 1.f);
        rot[Pod] = rotX(-35.f * std::sin(t * 3.14159f));
        off[Pod] = {0, 0, -0.2f * std::exp(-8.f * t)};
    } else if (s.motion == "death") {
        const float t = std::clamp(s.normalizedTime, 0.f, 1.f);
        // Squaring makes the fall start slowly: at half time p is 0.25, so the pelvis has sunk 0.4
        // of its 1.6.
        const float p = t * t;
        off[Pelvis] = {0, -1.6f * p, 0};
        rot[Pelvis] = rotX(35.f * p) * rotZ(12.f * p);
        rot[LeftThigh] = rotX(-70.f * p);
        rot[RightThigh] = rotX(-60.f * p);
        rot[LeftShin] = rot[RightShin] = rotX(110.f * p);
        rot[LeftGun] = rotX(40.f * p);
        rot[RightGun] = rotX(30.f * p);
    }
}

} // namespace engine
