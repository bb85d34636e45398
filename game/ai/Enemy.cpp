/*
 * Gives a foot soldier its fighting behaviour. `decide` compares the distance to the target with
 * the soldier's ranges and then chases, starts a firing cycle or halts. A firing cycle is a
 * routine guarded by `shot`; its lines run from the muzzles and deal their damage at once, before
 * tracers are spawned. `start` only logs, so health, components and the damage record are not
 * filled in until `Init` and `SetUpAi` are called.
 */
#include "game/ai/Enemy.h"

#include <glm/glm.hpp>

#include "engine/animation/Animator.h"
#include "engine/animation/LegacyAnimation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/CustomBulletScript.h"
#include "game/gameplay/GamePlayHandler.h"
#include "game/gameplay/PlayerHealthBike.h"
#include "game/ui_framework/ZunMessagingSystem.h"
#include "kits/shooter/ThirdPersonController.h"

namespace game {

// The collider's own tag is tried first, then that of its body, so an untagged part of a tagged
// body still counts.
bool hitCarriesTag(const engine::RaycastHit& hit, std::string_view tag) {
    engine::Collider* c = hit.collider.get();
    if (!c) return false;
    if (c->gameObject()->compareTag(tag)) return true;
    engine::Rigidbody* rb = c->attachedRigidbody();
    return rb && rb->gameObject()->compareTag(tag);
}

glm::vec3 aimPoint(const engine::Transform& target) {
    if (auto* body = target.gameObject()->getComponent<engine::Collider>()) return body->bounds().center;
    return target.position();
}

namespace {
// Whether `o` is `self` or below it.
bool partOf(const engine::GameObject* o, const engine::GameObject* self) {
    for (; o; o = o->parentObject())
        if (o == self) return true;
    return false;
}
} // namespace

// Depends on `rayCastAll` giving the nearest hits first: nothing is sorted here, and the first hit
// that is not skipped is returned.
std::optional<engine::RaycastHit> Enemy::lineFromTo(const glm::vec3& from, const glm::vec3& to) const {
    const glm::vec3 d = to - from;
    const float length = glm::length(d);
    // Points less than 0.1 mm apart give no direction, and dividing by that length would break the
    // ray.
    if (length < 1e-4f) return std::nullopt;
    // the soldier's own body never stands in its line of fire or sight, whichever way it faces
    for (auto& h : engine::Physics::rayCastAll(from, d / length, length)) {
        engine::Collider* c = h.collider.get();
        if (!c || partOf(c->gameObject(), gameObject())) continue;
        // A collider may sit outside the soldier's hierarchy and still be attached to a body
        // inside it, so the body is tested too.
        if (engine::Rigidbody* rb = c->attachedRigidbody(); rb && partOf(rb->gameObject(), gameObject()))
            continue;
        return h;
    }
    return std::nullopt;
}

namespace {
// The object a query hit belongs to: the body's object when the collider is part of a body.
engine::GameObject* objectHit(const engine::RaycastHit& hit) {
    engine::Transform* t = hit.transform();
    return t ? t->gameObject() : nullptr;
}
} // namespace

void Enemy::start() {
    // a bare soldier body without a concrete soldier does nothing by itself
    engine::Log::info("Here");
}

void Enemy::onEnable() {
    // a cycle cut short by deactivation would otherwise leave the soldier unable to fire again
    shot = false;
}

// `damage` is copied into the record here. A later change to it reaches vehicles and message
// receivers, which are given the field itself, but not the walking character until this runs
// again.
void Enemy::Init() {
    switch (animType) {
    case AnimationType::Legacy:
        animLegacy = getComponent<engine::LegacyAnimation>();
        if (!animLegacy) engine::Log::error("Animation Component not found");
        break;
    case AnimationType::Humanoid:
        animMechanim = getComponent<engine::Animator>();
        if (!animMechanim) engine::Log::error("Animator component not found on the gameobject");
        break;
    case AnimationType::Generic:
        engine::Log::warning("Please Define Animation Type");
        break;
    }
    audS = getComponent<engine::AudioSource>();
    currentHealth = totalHealth;
    damageReciever.sender = transform();
    damageReciever.value = static_cast<float>(damage);
}

// Without an agent the soldier can still shoot: `Move` and `Stop` ignore null, and `decide` takes
// the stopping distance as 0.
void Enemy::SetUpAi() {
    auto* a = getComponent<engine::NavMeshAgent>();
    if (!a) {
        engine::Log::error("NavMeshAgentComponentNotFound");
        return;
    }
    agent = a;
}

// Clearing the stopped flag undoes an earlier `Stop`. Off the mesh no destination is set, so the
// agent keeps the one it had.
void Enemy::Move(engine::NavMeshAgent* a, engine::Transform* t) {
    if (!a || !t) return;
    a->setIsStopped(false);
    if (a->isOnNavMesh()) a->setDestination(t->position());
}

void Enemy::Stop(engine::NavMeshAgent* a) {
    if (a && !a->isStopped()) a->setIsStopped(true);
}

// `shot` has to be set before the routine starts, because `StartShooting` gives up when it is
// false. It also keeps repeated calls from `decide` from stacking cycles.
void Enemy::Attack() {
    if (!target || shot) return;
    shot = true;
    startRoutine(StartShooting());
}

// One cycle lasts twice `fireRate`: at 0.5 the flash shows for 0.5 s and stays hidden for 0.5 s,
// giving one shot per second. `shot` is released only at the end, so the second wait is the pause
// between shots.
engine::Routine Enemy::StartShooting() {
    if (!shot) {
        co_await engine::nextFrame();
        co_return;
    }
    MuzzleFlash(true);
    if (audS) audS->play();
    LineCastTarget();
    co_await engine::waitSeconds(fireRate);
    MuzzleFlash(false);
    co_await engine::waitSeconds(fireRate);
    shot = false;
}

void Enemy::MuzzleFlash(bool value) {
    for (auto& m : muzzleFlash) {
        if (!m) continue;
        m->gameObject()->setActive(value);
        if (value && flashEffect.valid()) engine::instantiate(flashEffect, m->position(), m->rotation());
    }
}

// The shot is counted once, before the loop, however many lines it casts and even if none of them
// hits.
void Enemy::LineCastTarget() {
    if (!target) return;
    ++shotsFired_;
    const glm::vec3 mark = aimPoint(*target);
    for (std::size_t i = 0; i < bulletSpwnPoint.size(); ++i) {
        // Spawn points only set the number of lines. Each line starts at the muzzle of the same
        // index, and an index without a muzzle casts nothing.
        if (i >= muzzleFlash.size() || !muzzleFlash[i]) continue;
        const glm::vec3 from = muzzleFlash[i]->position();
        glm::vec3 to = mark;
        if (aimSpread > 0) {
            // scattered across the line of fire, more the further the mark
            const glm::vec3 along = mark - from;
            const float reach = glm::length(along);
            if (reach > 1e-3f) {
                const glm::vec3 dir = along / reach;
                glm::vec3 side = glm::cross(dir, glm::vec3(0, 1, 0));
                // For a line going straight up or down the cross product vanishes and cannot be
                // normalised, so the x axis stands in.
                side = glm::length(side) > 1e-3f ? glm::normalize(side) : glm::vec3(1, 0, 0);
                const glm::vec3 up = glm::cross(side, dir);
                const glm::vec2 off = engine::Random::insideUnitCircle() * (aimSpread * reach / 10.f);
                // carried on past the mark, so a miss flies by and lands behind the target
                to = from + (along + side * off.x + up * off.y) * 1.5f;
            }
        }
        hit = lineFromTo(from, to);
        if (!hit) continue;
        if (hitEffect.valid()) {
            // A missing normal is replaced by straight up. The slightly tilted up vector keeps the
            // rotation defined on flat ground, where the view direction is exactly vertical.
            const glm::vec3 n = glm::length(hit->normal) > 1e-4f ? hit->normal : glm::vec3(0, 1, 0);
            engine::instantiate(hitEffect, hit->point, glm::quatLookAt(-n, glm::vec3(0, 1, 0.01f)));
        }
        // The tag is checked on what was struck, but the damage goes to `target`. The struck
        // transform serves only as the tracers' goal.
        if (hitCarriesTag(*hit, "Player")) {
            engine::Transform* struck = hit->transform();
            if (auto* walker = target->gameObject()->getComponent<kits::shooter::ThirdPersonController>()) {
                walker->takeDamage(damageReciever);
            } else {
                engine::Log::info("EnemyClass" + std::to_string(damage));
                target->gameObject()->sendMessage("ApplyDamage", static_cast<int>(damage),
                                                  engine::SendMessageOptions::DontRequireReceiver);
            }
            // This runs for each line that hits, and each call fires from every muzzle: two
            // hitting lines with two muzzles make four tracers.
            BulletSpawn(struck);
        } else if (hitCarriesTag(*hit, "Vehicle")) {
            // Here the struck object itself takes the damage, whether or not it is the target,
            // provided it has a `PlayerHealthBike`.
            if (engine::GameObject* o = objectHit(*hit))
                if (auto* health = o->getComponent<PlayerHealthBike>()) health->TakeDamage(damage);
        }
        if (!target) return; // the hit may have ended the target
    }
}

void Enemy::BulletSpawn(engine::Transform* pos) {
    if (!bullet.valid()) return;
    for (auto& m : muzzleFlash) {
        if (!m) continue;
        engine::GameObject* copy = engine::instantiate(bullet, m->position(), m->rotation());
        if (!copy) continue;
        if (auto* b = copy->getComponent<CustomBulletScript>()) b->target = pos;
    }
}

// Unlike `LineCastTarget`, this aims along the soldier's facing rather than at the target, and
// does not skip the soldier's own body.
void Enemy::RayCastTarget() {
    for (auto& p : bulletSpwnPoint) {
        if (!p) continue;
        hit = engine::Physics::rayCast(p->position(), transform()->forward());
        if (hit && hitCarriesTag(*hit, tagToDetect))
            if (engine::GameObject* o = objectHit(*hit)) SendDamage(o);
    }
}

void Enemy::SendDamage(engine::GameObject* obj) {
    if (obj)
        obj->sendMessage("TakeDamage", static_cast<int>(damage),
                         engine::SendMessageOptions::DontRequireReceiver);
}

// May be called repeatedly: it does nothing while health remains, and `isDead` lets only the first
// call after that through. The kill is reported at once, not after the 3 s delay.
void Enemy::Dead() {
    if (currentHealth > 0 || isDead) return;
    isDead = true;
    if (auto* messages = ZunMessagingSystem::Instance())
        messages->showPanelWithFallBack(
            "OnScreenMessageMid", [] { return std::optional<std::string>{}; }, "Enemy Killed!", std::nullopt,
            1, ShowAnimationType::none, nullptr, 0);
    invoke("Deactive", 3.0, [this] { Deactive(); });
    if (reportsToLevel)
        if (auto* level = GamePlayHandler::Instance()) level->OnEnemyKilled();
}

void Enemy::Deactive() {
    gameObject()->setActive(false);
}

engine::Transform* Enemy::SetTarget(engine::Transform* value) {
    target = value;
    return target.get();
}

void Enemy::LookAt(engine::Transform* targ) {
    if (!targ) return;
    const glm::vec3 here = transform()->position();
    const glm::vec3 there = targ->position();
    // With the target directly above or below there is no horizontal direction to face, so the
    // current facing is kept.
    if (glm::length(glm::vec2(there.x - here.x, there.z - here.z)) < 1e-3f) return;
    // Using the soldier's own height keeps it upright when the target stands higher or lower.
    transform()->lookAt({there.x, here.y, there.z});
}

// Something untagged in the way, such as a wall, makes `detect` false. When the line meets nothing
// the caller's value survives, so the caller's starting value matters.
void Enemy::lookForTarget(bool& detect) {
    if (!head || !target) return;
    if (auto seen = lineFromTo(head->position(), aimPoint(*target))) {
        hit = seen;
        detect = hitCarriesTag(*seen, tagToDetect);
    }
}

// With ranges 10 and 20 and a stopping distance of 2: at 15 m it chases; at 8 m it fires if it
// sees the target and otherwise walks closer; at 1 m it fires even without sight; at 25 m it
// halts, or fires if `fireBackWhenHit` is set. The firing branches do not call `Stop`, so an
// earlier destination stays in force.
void Enemy::decide(bool detect, bool fireBackWhenHit) {
    if (!target) return;
    const float d = glm::length(target->position() - transform()->position());
    const float s = agent ? agent->stoppingDistance() : 0.f;
    if (d < detectDistance && (d > attackDistance || !detect) && d > s)
        Move(agent.get(), target.get());
    else if (d < attackDistance && detect)
        Attack();
    else if (d <= s || fireBackWhenHit)
        Attack();
    else
        Stop(agent.get());
    if (!isDead && target) LookAt(target.get());
}

// Takes one point whatever the weapon and stops at zero. Death follows only when `Dead` is called.
void Enemy::Hit() {
    if (currentHealth > 0) --currentHealth;
}

} // namespace game
