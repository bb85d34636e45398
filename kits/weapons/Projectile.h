#pragma once
#include <functional>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace kits::weapons {

/// A projectile in flight: it moves at its velocity (with optional gravity), sweeps a line from its last
/// place to the new one so it cannot pass through thin walls, and on hitting something explodes: the
/// object hit gets the by-name message "TakeDamage" with `damage` (no receiver required), every body within
/// `explosionRadius` is pushed away with `explosionForce`, and with `splashDamage` the objects in the
/// radius get "TakeDamage" too. It removes itself after `lifetime` seconds.
class Projectile : public engine::Behaviour {
public:
    glm::vec3 velocity{0, 0, 40}; ///< metres per second
    float gravityScale = 0;       ///< share of gravity that pulls it down
    int damage = 40;              ///< damage to the object hit
    bool splashDamage = true;     ///< objects in the blast radius take damage too
    float explosionRadius = 4.f;  ///< metres
    float explosionForce = 900.f; ///< push at the centre (newtons over one step)
    float lifetime = 4.f;         ///< seconds before it removes itself unexploded
    /// The object that fired it; its colliders are not hit.
    engine::Ref<engine::Transform> owner;
    /// Called with the blast point when it explodes (for effects and sounds).
    std::function<void(const glm::vec3&)> onExplode;

    /// Whether it has exploded.
    bool exploded() const { return exploded_; }

protected:
    void start() override;
    void update() override;

private:
    void explode(const glm::vec3& at, engine::GameObject* struck);
    bool exploded_ = false;
};

} // namespace kits::weapons
