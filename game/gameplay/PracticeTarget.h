#pragma once
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"

namespace game {

/// Something to try the forms on: it answers "TakeDamage" (whole or floating amounts) and "ApplyDamage",
/// flashes when hit and, when its health runs out, blows up (an explosion effect, a push for the bodies
/// around) and is removed — or, with `respawnAfter`, comes back at full health where it first stood.
class PracticeTarget : public engine::Behaviour {
public:
    float maxHealth = 60.f;    ///< full health
    float health = 60.f;       ///< health left
    float respawnAfter = -1.f; ///< seconds until it comes back (negative: never)
    float blastRadius = 5.f;   ///< metres pushed when it blows up
    float blastForce = 1200.f; ///< push of the blast
    engine::Prefab explosion;  ///< effect left where it blew up (optional)
    /// Called with the amount of every hit, and with 0 when it is destroyed.
    std::function<void(float)> onHit;

    /// Takes a hit.
    void TakeDamage(float amount);
    /// Hits taken.
    int hits() const { return hits_; }
    /// Times it was destroyed.
    int destroyed() const { return destroyedCount_; }
    /// Practice targets destroyed in this world so far.
    static int destroyedTotal();

protected:
    void awake() override;
    void update() override;

private:
    void blowUp();
    int hits_ = 0;
    int destroyedCount_ = 0;
    float flash_ = 0;
    glm::vec3 home_{0.f};
    glm::quat homeRotation_{1, 0, 0, 0};
};

} // namespace game
