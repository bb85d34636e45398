/*
 * Drives a character on a physics body from one set of controls read by two loops. The fixed step
 * handles ground contact, stamina, velocity and facing; the frame update handles melee timing,
 * firing, the model's tumble and the animator flags. Jump and roll requests are queued by
 * whichever loop sees them first and used up in the fixed step. A melee swing starts at once but
 * lands after a countdown, which a roll cancels.
 */
#include "kits/shooter/ThirdPersonController.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/animation/Animator.h"
#include "engine/animation/HumanoidRig.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "kits/shooter/ShooterManager.h"

namespace kits::shooter {

using engine::Physics;

namespace {

// Heading 0 is +Z and grows towards +X, so (1, 0, 0) gives 90; this matches `yawRotation` and
// `viewYaw`.
float yawOf(const glm::vec3& dir) {
    return glm::degrees(std::atan2(dir.x, dir.z));
}

glm::quat yawRotation(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}

// Shortest signed angle from a to b in degrees.
float deltaAngle(float a, float b) {
    // From 350 to 10: -340 + 540 = 200, minus 180 gives 20, the short way round. `b - a` must not
    // be below -540, because fmod keeps a negative sign.
    float d = std::fmod(b - a + 540.f, 360.f) - 180.f;
    return d;
}

bool belongsTo(const engine::Collider* c, const engine::Transform* root) {
    return c && c->transform()->isChildOf(root);
}

} // namespace

float ThirdPersonController::speed() const {
    if (!body_) return 0.f;
    glm::vec3 v = body_->velocity();
    // Vertical speed is left out, so falling straight down does not count as walking.
    return glm::length(glm::vec2(v.x, v.z));
}

ShooterManager* ThirdPersonController::shooter() const {
    return getComponent<ShooterManager>();
}

void ThirdPersonController::awake() {
    auto* rb = getComponent<engine::Rigidbody>();
    // An object that brings its own body keeps its colliders and mass; only a missing body brings
    // the capsule with it.
    if (!rb) {
        auto* capsule = gameObject()->addComponent<engine::CapsuleCollider>();
        capsule->setRadius(capsuleRadius);
        capsule->setHeight(capsuleHeight);
        // Raised by half its height, the capsule stands on the object's origin, which the ground
        // check takes as the feet.
        capsule->setCenter({0, capsuleHeight * 0.5f, 0});
        rb = gameObject()->addComponent<engine::Rigidbody>();
        rb->setMass(90.f);
    }
    // Collisions must not tip the character over; its heading is set by `fixedUpdate`.
    rb->setFreezeRotation(true);
    rb->setAngularDrag(0.f);
    body_ = rb;
    animator_ = gameObject()->getComponentInChildren<engine::Animator>(true);
    if (auto* m = transform()->find("model")) model_ = m;
    // Message damage has no sender and does not ignore defence, so a roll dodges it. Both names
    // share this handler, so sending both hurts twice.
    auto hit = [this](int amount) { takeDamage({{}, static_cast<float>(amount), false}); };
    answerInt("TakeDamage", hit);
    answerInt("ApplyDamage", hit);
}

void ThirdPersonController::onEnable() {
    // shown again after another form: no leftover motion or actions
    rollTime_ = 0;
    isRolling = false;
    jumpQueued_ = rollQueued_ = false;
    strikeIn_ = -1;
    endAttack();
    if (model_) model_->setLocalRotation(glm::quat(1, 0, 0, 0));
}

void ThirdPersonController::teleport(const glm::vec3& position, float yawDegrees) {
    transform()->setPositionAndRotation(position, yawRotation(yawDegrees));
    if (body_) body_->setVelocity(glm::vec3(0.f));
}

bool ThirdPersonController::canStartAction() const {
    // The comparison is strict: at a cost of 25, exactly 25 stamina is not enough.
    return currentStamina > rollStaminaCost && isGrounded && !isJumping && !isRolling && !isDead;
}

void ThirdPersonController::endAttack() {
    attackTime_ = 0;
    isAttacking = false;
    if (animator_) animator_->setBool("attack", false);
}

void ThirdPersonController::playAttack(std::string_view state, float seconds) {
    // A new attack can lengthen the current hold but not cut it: 0.6 s left and a new 0.3 s stay
    // 0.6 s.
    attackTime_ = std::max(attackTime_, seconds);
    isAttacking = attackTime_ > 0;
    if (!animator_) return;
    animator_->setBool("attack", isAttacking);
    // Triggers still pending could pull the animator away from the state chosen below, so they are
    // cleared first.
    if (animator_->hasParameter("punch")) animator_->resetTrigger("punch");
    if (animator_->hasParameter("heavy")) animator_->resetTrigger("heavy");
    if (!state.empty() && animator_->controller() && animator_->controller()->state(state))
        animator_->crossFade(state, 0.06f);
}

void ThirdPersonController::spendStamina(float amount, float recoveryDelay) {
    currentStamina = std::max(0.f, currentStamina - amount);
    // Keeps the longer wait, so a small expense cannot shorten a delay already running.
    staminaRecoveryWait = std::max(staminaRecoveryWait, recoveryDelay);
}

void ThirdPersonController::takeDamage(const DamageRecord& damage) {
    if (isRolling && !damage.ignoreDefence) return;
    // Also keeps `onKilled` from running again for hits that arrive after death.
    if (currentHealth <= 0) return;
    onDamageTaken(damage);
    currentHealth -= damage.value;
    if (currentHealth <= 0) {
        currentHealth = 0;
        isDead = true;
        if (animator_) animator_->setTrigger("isDead");
        onKilled();
    }
}

void ThirdPersonController::checkGround() {
    // a short ray down from just above the feet, ignoring the character's own colliders
    const glm::vec3 from = transform()->position() + glm::vec3(0, 0.35f, 0);
    bool grounded = false;
    // Starting 0.35 above the origin, the 0.5 ray ends 0.15 below the feet, so small gaps still
    // count as ground.
    for (const auto& hit : Physics::rayCastAll(from, glm::vec3(0, -1, 0), 0.5f)) {
        if (!hit.collider || belongsTo(hit.collider.get(), transform())) continue;
        grounded = true;
        break;
    }
    isGrounded = grounded;
}

void ThirdPersonController::handleSprint(float dt) {
    const bool moving = glm::length(controls.move) > 0.1f;
    const bool want = controls.sprint && moving && !isAiming && currentStamina > 0.f && isGrounded;
    isSprinting = want;
    // Each sprinting step renews the delay, so nothing recovers meanwhile. At 18 per second, full
    // stamina of 100 lasts about 5.6 s.
    if (isSprinting) spendStamina(sprintStaminaPerSecond * dt, staminaRecoveryDelay);
    onSprintHandled(isSprinting);
}

void ThirdPersonController::fixedUpdate() {
    if (!body_) return;
    const float dt = engine::Time::fixedDeltaTime();
    // Frames and fixed steps do not pair up one to one, so both loops queue the request, then
    // clear it so it is not taken twice.
    if (controls.jump) jumpQueued_ = true;
    if (controls.roll) rollQueued_ = true;
    controls.jump = controls.roll = false;

    // Must be read before `checkGround` overwrites it, or the landing edge below is lost.
    const bool wasGrounded = isGrounded;
    checkGround();
    if (jumpGrace_ > 0) jumpGrace_ -= dt;
    // Just after take-off the ray still reaches the floor; the grace time keeps that from counting
    // as a landing.
    if (isJumping && isGrounded && !wasGrounded && jumpGrace_ <= 0) {
        isJumping = false;
        onLanded();
    } else if (isJumping && isGrounded && jumpGrace_ <= 0 && body_->velocity().y <= 0.1f) {
        // Contact regained during the grace time uses up the edge tested above, so a jump that
        // never left the ray's reach ends here once it stops rising.
        isJumping = false;
        onLanded();
    }

    // stamina comes back after a pause in spending
    if (staminaRecoveryWait > 0)
        staminaRecoveryWait = std::max(0.f, staminaRecoveryWait - dt);
    else
        currentStamina = std::min(maxStamina, currentStamina + staminaRecoveryPerSecond * dt);

    glm::vec3 v = body_->velocity();
    if (isDead) {
        // A dead body loses a fifth of its horizontal speed per step but keeps its vertical speed,
        // so it still falls.
        body_->setVelocity(glm::vec3(v.x * 0.8f, v.y, v.z * 0.8f));
        return;
    }

    // the stick in the view's frame, then in the world
    glm::vec2 stick = controls.move;
    // Only pushes that are too long are cut: (1, 1) shrinks to length 1, while a half push stays
    // half.
    if (glm::length(stick) > 1.f) stick = glm::normalize(stick);
    const glm::quat view = yawRotation(controls.viewYaw);
    const glm::vec3 wish = view * glm::vec3(stick.x, 0, stick.y);
    // Firing counts as aiming, and this must be set before `handleSprint`, which refuses to sprint
    // while aiming.
    isAiming = controls.aim || controls.fire;
    handleSprint(dt);

    if (rollQueued_) {
        // The request is dropped even when the roll is refused; it does not wait for a better
        // moment.
        rollQueued_ = false;
        if (canStartAction()) {
            isRolling = true;
            rollTime_ = 0;
            rollDirection_ = glm::length(wish) > 0.1f ? glm::normalize(wish) : transform()->forward();
            // Flattened and normalised again so that a tilted forward axis neither lifts nor slows
            // the roll.
            rollDirection_.y = 0;
            rollDirection_ = glm::normalize(rollDirection_);
            spendStamina(rollStaminaCost, staminaRecoveryDelay);
            // a roll breaks off an attack before it lands
            strikeIn_ = -1;
            endAttack();
        }
    }
    if (jumpQueued_) {
        jumpQueued_ = false;
        // Tested after the roll, so when both are asked for in one step and the roll starts, the
        // jump is dropped.
        if (isGrounded && !isJumping && !isRolling) {
            // Take-off speed from v² = 2gh: a height of 1.4 needs about 5.24 m/s. The height holds
            // only under a gravity of 9.81.
            v.y = std::sqrt(2.f * 9.81f * jumpHeight);
            isJumping = true;
            jumpGrace_ = 0.15f;
            // Cleared at once so that this step already uses air steering and skips the slope
            // hold.
            isGrounded = false;
            onJumpStarted();
        }
    }

    glm::vec3 target(0.f);
    if (isRolling) {
        rollTime_ += dt;
        target = rollDirection_ * rollSpeed;
        if (rollTime_ >= rollDuration) isRolling = false;
    } else {
        const float mag = glm::length(stick);
        const float top = isSprinting ? sprintSpeed : (mag < 0.5f ? walkSpeed : runSpeed);
        // Full speed is reached at a push of 0.625. At 0.5 the run gives 5.8 * 0.8 = 4.64; at 0.4
        // the walk gives 2.6 * 0.64 = 1.66.
        target = glm::length(wish) > 0.001f ? glm::normalize(wish) * top * std::min(1.f, mag * 1.6f)
                                            : glm::vec3(0);
        if (isAttacking && isGrounded) target *= attackMoveFactor; // planted for the swing
    }
    const float accel = (isGrounded || isRolling) ? groundAcceleration : airAcceleration;
    glm::vec2 cur(v.x, v.z), want(target.x, target.z);
    glm::vec2 diff = want - cur;
    const float step = accel * dt;
    // The change is limited as a whole vector, so it heads straight for the wanted velocity and
    // does not overshoot. With a 0.02 s step that is 0.9 m/s on the ground and 0.16 in the air.
    if (glm::length(diff) > step) diff = glm::normalize(diff) * step;
    cur += diff;
    // hold still on slopes when there is no input
    if (isGrounded && !isJumping && glm::length(want) < 0.01f && v.y < 0.5f && v.y > -3.f)
        v.y = std::min(v.y, 0.f);
    body_->setVelocity(glm::vec3(cur.x, v.y, cur.y));

    // face the heading: the view while aiming, else the way the character moves
    float heading = yawOf(transform()->forward());
    // Stays the goal when no case below applies, so a nearly still character keeps its facing.
    float goal = heading;
    if (isAiming)
        goal = controls.viewYaw;
    else if (isRolling)
        goal = yawOf(rollDirection_);
    else if (glm::length(want) > 0.3f)
        goal = yawOf(glm::vec3(want.x, 0, want.y));
    const float d = deltaAngle(heading, goal);
    // At 720 degrees per second and a 0.02 s step, the body turns at most 14.4 degrees per step.
    const float turn = std::clamp(d, -turnSpeed * dt, turnSpeed * dt);
    if (std::abs(turn) > 0.001f) transform()->setRotation(yawRotation(heading + turn));
}

void ThirdPersonController::update() {
    const float dt = engine::Time::deltaTime();
    if (controls.jump) jumpQueued_ = true;
    if (controls.roll) rollQueued_ = true;
    controls.jump = controls.roll = false;
    if (meleeWait_ > 0) meleeWait_ -= dt;
    if (!isDead && (controls.meleeWeak || controls.meleeStrong) && meleeWait_ <= 0 && !isRolling) {
        // the swing starts now; the hit lands when the fist (or foot) gets there
        const bool strong = controls.meleeStrong;
        onMeleeAttack(strong);
        // The heavy hit is not refused for lack of stamina; spending just stops at 0.
        if (strong) spendStamina(10.f, staminaRecoveryDelay);
        playAttack(strong ? "heavy" : "punch",
                   strong ? engine::HumanoidRig::kHeavyLength : engine::HumanoidRig::kPunchLength);
        strikeIn_ = strong ? strongMeleeStrikeDelay : meleeStrikeDelay;
        strikeStrong_ = strong;
        meleeWait_ = strong ? strongMeleeCooldown : meleeCooldown;
    }
    // Cleared even when refused, so melee input during a cooldown or a roll is not remembered.
    controls.meleeWeak = controls.meleeStrong = false;
    if (strikeIn_ >= 0) {
        strikeIn_ -= dt;
        // Crossing below 0 happens once per swing, so the hit lands once; if the character has
        // died meanwhile, the swing ends without one.
        if (strikeIn_ < 0 && !isDead && !isRolling) meleeHit(strikeStrong_);
    }
    if (attackTime_ > 0) {
        attackTime_ = std::max(0.f, attackTime_ - dt);
        if (attackTime_ <= 0 || isDead || isRolling) endAttack();
    }

    if (!isDead && controls.fire && !isRolling) {
        // Asked every frame while held; the shooter manager's wait decides which calls become
        // shots.
        if (auto* s = shooter()) s->fire(controls.aimDirection);
    }

    // the model rolls over once during a roll
    if (model_) {
        if (isRolling) {
            const float t = std::clamp(rollTime_ / rollDuration, 0.f, 1.f);
            // tumble about the hips so the body stays inside its capsule
            const glm::vec3 hips(0, 0.9f, 0);
            const glm::quat q = glm::angleAxis(t * 6.2831853f, glm::vec3(1, 0, 0));
            model_->setLocalRotation(q);
            // Shifts the model so the hip point stays put: at half a turn the rotated hips are at
            // -0.9, so the offset is 0.9 + 0.9 = 1.8 up.
            model_->setLocalPosition(hips - q * hips);
        } else {
            // Written every frame, so any other local pose given to the model is overwritten.
            model_->setLocalRotation(glm::quat(1, 0, 0, 0));
            model_->setLocalPosition(glm::vec3(0.f));
        }
    }
    if (animator_) {
        animator_->setBool("walk", speed() > 0.4f && !isRolling);
        // During a fast roll both this and "walk" are false.
        animator_->setBool("idle", speed() <= 0.4f);
        animator_->setBool("shoot", isAiming && !isRolling && !isDead);
    }
}

void ThirdPersonController::meleeHit(bool strong) {
    // With a reach of 1.6 the centre lies 1.12 ahead and the radius is 0.96, so the sphere spans
    // about 0.16 to 2.08 in front.
    const glm::vec3 centre =
        transform()->position() + glm::vec3(0, 1.f, 0) + transform()->forward() * meleeReach * 0.7f;
    std::set<engine::GameObject*> struck;
    for (engine::Collider* c : Physics::overlapSphere(centre, meleeReach * 0.6f)) {
        if (belongsTo(c, transform())) continue;
        engine::Transform* t = c->attachedRigidbody() ? c->attachedRigidbody()->transform() : c->transform();
        // Colliders of one body share its object, so a target with several is struck once.
        if (!struck.insert(t->gameObject()).second) continue;
        // A velocity change ignores mass, so light and heavy bodies are thrown equally. It comes
        // before the filter, so spared objects move too.
        if (auto* rb = c->attachedRigidbody(); rb && !rb->isKinematic())
            rb->addForce(transform()->forward() * (strong ? 9.f : 4.f) + glm::vec3(0, 2.f, 0),
                         engine::ForceMode::VelocityChange);
        if (meleeDamages && !meleeDamages(*t->gameObject())) continue;
        // The cast drops fractions, so 15.5 deals 15. This controller answers the same message, so
        // characters can hit each other.
        t->gameObject()->sendMessage("TakeDamage",
                                     static_cast<int>(strong ? strongMeleeDamage : weakMeleeDamage),
                                     engine::SendMessageOptions::DontRequireReceiver);
    }
}

} // namespace kits::shooter
