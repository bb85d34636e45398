/*
 * Animates a person model by turning motion names and times into local bone rotations and hip
 * shifts computed from formulas. Setup finds the bones by node name, registers them in a fixed
 * order, and gives the object an animator running one state machine shared by every humanoid. On
 * each application of motions, the rig first measures how fast the object moves and advances a
 * stride phase, then writes one pose per motion for the base class to blend. The state machine and
 * the pose code are tied together by motion name, and the pose code and the skeleton by bone
 * index, so both must change together.
 */
#include "engine/animation/HumanoidRig.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/animation/RigParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

constexpr float kStride = 1.4f; // metres per full walking cycle

// 0 before `a`, 1 after `b`, eased in between
float ramp(float t, float a, float b) {
    // Needs `a` below `b`, since the difference is the divisor. The curve is flat at both ends, so
    // a movement starts and stops without a jerk: with a = 0 and b = 0.18, t = 0.09 gives x = 0.5
    // and a result of 0.5.
    const float x = std::clamp((t - a) / (b - a), 0.f, 1.f);
    return x * x * (3 - 2 * x);
}

using namespace rig;

} // namespace

namespace {
// Indexed by `Bone`, so the order must match the enum, and so must the list in `attach`.
constexpr const char* kBoneNames[] = {"hips",          "chest",         "head",          "leftUpperArm",
                                      "leftLowerArm",  "leftHand",      "rightUpperArm", "rightLowerArm",
                                      "rightHand",     "leftUpperLeg",  "leftLowerLeg",  "leftFoot",
                                      "rightUpperLeg", "rightLowerLeg", "rightFoot"};
} // namespace

const char* HumanoidRig::boneName(Bone bone) {
    return bone >= 0 && bone < BoneCount ? kBoneNames[bone] : "";
}

HumanoidRig* HumanoidRig::attach(GameObject* root) {
    auto bones = findNodes(root->transform(),
                           {"hips", "chest", "head", "leftUpperArm", "leftLowerArm", "leftHand",
                            "rightUpperArm", "rightLowerArm", "rightHand", "leftUpperLeg", "leftLowerLeg",
                            "leftFoot", "rightUpperLeg", "rightLowerLeg", "rightFoot"},
                           "HumanoidRig");
    return bones.empty() ? nullptr : setUp(root, bones);
}

HumanoidRig* HumanoidRig::setUp(GameObject* root, const std::vector<Transform*>& b) {
    auto* rig = root->addComponent<HumanoidRig>();
    // `sample` writes poses by `Bone` value, so each bone must receive the index equal to its enum
    // value. The pose the bones have now becomes their rest pose, so the model must not be posed
    // yet.
    for (Transform* bone : b)
        rig->addBone(bone);
    // An animator already on the object is reused, but setting the controller puts its parameters
    // back to their defaults and restarts it in the default state.
    auto* animator = root->getComponent<Animator>();
    if (!animator) animator = root->addComponent<Animator>();
    animator->setController(controller());
    animator->setIKChain(AvatarIKGoal::LeftHand, b[LeftUpperArm], b[LeftLowerArm], b[LeftHand]);
    animator->setIKChain(AvatarIKGoal::RightHand, b[RightUpperArm], b[RightLowerArm], b[RightHand]);
    animator->setIKChain(AvatarIKGoal::LeftFoot, b[LeftUpperLeg], b[LeftLowerLeg], b[LeftFoot]);
    animator->setIKChain(AvatarIKGoal::RightFoot, b[RightUpperLeg], b[RightLowerLeg], b[RightFoot]);
    return rig;
}

