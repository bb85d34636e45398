/*
 * Runs a prop that breaks apart when struck. It starts kinematic, and a routine switches its first
 * child on or off by the distance to the player's forms. A Player trigger or a bullet frees the
 * body. A bullet, or a collision with a moving body, blackens the prop if asked, plays a clip and
 * throws its child colliders off as separate bodies, with the prop's own removal scheduled for
 * later.
 */
#include "game/ai/DestroyableStaticObject.h"

#include <glm/glm.hpp>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/PlayerStateManager.h"
#include "game/services/ZunAnalyticsManager.h"

namespace game {

void DestroyableStaticObject::start() {
    const auto& children = transform()->children();
    if (!children.empty()) objectToDisable = children.front()->gameObject();
    if (auto* forms = PlayerStateManager::Instance())
        for (const auto& form : {forms->bike, forms->flyBike, forms->robot})
            if (form) toFollow.push_back(form);
    startRoutine(checkVicinity());
    _rb = getComponent<engine::Rigidbody>();
    _audioSrc = getComponent<engine::AudioSource>();
    if (_rb) _rb->setIsKinematic(true);
    for (const auto* child : children)
        if (child->gameObject()->name() == "ActionEffect") actionEffectObject = child->gameObject();
}

engine::Routine DestroyableStaticObject::checkVicinity() {
    for (;;) {
        if (objectToDisable) {
            // Each round starts from off, so the child stays hidden when no form is within
            // distanceToOn, or when there are no forms.
            objectToDisable->setActive(false);
            for (const auto& form : toFollow)
                if (form &&
                    glm::distance(form->transform()->position(), transform()->position()) < distanceToOn) {
                    objectToDisable->setActive(true);
                    break;
                }
        }
        co_await engine::waitSeconds(kVicinityInterval);
    }
}

void DestroyableStaticObject::onTriggerEnter(engine::Collider& other) {
    // A kinematic body does not react to impulses, so it is freed as the player enters the
    // trigger, ready for a collision to push it.
    if (other.gameObject()->tag() == "Player" && _rb) _rb->setIsKinematic(false);
}

void DestroyableStaticObject::onCollisionEnter(const engine::Collision& collision) {
    const engine::GameObject* other = collision.collider ? collision.collider->gameObject() : nullptr;
    if (!other) return;
    const std::string& tag = other->tag();
    if (tag != "Player" && tag != "Bullet" && tag != "Vehicle") return;
    struck_ = true;
    invoke("coolDownRigidBody", kRemoveAfter, [this] { coolDownRigidBody(); });
    // Must come before the pieces are detached: renderers are looked up among the children, and a
    // piece already thrown off would keep its colour.
    turnOnEffectsIfAny();
    // A striker without a rigidbody has no velocity to pass on; the prop still counts as struck
    // and is due for removal, but without sound or flying pieces.
    if (!collision.rigidbody) return;
    const glm::vec3 velocity = collision.rigidbody->velocity();
    // Multiplying by the mass makes the gain in speed equal the striker's velocity: at 8 m/s a
    // prop of mass 50 gets an impulse of 400, and 400 / 50 is 8.
    if (_rb) _rb->addForce(velocity * _rb->mass(), engine::ForceMode::Impulse);
    playCollisionSound();
    attachRigidBodiesToAllChildCollidersAndGiveThemForce(velocity);
}

void DestroyableStaticObject::hitByBullet(const glm::vec3& forceDirectionVector) {
    struck_ = true;
    if (_rb) _rb->setIsKinematic(false);
    turnOnEffectsIfAny();
    playCollisionSound();
    attachRigidBodiesToAllChildCollidersAndGiveThemForce(forceDirectionVector * 10.f);
    invoke("coolDownRigidBody", kRemoveAfter, [this] { coolDownRigidBody(); });
}

void DestroyableStaticObject::attachRigidBodiesToAllChildCollidersAndGiveThemForce(glm::vec3 forceVector) {
    const glm::vec3 force = forceVector + glm::vec3(0, _yForceOffset, 0);
    std::vector<engine::GameObject*> pieces;
    for (auto* collider : gameObject()->getComponentsInChildren<engine::Collider>(true)) {
        engine::GameObject* piece = collider->gameObject();
        // Skips the prop's own object, which keeps its body, and lists an object with several
        // colliders once, so it gets one impulse.
        if (piece == gameObject() || std::find(pieces.begin(), pieces.end(), piece) != pieces.end()) continue;
        pieces.push_back(piece);
    }
    for (auto* piece : pieces) {
        // a piece flies on its own: it leaves the prop's body and gets one of its own
        piece->transform()->setParent(nullptr, true);
        auto* body = piece->getComponent<engine::Rigidbody>();
        if (!body) body = piece->addComponent<engine::Rigidbody>();
        body->setIsKinematic(false);
        body->addForce(force, engine::ForceMode::Impulse);
        // Detached pieces no longer go when the prop is destroyed, so each gets its own timed
        // removal.
        engine::destroy(piece, kPieceLife);
    }
}

void DestroyableStaticObject::turnOnEffectsIfAny() {
    if (!changeColourToBlack) return;
    for (auto* renderer : gameObject()->getComponentsInChildren<engine::MeshRenderer>(true))
        renderer->material().color = glm::vec4(0, 0, 0, renderer->material().color.a);
}

void DestroyableStaticObject::playCollisionSound() {
    if (!_audioSrc || collisionClips.empty()) return;
    _audioSrc->playOneShot(collisionClips[static_cast<std::size_t>(
        engine::Random::range(0, static_cast<int>(collisionClips.size())))]);
}

void DestroyableStaticObject::coolDownRigidBody() {
    if (_rb) _rb->setIsKinematic(true);
    if (auto* analytics = ZunAnalyticsManager::Instance())
        analytics->ReportGeneralEvent("Ambient", "CarDestroyed", static_cast<std::int32_t>(1));
    engine::destroy(gameObject());
}

} // namespace game
