/*
 * Keeps bones with the rest pose they had when added, and on request blends weighted motions into
 * one pose. The derived rig supplies the motions through sample(). The result is written to the
 * bones as a change from rest, not from the last frame, so nothing piles up over time.
 */
#include "engine/animation/AnimationRig.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

int AnimationRig::addBone(Transform* b) {
    bones_.push_back({b, b->localPosition(), b->localRotation()});
    return static_cast<int>(bones_.size()) - 1;
}

Transform* AnimationRig::bone(int index) const {
    return index >= 0 && index < boneCount() ? bones_[index].transform.get() : nullptr;
}

Transform* AnimationRig::bone(std::string_view name) const {
    for (const auto& b : bones_)
        if (b.transform && b.transform->gameObject()->name() == name) return b.transform.get();
    return nullptr;
}

void AnimationRig::applyMotions(const std::vector<MotionSample>& motions, float dt) {
    prepare(dt);
    const std::size_t n = bones_.size();
    blended_.reset(n);
    float total = 0;
    for (const auto& m : motions) {
        if (m.weight <= 0) continue;
        scratch_.reset(n);
        sample(m, scratch_);
        total += m.weight;
        // Weights 1 and 3 give shares of 1 and then 3/4, so the first sample replaces the rest
        // pose outright.
        const float share = m.weight / total; // running blend keeps every sample's share equal to its weight
        for (std::size_t i = 0; i < n; ++i) {
            blended_.rotations[i] = glm::slerp(blended_.rotations[i], scratch_.rotations[i], share);
            blended_.offsets[i] = glm::mix(blended_.offsets[i], scratch_.offsets[i], share);
        }
    }
    // With no positive weight the bones return to rest.
    for (std::size_t i = 0; i < n; ++i) {
        const Rest& r = bones_[i];
        if (!r.transform) continue;
        r.transform->setLocalPosition(r.position + blended_.offsets[i]);
        r.transform->setLocalRotation(r.rotation * blended_.rotations[i]);
    }
}

} // namespace engine