std::shared_ptr<const AnimatorController> HumanoidRig::controller() {
    // Built once, on the first call, and then shared. Parameter values live in each `Animator`, so
    // humanoids do not affect one another.
    static const std::shared_ptr<const AnimatorController> shared = [] {
        auto c = std::make_shared<AnimatorController>();
        using T = AnimatorParameterType;
        using M = AnimatorConditionMode;
        c->addParameter("idle", T::Bool, 1)
            .addParameter("walk", T::Bool)
            .addParameter("shoot", T::Bool)
            .addParameter("dead", T::Bool)
            .addParameter("isSur", T::Bool)
            .addParameter("attack", T::Bool)
            .addParameter("isDead", T::Trigger)
            .addParameter("punch", T::Trigger)
            .addParameter("heavy", T::Trigger);
        // Leaves `motion` empty, so the rig plays the motion named like the state; each name needs
        // a branch in `sample` and an entry in `hasMotion`. "idle" is added first and so becomes
        // the default state.
        auto state = [&](const char* name, float length, bool loop) {
            AnimatorState s;
            s.name = name;
            s.length = length;
            s.loop = loop;
            c->addState(s);
        };
        state("idle", 3.f, true);
        state("walk", 1.f, true);
        state("shoot", 0.5f, true);
        state("dead", 0.9f, false);
        state("surrender", 1.f, true);
        state("punch", kPunchLength, false);
        state("heavy", kHeavyLength, false);
        // No transition below leads to "power"; it is entered by name through the animator's
        // `play` or `crossFade`.
        state("power", kPowerLength, false);
        auto when = [](const char* p, M mode) {
            AnimatorCondition k;
            k.parameter = p;
            k.mode = mode;
            return k;
        };
        // `from` stays empty, which makes the transition apply in any state.
        auto fromAny = [&](const char* to, std::vector<AnimatorCondition> conditions, float duration,
                           bool again = false) {
            AnimatorTransition t;
            t.to = to;
            t.conditions = std::move(conditions);
            t.duration = duration;
            t.canTransitionToSelf = again;
            c->addTransition(t);
        };
        const AnimatorCondition alive = when("dead", M::IfNot), free = when("isSur", M::IfNot),
                                calm = when("attack", M::IfNot);
        // Transitions are checked in the order added, so death comes before all else, and the
        // `alive` test on the others keeps a body down while "dead" is set. Neither may restart
        // its own state, so the fall plays once.
        fromAny("dead", {when("dead", M::If)}, 0.15f);
        fromAny("dead", {when("isDead", M::If)}, 0.15f);
        // a new swing restarts the motion, even in the middle of the last one
        fromAny("punch", {when("punch", M::If), alive}, 0.05f, true);
        fromAny("heavy", {when("heavy", M::If), alive}, 0.08f, true);
        fromAny("surrender", {when("isSur", M::If), alive}, 0.3f);
        // Shooting outranks walking and walking outranks idling, because each lower one also tests
        // that the higher are off. With "idle" and "walk" both set, the figure walks.
        fromAny("shoot", {when("shoot", M::If), alive, free, calm}, 0.15f);
        fromAny("walk", {when("walk", M::If), when("shoot", M::IfNot), alive, free, calm}, 0.2f);
        fromAny("idle",
                {when("idle", M::If), when("walk", M::IfNot), when("shoot", M::IfNot), alive, free, calm},
                0.25f);
        // an attack that ran to its end without a new order goes back to standing
        for (const char* attack : {"punch", "heavy", "power"}) {
            AnimatorTransition t;
            t.from = attack;
            t.to = "idle";
            t.hasExitTime = true;
            t.exitTime = 1.f;
            // While "attack" stays set, a finished attack holds its last frame. All three attacks
            // have faded back to the rest pose by then, so the figure waits standing.
            t.conditions = {calm};
            t.duration = 0.2f;
            c->addTransition(t);
        }
        return std::shared_ptr<const AnimatorController>(std::move(c));
    }();
    return shared;
}

bool HumanoidRig::hasMotion(std::string_view m) const {
    return m == "idle" || m == "walk" || m == "run" || m == "shoot" || m == "dead" || m == "surrender" ||
           m == "punch" || m == "heavy" || m == "power";
}

void HumanoidRig::prepare(float dt) {
    const glm::vec3 p = transform()->position();
    // The first call has no earlier position to compare with, and a zero time step would divide by
    // zero; both leave the speed as it was.
    if (hasLast_ && dt > 0) {
        const glm::vec3 d = p - lastPosition_;
        // Height is left out, so falling or being lifted does not make the legs run.
        const float now = std::sqrt(d.x * d.x + d.z * d.z) / dt;
        // The cap keeps a sudden jump in position from reading as a huge speed, and the factor
        // stops at 1 so a long frame cannot overshoot. Going from 0 to 2 m/s with dt = 0.02 closes
        // a fifth of the gap, giving 0.4.
        speed_ += (std::min(now, 20.f) - speed_) * std::min(1.f, dt * 10.f); // smoothed over ~0.1 s
    }
    lastPosition_ = p;
    hasLast_ = true;
    // The phase follows distance covered rather than clip time, which ties the steps to the
    // ground: 1.4 m/s for 0.1 s advances it by 0.1 cycle.
    phase_ = std::fmod(phase_ + speed_ * dt / kStride, 1.f);
}

