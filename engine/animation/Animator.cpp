/*
 * Runs a state machine over a controller's states and turns the result into bone poses.
 * lateUpdate() calls evaluate(), which first looks for a transition, then moves time on in the
 * current state and in the one being faded to, hands them with their weights to the rig, and last
 * bends limbs towards their goals if that pass is on. Parameters are stored as floats whatever
 * their type; setters write them, transitions and state speeds read them. A state in next_ means a
 * fade is running.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationRig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    values_.clear();
    // Both hold pointers to the old controller's states, so they must not outlive it.
    current_ = {};
    next_ = {};
    if (!controller_) return;
    for (const auto& p : controller_->parameters())
        values_.push_back({p.name, Value{p.type, p.defaultValue}});
    current_.state = controller_->state(controller_->defaultState());
}

Animator::Value* Animator::find(std::string_view name, bool warn) {
    for (auto& [n, v] : values_)
        if (n == name) return &v;
    // One warning per name, so a setter called each frame does not flood the log.
    if (warn && !warned_.count(name)) {
        warned_.emplace(name);
        Log::warning("Parameter '" + std::string(name) + "' does not exist.");
    }
    return nullptr;
}

const Animator::Value* Animator::find(std::string_view name) const {
    for (auto& [n, v] : values_)
        if (n == name) return &v;
    return nullptr;
}

bool Animator::hasParameter(std::string_view name) const {
    return find(name) != nullptr;
}

bool Animator::getBool(std::string_view name) const {
    const Value* v = find(name);
    return v && v->number != 0;
}

void Animator::setBool(std::string_view name, bool value) {
    if (Value* v = find(name, true)) v->number = value ? 1.f : 0.f;
}

int Animator::getInteger(std::string_view name) const {
    const Value* v = find(name);
    // Cuts towards zero, so 2.9 reads as 2, while the Equals condition rounds and takes it for 3.
    return v ? static_cast<int>(v->number) : 0;
}

void Animator::setInteger(std::string_view name, int value) {
    if (Value* v = find(name, true)) v->number = static_cast<float>(value);
}

float Animator::getFloat(std::string_view name) const {
    const Value* v = find(name);
    return v ? v->number : 0.f;
}

void Animator::setFloat(std::string_view name, float value) {
    if (Value* v = find(name, true)) v->number = value;
}

void Animator::setTrigger(std::string_view name) {
    // Stays set until a taken transition that tests it uses it up, or resetTrigger() clears it.
    setBool(name, true);
}

void Animator::resetTrigger(std::string_view name) {
    setBool(name, false);
}

const std::string& Animator::currentStateName() const {
    static const std::string none;
    return current_.state ? current_.state->name : none;
}

const std::string& Animator::nextStateName() const {
    static const std::string none;
    return next_.state ? next_.state->name : none;
}

float Animator::normalizedTime() const {
    if (!current_.state || current_.state->length <= 0) return 0;
    // Looping time is not wrapped, so 2.5 means halfway through the third cycle.
    return current_.time / current_.state->length;
}

// Cuts to the state at once and drops a running fade; an unknown name leaves playback as it was.
// In a state of 2 seconds, a normalized time of 0.5 starts at 1 second.
void Animator::play(std::string_view state, float normalizedTime) {
    const AnimatorState* s = controller_ ? controller_->state(state) : nullptr;
    if (!s) {
        Log::warning("Animator.play: state '" + std::string(state) + "' could not be found.");
        return;
    }
    current_ = {s, normalizedTime * s->length};
    next_ = {};
}

void Animator::crossFade(std::string_view state, float seconds, float normalizedTime) {
    const AnimatorState* s = controller_ ? controller_->state(state) : nullptr;
    if (!s) {
        Log::warning("Animator.crossFade: state '" + std::string(state) + "' could not be found.");
        return;
    }
    startFade(s, seconds, normalizedTime);
}

void Animator::startFade(const AnimatorState* to, float seconds, float normalizedTime) {
    if (seconds <= 0) {
        current_ = {to, normalizedTime * to->length};
        next_ = {};
        return;
    }
    if (next_.state) current_ = next_; // a fade in progress ends where it was heading
    next_ = {to, normalizedTime * to->length};
    fadeLength_ = seconds;
    fadeTime_ = 0;
}

float Animator::stateSpeed(const AnimatorState* s) const {
    float k = s->speed * speed_;
    // A speed parameter the controller lacks reads as 0 and so freezes the state.
    if (!s->speedParameter.empty()) k *= getFloat(s->speedParameter);
    return k;
}

// The conditions must hold together. An empty list holds, and a condition on an unknown parameter
// fails.
bool Animator::conditionsHold(const AnimatorTransition& t) const {
    for (const auto& c : t.conditions) {
        const Value* v = find(c.parameter);
        if (!v) return false;
        const float x = v->number;
        switch (c.mode) {
        case AnimatorConditionMode::If:
            if (x == 0) return false;
            break;
        case AnimatorConditionMode::IfNot:
            if (x != 0) return false;
            break;
        case AnimatorConditionMode::Greater:
            if (!(x > c.threshold)) return false;
            break;
        case AnimatorConditionMode::Less:
            if (!(x < c.threshold)) return false;
            break;
        case AnimatorConditionMode::Equals:
            if (std::lround(x) != std::lround(c.threshold)) return false;
            break;
        case AnimatorConditionMode::NotEqual:
            if (std::lround(x) == std::lround(c.threshold)) return false;
            break;
        }
    }
    return true;
}

void Animator::takeTransitions() {
    // no new transition interrupts a cross-fade; the next one is looked for when it ends
    if (!controller_ || !current_.state || next_.state) return;
    // List order is priority: the first transition that passes is taken, at most one per
    // evaluation.
    for (const auto& t : controller_->transitions()) {
        const bool anyState = t.from.empty();
        if (!anyState && t.from != current_.state->name) continue;
        const AnimatorState* to = controller_->state(t.to);
        if (!to) continue;
        if (anyState && to == current_.state && !t.canTransitionToSelf) continue;
        // Whole cycles count, so once a looping state has run past an exit time of 0.75 the test
        // stays passed, and a condition that turns true later acts at once. A state that does not
        // loop is held at 1 as it advances, so playing on does not reach a larger exit time.
        if (t.hasExitTime && normalizedTime() < t.exitTime) continue;
        if (!conditionsHold(t)) continue;
        // the transition is taken: the triggers it tested are used up
        for (const auto& c : t.conditions)
            if (Value* v = find(c.parameter, false); v && v->type == AnimatorParameterType::Trigger)
                v->number = 0;
        startFade(to, t.duration, 0);
        return;
    }
}

void Animator::evaluate(float dt) {
    if (!controller_ || !current_.state) return;
    // Transitions come before time moves: they judge the times left by the last evaluation, and a
    // state just entered still advances by dt in this one.
    takeTransitions();
    auto advance = [&](Playing& p) {
        p.time += dt * stateSpeed(p.state);
        if (!p.state->loop) p.time = std::clamp(p.time, 0.f, p.state->length);
    };
    advance(current_);
    float fadeWeight = 0;
    if (next_.state) {
        advance(next_);
        fadeTime_ += dt;
        // Fade time grows by plain dt, untouched by state speeds: a 0.2 second fade has weight
        // 0.25 after 0.05 seconds. At 1 the target becomes current, and the next evaluation looks
        // for transitions again.
        fadeWeight = fadeLength_ > 0 ? std::min(1.f, fadeTime_ / fadeLength_) : 1.f;
        if (fadeWeight >= 1) {
            current_ = next_;
            next_ = {};
            fadeWeight = 0;
        }
    }
    // Looked up again until found, so a rig may be added after the animator.
    if (!rig_) rig_ = gameObject()->getComponent<AnimationRig>();
    if (rig_) {
        samples_.clear();
        auto sampleOf = [](const Playing& p, float w) {
            const float len = p.state->length > 0 ? p.state->length : 1.f;
            return MotionSample{p.state->motion, p.time, p.time / len, w};
        };
        samples_.push_back(sampleOf(current_, 1.f - fadeWeight));
        if (next_.state) samples_.push_back(sampleOf(next_, fadeWeight));
        rig_->applyMotions(samples_, dt);
    }
    // Has to follow applyMotions(), which rewrites the bones' local pose and would undo the bends.
    if (ikPass_) runIK();
}

void Animator::lateUpdate() {
    evaluate(Time::deltaTime());
}

// ---------------------------------------------------------------- inverse kinematics

void Animator::setIKChain(AvatarIKGoal goal, Transform* root, Transform* middle, Transform* end) {
    Goal& g = ik_[int(goal)];
    g.root = root;
    g.middle = middle;
    g.end = end;
}

void Animator::setIKPosition(AvatarIKGoal goal, const glm::vec3& position) {
    ik_[int(goal)].position = position;
}

void Animator::setIKPositionWeight(AvatarIKGoal goal, float weight) {
    ik_[int(goal)].positionWeight = std::clamp(weight, 0.f, 1.f);
}

void Animator::setIKRotation(AvatarIKGoal goal, const glm::quat& rotation) {
    ik_[int(goal)].rotation = rotation;
}

void Animator::setIKRotationWeight(AvatarIKGoal goal, float weight) {
    ik_[int(goal)].rotationWeight = std::clamp(weight, 0.f, 1.f);
}

void Animator::runIK() {
    // the object's components place the goals, then the limbs are bent towards them
    std::vector<Ref<Component>> listeners;
    // Collected before the calls, since a handler may add or destroy components; the null test
    // below skips one that is gone by its turn.
    for (auto& c : gameObject()->components())
        if (!c->isDestroyed() && c->isEnabledFlag()) listeners.emplace_back(c.get());
    for (auto& c : listeners)
        if (c) (c.get()->*(&Animator::onAnimatorIK))(0);
    for (Goal& g : ik_)
        solveLimb(g);
}

namespace {
// Rotation turning direction `from` onto direction `to` (both non-zero).
glm::quat turnBetween(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 a = glm::normalize(from), b = glm::normalize(to);
    const float d = glm::dot(a, b);
    // Nearly parallel directions have a cross product close to zero, which cannot be normalized,
    // so both extremes are handled apart. Opposite directions make a half turn about a
    // perpendicular axis, built from y when the direction lies along x itself.
    if (d > 0.99999f) return glm::quat(1, 0, 0, 0);
    if (d < -0.99999f) {
        glm::vec3 axis = glm::cross(a, glm::vec3(1, 0, 0));
        if (glm::length(axis) < 1e-4f) axis = glm::cross(a, glm::vec3(0, 1, 0));
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    return glm::angleAxis(std::acos(d), glm::normalize(glm::cross(a, b)));
}
} // namespace

void Animator::solveLimb(Goal& g) {
    if (!g.root || !g.middle || !g.end) return;
    Transform* root = g.root.get();
    Transform* mid = g.middle.get();
    Transform* end = g.end.get();
    if (g.positionWeight > 0) {
        const glm::vec3 a = root->position(), b = mid->position(), c = end->position();
        // The weight moves the target, not the joint angles: at 0.5 the limb aims halfway between
        // the animated end and the goal.
        const glm::vec3 target = glm::mix(c, g.position, g.positionWeight);
        const float lab = glm::length(b - a), lbc = glm::length(c - b);
        if (lab > 1e-5f && lbc > 1e-5f) {
            // A target beyond the limb's length leaves it almost straight, pointing there but
            // falling short.
            const float reach = std::clamp(glm::length(target - a), 1e-4f, (lab + lbc) * 0.9999f);
            // bend the middle joint so the limb spans the reach (law of cosines), in the limb's own plane
            glm::vec3 axis = glm::cross(a - b, c - b);
            // A straight limb has no plane of its own, so the root's forward, then its right,
            // supplies the bend axis.
            if (glm::length(axis) < 1e-6f) axis = glm::cross(a - b, root->forward());
            if (glm::length(axis) < 1e-6f) axis = glm::cross(a - b, root->right());
            axis = glm::normalize(axis);
            const float bendNow =
                std::acos(std::clamp(glm::dot(glm::normalize(a - b), glm::normalize(c - b)), -1.f, 1.f));
            // Two bones of length 1 and a reach of 1 give a cosine of 0.5, an inner angle of 60
            // degrees; a straight limb has 180. The clamp covers a reach shorter than the
            // difference of the bone lengths, where the limb folds shut.
            const float bendWanted =
                std::acos(std::clamp((lab * lab + lbc * lbc - reach * reach) / (2 * lab * lbc), -1.f, 1.f));
            mid->setRotation(glm::angleAxis(bendWanted - bendNow, axis) * mid->rotation());
            // then swing the whole limb so its end points at the target
            const glm::vec3 c2 = end->position();
            // Uses c2, where the middle joint's turn has left the end; the earlier c would give
            // the wrong swing.
            root->setRotation(turnBetween(c2 - a, target - a) * root->rotation());
        }
    }
    // Comes last, because turning the joints above turns the end with them.
    if (g.rotationWeight > 0) end->setRotation(glm::slerp(end->rotation(), g.rotation, g.rotationWeight));
}

} // namespace engine
