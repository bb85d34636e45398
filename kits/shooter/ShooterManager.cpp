/*
 * Turns fire requests into ray-cast shots at a limited rate. The frame update runs down a wait
 * that each accepted shot raises again; a shot then pushes and damages the first foreign object on
 * its line, draws a tracer and reports itself through the callback.
 */
#include "kits/shooter/ShooterManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "kits/shooter/ShooterWeapon.h"

namespace kits::shooter {

void ShooterManager::equipRightHandWeapon(ShooterWeapon* weapon) {
    weapon_ = weapon;
}

void ShooterManager::unequipWeapon() {
    weapon_.reset();
}

void ShooterManager::update() {
    if (wait_ > 0) wait_ -= engine::Time::deltaTime();
}

std::optional<ShotResult> ShooterManager::fire(const glm::vec3& direction) {
    ShooterWeapon* w = weapon_.get();
    if (!w || wait_ > 0 || glm::length(direction) < 1e-4f) return std::nullopt;
    // Adding to the wait keeps the frame's overshoot, so the average rate holds: at 8 shots per
    // second, a wait of -0.005 becomes 0.12, not 0.125.
    wait_ += 1.f / std::max(0.1f, w->fireRate);
    // After a long frame the overshoot can exceed a whole interval; starting afresh prevents a
    // burst of catch-up shots.
    if (wait_ < 0) wait_ = 1.f / std::max(0.1f, w->fireRate);
    ++shots_;
    const glm::vec3 dir = glm::normalize(direction);
    ShotResult r;
    r.from = w->muzzleTransform()->position();
    r.to = r.from + dir * w->range;
    engine::Transform* self = transform();
    for (const auto& hit : engine::Physics::rayCastAll(r.from, dir, w->range)) {
        engine::Collider* c = hit.collider.get();
        if (!c || c->transform()->isChildOf(self)) continue;
        r.hit = true;
        r.to = hit.point;
        engine::Transform* t = hit.transform();
        r.target = t ? t->gameObject() : nullptr;
        // The impulse grows with mass up to 40, so lighter bodies all gain `impact` as speed; at
        // mass 80 and impact 0.8 the gain is 32 / 80 = 0.4.
        if (auto* rb = hit.rigidbody(); rb && !rb->isKinematic())
            rb->addForceAtPosition(dir * w->impact * std::min(rb->mass(), 40.f), hit.point,
                                   engine::ForceMode::Impulse);
        if (r.target)
            r.target->sendMessage("TakeDamage", w->damage, engine::SendMessageOptions::DontRequireReceiver);
        break;
    }
    spawnTracer(r.from, r.to, tracerLifetime);
    if (onShot) onShot(r);
    return r;
}

engine::GameObject* spawnTracer(const glm::vec3& from, const glm::vec3& to, float lifetime,
                                const glm::vec4& colour) {
    auto* go = engine::GameObject::create("Tracer");
    const glm::vec3 d = to - from;
    const float len = glm::length(d);
    go->transform()->setPosition(from + d * 0.5f);
    // A zero-length line has no direction, so the division is skipped and the box keeps its
    // default heading.
    if (len > 1e-4f) go->transform()->setForward(d / len);
    go->transform()->setLocalScale({0.035f, 0.035f, std::max(len, 0.01f)});
    auto* mr = go->addComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Box, colour);
    mr->material().unlit = true;
    mr->material().emission = glm::vec3(colour);
    engine::destroy(go, lifetime);
    return go;
}

} // namespace kits::shooter