// Bones a branch does not write stay at rest, and an unknown motion leaves the whole pose at rest.
// In a product of turns the right-hand one acts first.
void HumanoidRig::sample(const MotionSample& s, Pose& out) const {
    auto& rot = out.rotations;
    auto& off = out.offsets;
    const float twoPi = 6.2831853f;
    if (s.motion == "idle") {
        const float breath = std::sin(s.time * twoPi / 3.f);
        rot[Chest] = rotX(breath * 1.5f);
        rot[Head] = rotY(std::sin(s.time * twoPi / 6.f) * 8.f);
        rot[LeftUpperArm] = rotZ(-6.f + breath);
        rot[RightUpperArm] = rotZ(6.f - breath);
        rot[LeftLowerArm] = rot[RightLowerArm] = rotX(-8.f);
        return;
    }
    if (s.motion == "walk" || s.motion == "run") {
        const bool run = s.motion == "run";
        // the swing grows with the speed the body really moves at, a little even on the spot
        const float k = std::clamp(speed_ / (run ? 5.f : 2.2f), 0.15f, 1.3f) * (run ? 1.4f : 1.f);
        const float sw = std::sin(phase_ * twoPi);
        // The two lifts are opposite halves of one sine, so only one knee bends at a time.
        const float lift = std::max(0.f, -std::sin(phase_ * twoPi + 1.2f));
        const float liftR = std::max(0.f, std::sin(phase_ * twoPi + 1.2f));
        rot[LeftUpperLeg] = rotX(-28.f * k * sw);
        rot[RightUpperLeg] = rotX(28.f * k * sw);
        rot[LeftLowerLeg] = rotX(45.f * k * lift);
        rot[RightLowerLeg] = rotX(45.f * k * liftR);
        rot[LeftUpperArm] = rotX(24.f * k * sw) * rotZ(-5.f);
        rot[RightUpperArm] = rotX(-24.f * k * sw) * rotZ(5.f);
        rot[LeftLowerArm] = rot[RightLowerArm] = rotX(-15.f * k);
        rot[Chest] = rotX(run ? 12.f : 3.f) * rotY(-6.f * k * sw);
        off[Hips] = {0, -0.04f * k * std::abs(std::cos(phase_ * twoPi)), 0};
        return;
    }
    if (s.motion == "shoot") {
        // The kick fills the first half of each cycle and is zero in the second. At a quarter
        // cycle it peaks at 4, raising the right arm from -90 to -86 degrees.
        const float recoil = std::max(0.f, std::sin(s.normalizedTime * twoPi)) * 4.f;
        rot[RightUpperArm] = rotX(-90.f + recoil);
        rot[RightLowerArm] = rotX(-4.f);
        rot[LeftUpperArm] = rotY(-35.f) * rotX(-80.f + recoil);
        rot[LeftLowerArm] = rotX(-35.f);
        rot[Chest] = rotY(12.f);
        rot[Head] = rotY(-10.f);
        rot[LeftUpperLeg] = rotX(-10.f);
        rot[RightUpperLeg] = rotX(8.f);
        return;
    }
    if (s.motion == "dead") {
        // Clamping holds the fallen pose once the time passes the end.
        const float t = std::clamp(s.normalizedTime, 0.f, 1.f);
        const float p = t * t * (3 - 2 * t); // eases in and out
        rot[Hips] = rotX(-88.f * p);
        off[Hips] = {0, -0.82f * p, -0.1f * p};
        rot[LeftUpperArm] = rotZ(-70.f * p);
        rot[RightUpperArm] = rotZ(70.f * p);
        rot[LeftUpperLeg] = rotX(-12.f * p) * rotZ(-8.f * p);
        rot[RightUpperLeg] = rotX(-4.f * p) * rotZ(8.f * p);
        rot[LeftLowerLeg] = rotX(20.f * p);
        rot[Head] = rotX(-15.f * p);
        return;
    }
    if (s.motion == "punch") {
        // wind up (right shoulder back, fist at the cheek), jab straight out, come back to the guard
        const float t = s.normalizedTime;
        const float strike = ramp(t, 0.18f, kPunchStrike);
        const float wind = ramp(t, 0.f, 0.18f) * (1 - strike);
        // This strength hides the parameter `out`, so from here the pose is reached only through
        // `rot` and `off`. It is full from `kPunchStrike` to 0.55, then fades.
        const float out = strike * (1 - ramp(t, 0.55f, 1.f));
        const float guard = ramp(t, 0.f, 0.15f) * (1 - ramp(t, 0.7f, 1.f));
        rot[Chest] = rotY(18.f * wind - 24.f * out) * rotX(6.f * out);
        rot[Head] = rotY(-10.f * wind + 14.f * out);
        rot[RightUpperArm] = rotX(30.f * wind - 92.f * out) * rotZ(8.f * wind);
        // The elbow is bent 110 degrees at t = 0.18 and nearly straight, at 4, when the fist lands
        // at 0.3.
        rot[RightLowerArm] = rotX(-110.f * wind * (1 - out) - 4.f * out);
        rot[LeftUpperArm] = rotX(-55.f * guard) * rotZ(-10.f * guard);
        rot[LeftLowerArm] = rotX(-115.f * guard);
        rot[LeftUpperLeg] = rotX(-18.f * out);
        rot[LeftLowerLeg] = rotX(12.f * out);
        rot[RightUpperLeg] = rotX(10.f * out);
        off[Hips] = {0, -0.05f * (wind + out), 0.06f * out};
        return;
    }
    if (s.motion == "heavy") {
        // chamber the right knee with the body turned away, snap the leg out at hip height, set it down
        const float t = s.normalizedTime;
        const float strike = ramp(t, 0.26f, kHeavyStrike);
        // Unlike the punch's wind-up, this stays full through the strike; the factor (1 - out)
        // straightens the knee instead. At t = 0.42 the thigh is at -75 - 15 = -90 degrees and the
        // knee at 5.
        const float chamber = ramp(t, 0.f, 0.26f) * (1 - ramp(t, 0.7f, 0.95f));
        const float out = strike * (1 - ramp(t, 0.6f, 0.9f));
        const float guard = ramp(t, 0.f, 0.2f) * (1 - ramp(t, 0.75f, 1.f));
        rot[Hips] = rotY(-35.f * chamber + 20.f * out) * rotX(-8.f * out);
        rot[Chest] = rotX(-10.f * out) * rotY(25.f * chamber - 15.f * out);
        rot[RightUpperLeg] = rotX(-75.f * chamber - 15.f * out) * rotZ(25.f * out);
        rot[RightLowerLeg] = rotX(110.f * chamber * (1 - out) + 5.f * out);
        rot[LeftUpperLeg] = rotX(8.f * chamber);
        rot[LeftLowerLeg] = rotX(15.f * chamber);
        rot[LeftUpperArm] = rotX(-60.f * guard) * rotZ(-25.f * out);
        rot[LeftLowerArm] = rotX(-110.f * guard);
        rot[RightUpperArm] = rotX(-45.f * guard + 40.f * out) * rotZ(35.f * out);
        rot[RightLowerArm] = rotX(-100.f * guard * (1 - out));
        off[Hips] = {0, 0.04f * chamber, -0.06f * out};
        return;
    }
    if (s.motion == "power") {
        // both fists rise overhead, the body drops into a crouch and slams them down, then stands
        const float t = s.normalizedTime;
        const float slam = ramp(t, 0.32f, kPowerStrike);
        const float raise = ramp(t, 0.f, 0.32f) * (1 - slam);
        const float down = slam * (1 - ramp(t, 0.72f, 1.f));
        for (Bone arm : {LeftUpperArm, RightUpperArm}) {
            const float side = arm == LeftUpperArm ? -1.f : 1.f;
            rot[arm] = rotX(-165.f * raise - 70.f * down) * rotZ(side * (12.f * raise + 20.f * down));
        }
        rot[LeftLowerArm] = rot[RightLowerArm] = rotX(-25.f * raise - 30.f * down);
        rot[Chest] = rotX(-12.f * raise + 35.f * down);
        rot[Head] = rotX(-15.f * raise + 10.f * down);
        for (Bone leg : {LeftUpperLeg, RightUpperLeg}) {
            const float side = leg == LeftUpperLeg ? -1.f : 1.f;
            rot[leg] = rotX(-55.f * down) * rotZ(side * 14.f * down);
        }
        // At full crouch the thigh, knee and foot turns add up to -55 + 95 - 40 = 0, which keeps
        // the feet from pitching, apart from the tilt of the spread legs.
        rot[LeftLowerLeg] = rot[RightLowerLeg] = rotX(95.f * down);
        rot[LeftFoot] = rot[RightFoot] = rotX(-40.f * down);
        off[Hips] = {0, 0.05f * raise - 0.32f * down, 0};
        return;
    }
    if (s.motion == "surrender") {
        // Two whole shakes per second fit the state's one-second cycle, so the loop has no jump.
        const float shake = std::sin(s.time * twoPi * 2.f) * 3.f;
        rot[LeftUpperArm] = rotZ(-155.f + shake);
        rot[RightUpperArm] = rotZ(155.f - shake);
        rot[LeftLowerArm] = rot[RightLowerArm] = rotX(-25.f);
        rot[Head] = rotX(12.f);
        return;
    }
}

} // namespace engine
