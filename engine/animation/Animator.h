#pragma once
#include <array>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationRig.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"

namespace engine {

class AnimationRig;
class Transform;

/// Ends of limbs that inverse kinematics can place.
enum class AvatarIKGoal { LeftHand = 0, RightHand = 1, LeftFoot = 2, RightFoot = 3 };

/// Runs an `AnimatorController` on its object: parameters, the current state, cross-fades between
/// states and an inverse-kinematics pass. After the frame's updates it advances the machine, hands the
/// weighted states to the object's `AnimationRig` (if any), then calls `onAnimatorIK(0)` on the object's
/// components and moves the limbs towards the goals they set.
class Animator : public Behaviour {
public:
    /// The controller run (none: the animator does nothing).
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
    /// Sets the controller; parameters take their defaults and the default state starts.
    void setController(std::shared_ptr<const AnimatorController> controller);

    /// Whether a parameter of that name exists.
    bool hasParameter(std::string_view name) const;
    /// A boolean (or trigger) parameter; false if unknown.
    bool getBool(std::string_view name) const;
    /// Sets a boolean (or trigger) parameter.
    void setBool(std::string_view name, bool value);
    /// An integer parameter; 0 if unknown.
    int getInteger(std::string_view name) const;
    /// Sets an integer parameter.
    void setInteger(std::string_view name, int value);
    /// A float parameter; 0 if unknown.
    float getFloat(std::string_view name) const;
    /// Sets a float parameter.
    void setFloat(std::string_view name, float value);
    /// Sets a trigger: it stays set until a transition that tests it is taken, which clears it.
    void setTrigger(std::string_view name);
    /// Clears a trigger.
    void resetTrigger(std::string_view name);

    /// Jumps to a state at once.
    void play(std::string_view state, float normalizedTime = 0);
    /// Blends from the current pose to a state over `seconds`.
    void crossFade(std::string_view state, float seconds, float normalizedTime = 0);
    /// The current state's name ("" without a controller).
    const std::string& currentStateName() const;
    /// Whether the current state has that name.
    bool isInState(std::string_view name) const { return currentStateName() == name; }
    /// Cycles played of the current state.
    float normalizedTime() const;
    /// Whether a cross-fade is under way.
    bool isInTransition() const { return next_.state != nullptr; }
    /// The state being faded to ("" when none).
    const std::string& nextStateName() const;
    /// Playback speed of the whole animator.
    float speed() const { return speed_; }
    /// Sets the playback speed.
    void setSpeed(float s) { speed_ = s; }

    /// Whether the inverse-kinematics pass runs.
    bool ikPass() const { return ikPass_; }
    /// Turns the inverse-kinematics pass on or off.
    void setIKPass(bool on) { ikPass_ = on; }
    /// Names the bones of a limb: the joint at its root, the middle joint and its end.
    void setIKChain(AvatarIKGoal goal, Transform* root, Transform* middle, Transform* end);
    /// Sets where a limb's end should be, in world space.
    void setIKPosition(AvatarIKGoal goal, const glm::vec3& position);
    /// How much the position goal counts, 0..1.
    void setIKPositionWeight(AvatarIKGoal goal, float weight);
    /// Sets how a limb's end should be turned, in world space.
    void setIKRotation(AvatarIKGoal goal, const glm::quat& rotation);
    /// How much the rotation goal counts, 0..1.
    void setIKRotationWeight(AvatarIKGoal goal, float weight);
    /// The position goal.
    glm::vec3 getIKPosition(AvatarIKGoal goal) const { return ik_[int(goal)].position; }
    /// The rotation goal.
    glm::quat getIKRotation(AvatarIKGoal goal) const { return ik_[int(goal)].rotation; }
    /// The position goal's weight.
    float getIKPositionWeight(AvatarIKGoal goal) const { return ik_[int(goal)].positionWeight; }
    /// The rotation goal's weight.
    float getIKRotationWeight(AvatarIKGoal goal) const { return ik_[int(goal)].rotationWeight; }

    /// Advances the animator by `dt` seconds now (the frame does this after the late updates).
    void evaluate(float dt);

protected:
    void lateUpdate() override;

private:
    struct Playing {
        const AnimatorState* state = nullptr;
        float time = 0; // seconds into the state, before wrapping
    };
    struct Goal {
        Ref<Transform> root, middle, end;
        glm::vec3 position{0.f};
        glm::quat rotation{1, 0, 0, 0};
        float positionWeight = 0;
        float rotationWeight = 0;
    };
    struct Value {
        AnimatorParameterType type;
        float number;
    };
    Value* find(std::string_view name, bool warn);
    const Value* find(std::string_view name) const;
    bool conditionsHold(const AnimatorTransition& t) const;
    void takeTransitions();
    void startFade(const AnimatorState* to, float seconds, float normalizedTime);
    float stateSpeed(const AnimatorState* s) const;
    void runIK();
    static void solveLimb(Goal& g);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<std::pair<std::string, Value>> values_;
    mutable std::set<std::string, std::less<>> warned_;
    Playing current_, next_;
    float fadeLength_ = 0, fadeTime_ = 0;
    float speed_ = 1;
    bool ikPass_ = true;
    std::array<Goal, 4> ik_;
    Ref<AnimationRig> rig_;
    std::vector<MotionSample> samples_;
};

} // namespace engine
