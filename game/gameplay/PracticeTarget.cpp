/*
 * Runs a target that loses health to damage messages, explodes at zero and either vanishes or
 * returns. awake() stores the home pose and routes both damage messages to TakeDamage(), which
 * hands over to blowUp() when health runs out. update() only fades the hit flash that TakeDamage()
 * starts.
 */
#include "game/gameplay/PracticeTarget.h"

#include <set>

#include "engine/core/ClassWide.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void PracticeTarget::awake() {
    home_ = transform()->position();
    homeRotation_ = transform()->rotation();
    answerFloat("TakeDamage", [this](float v) { TakeDamage(v); });
    answerFloat("ApplyDamage", [this](float v) { TakeDamage(v); });
}

void PracticeTarget::TakeDamage(float amount) {
    // A target waiting to respawn still has no health, so this test ignores further hits and
    // blowUp() runs once per life.
    if (health <= 0 || amount <= 0) return;
    ++hits_;
    health -= amount;
    flash_ = 0.12f;
    if (onHit) onHit(amount);
    if (health <= 0) blowUp();
}

namespace {
int& total() {
    static engine::ClassWide<int> n;
    return n.get();
}
} // namespace

int PracticeTarget::destroyedTotal() {
    return total();
}

void PracticeTarget::blowUp() {
    ++destroyedCount_;
    ++total();
    const glm::vec3 at = transform()->position();
    if (explosion.valid()) engine::instantiate(explosion, at);
    // A body with several colliders in the sphere is found several times; the set lets it be
    // pushed only once.
    std::set<engine::Rigidbody*> pushed;
    for (engine::Collider* c : engine::Physics::overlapSphere(at, blastRadius))
        if (auto* rb = c->attachedRigidbody(); rb && !rb->isKinematic() && pushed.insert(rb).second)
            rb->addExplosionForce(blastForce, at, blastRadius, 1.f);
    // The fatal hit makes two calls: 80 damage on 60 health gives onHit(80), then onHit(0).
    if (onHit) onHit(0);
    if (respawnAfter < 0) {
        engine::destroy(gameObject());
        return;
    }
    // out of sight until it stands again
    transform()->setPosition(home_ + glm::vec3(0, -50, 0));
    if (auto* rb = getComponent<engine::Rigidbody>()) rb->setVelocity(glm::vec3(0.f));
    invoke("Respawn", respawnAfter, [this] {
        health = maxHealth;
        transform()->setPositionAndRotation(home_, homeRotation_);
        if (auto* rb = getComponent<engine::Rigidbody>()) {
            rb->setVelocity(glm::vec3(0.f));
            rb->setAngularVelocity(glm::vec3(0.f));
        }
    });
}

void PracticeTarget::update() {
    if (flash_ <= 0) return;
    flash_ -= engine::Time::deltaTime();
    // The update in which flash_ runs out writes a glow of 0, which switches the emission off
    // before the early return takes over.
    const float glow = flash_ > 0 ? 0.8f : 0.f;
    for (auto* r : gameObject()->getComponentsInChildren<engine::MeshRenderer>())
        r->material().emission = glm::vec3(glow, glow * 0.3f, 0.f);
}

} // namespace game
