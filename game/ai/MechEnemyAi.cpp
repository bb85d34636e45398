/*
 * Drives three families of heavy opponent from one update, which refreshes the target and then
 * branches on the model type. Firing is a timed cycle: PlayerShoot raises isShooting and starts
 * MuzzleFlash, which waits, lowers the flag and, for a mech, launches the volley. ApplyDamage
 * leads to OnDead when health runs out, and OnDead clears the state that update depends on. Mechs
 * are gated by isAlive, which is not set to true here, and the other families by their remaining
 * health.
 */
#include "game/ai/MechEnemyAi.h"

#include <glm/glm.hpp>

#include "engine/core/World.h"
#include "engine/particles/ParticlePresets.h"
#include "game/ai/SimpleWayPointMovement.h"
#include "kits/weapons/Projectile.h"

namespace game {

void MechEnemyAi::awake() {
    answerInt("TakeDamage", [this](int v) { TakeDamage(v); });
    answerInt("ApplyDamage", [this](int v) { ApplyDamage(v); });
    answer("OnDead", [this] { OnDead(); });
}

void MechEnemyAi::start() {
    agent = getComponent<engine::NavMeshAgent>();
    rb = getComponent<engine::Rigidbody>();
    if (!anim) anim = getComponent<engine::LegacyAnimation>();
    health.currentHealth = health.totalHealth;
}

void MechEnemyAi::playClip(const std::string& name) {
    // Callers ask for the same clip frame after frame; without the isPlaying test it would restart
    // each time.
    if (anim && !anim->isPlaying(name)) anim->play(name);
}

void MechEnemyAi::Target(engine::Transform* targ) {
    target = targ;
}

void MechEnemyAi::update() {
    const bool living = modelType == ModelType::mech ? isAlive : health.currentHealth > 0;
    // A dead gun has no check of its own below: it falls silent because OnDead clears the target
    // and this line no longer refills it.
    if (findTarget && living) target = findTarget();
    switch (modelType) {
    case ModelType::mech: {
        if (!isAlive) return;
        if (!target) {
            PlayerStopMove();
            if (aiType != AiType::Stationary) LookAtTarget();
            return;
        }
        const float d = glm::distance(transform()->position(), target->position());
        switch (aiType) {
        case AiType::FollowPlayer:
            if (player == CurrentPlayer::robot) {
                // With an attack distance of 20 and a detection distance of 50, a target at 30 is
                // chased, one at 15 is fired at, and one at 60 causes neither.
                if (d < detectDiastance && d > attackDistance) PlayerMove();
                if (d < attackDistance) PlayerShoot();
            } else {
                if (d < attackDistance) PlayerShoot();
                LookAtTarget();
            }
            break;
        case AiType::Stationary:
            if (d < attackDistance) PlayerShoot();
            break;
        case AiType::WayPoint:
            break;
        }
        return;
    }
    case ModelType::antiAircraft:
        if (target &&
            glm::distance(transform()->position(), target->position()) <= mechTypeProp.distanceToDetect) {
            LookAtTarget();
            PlayerShoot();
        }
        return;
    case ModelType::battleship:
        return;
    }
}

void MechEnemyAi::PlayerMove() {
    if (!target) return;
    if (agent) {
        agent->setIsStopped(false);
        agent->setDestination(target->position());
    }
    playClip(animClipClass.walk);
}

void MechEnemyAi::PlayerStopMove() {
    if (agent) agent->setIsStopped(true);
    playClip(animClipClass.idle);
}

void MechEnemyAi::LookAtTarget() {
    if (!target) return;
    const glm::vec3 at = target->position();
    const glm::vec3 own = transform()->position();
    if (modelType == ModelType::mech) {
        // Taking the target's point at the mech's own height keeps the mech upright. A target
        // straight above then gives no direction, hence the distance test.
        const glm::vec3 flat(at.x, own.y, at.z);
        if (glm::distance(flat, own) > 1e-4f) transform()->lookAt(flat);
    } else if (glm::distance(at, own) > 1e-4f) {
        transform()->lookAt(at);
    }
}

void MechEnemyAi::PlayerShoot() {
    if (modelType == ModelType::battleship) return;
    if (modelType == ModelType::mech) {
        if (agent) agent->setIsStopped(true);
        playClip(shootType == ShootType::canon ? animClipClass.shootCanon : animClipClass.shootRocket);
    }
    // PlayerShoot may be called every frame, but this flag lets one cycle run at a time. The count
    // rises as the cycle starts, whereas a mech's volley leaves at its end, 2 seconds later.
    if (!isShooting) {
        isShooting = true;
        ++firingCycles_;
        startRoutine(MuzzleFlash());
    }
}

engine::Routine MechEnemyAi::MuzzleFlash() {
    if (modelType == ModelType::mech) {
        if (muzzleFlash) muzzleFlash->setActive(true);
        co_await engine::waitSeconds(kFiringCycle);
        if (muzzleFlash) muzzleFlash->setActive(false);
        isShooting = false;
        BulletSpawn();
    } else {
        co_await engine::waitSeconds(kFiringCycle);
        isShooting = false;
    }
}

void MechEnemyAi::BulletSpawn() {
    if (!bullet.valid()) return;
    for (const auto& point : spawnPoints) {
        if (!point) continue;
        engine::GameObject* shell = engine::instantiate(bullet, point->position(), point->rotation());
        auto* projectile = shell ? shell->getComponent<kits::weapons::Projectile>() : nullptr;
        if (!projectile) continue;
        // The aim is taken when the volley leaves, one metre above the target's position,
        // separately for each spawn point. From (0, 1, 0) to a target at (0, 0, 10) the direction
        // is (0, 0, 10), giving a velocity of (0, 0, 45) at the default speed.
        const glm::vec3 towards =
            target ? target->position() + glm::vec3(0, 1, 0) - point->position() : point->forward();
        projectile->velocity = glm::length(towards) > 1e-4f ? glm::normalize(towards) * shellSpeed
                                                            : point->forward() * shellSpeed;
        projectile->owner = transform();
    }
}

void MechEnemyAi::TakeDamage(int damage) {
    health.currentHealth -= damage;
}

void MechEnemyAi::ApplyDamage(int damage) {
    if (health.currentHealth <= 0) return;
    health.currentHealth -= damage;
    if (health.currentHealth <= 0) OnDead();
}

void MechEnemyAi::OnDead() {
    // OnDead can also arrive as a message, so it is ignored while health remains.
    if (health.currentHealth > 0) return;
    if (modelType == ModelType::mech) playClip(animClipClass.death);
    // a heavy opponent goes up in flames where it stands, once
    const bool first = !exploded_;
    if (first) engine::ParticlePresets::spawn("explosion", transform()->position());
    exploded_ = true;
    isAlive = false;
    target = nullptr;
    if (agent) agent->setIsStopped(true);
    // The patrol component moves the transform by itself, so stopping the agent would not halt it.
    if (auto* patrol = getComponent<SimpleWayPointMovement>()) patrol->setEnabled(false);
    // Runs last, so the callback finds the opponent already marked dead and without a target.
    if (first && onDeath) onDeath();
}

} // namespace game
