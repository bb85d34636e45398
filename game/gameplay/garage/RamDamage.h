#pragma once
#include "engine/core/Component.h"

namespace engine {
struct Collision;
}

namespace game {

/// On an enemy vehicle: ramming the player ("Player" tag) sends the player "ApplyDamage" — more the
/// harder the hit, nothing below `minimumSpeed`.
class RamDamage : public engine::Behaviour {
public:
    float minimumSpeed = 3.f; ///< closing speed in metres per second below which a touch does nothing
    int damage = 10;          ///< damage of a hit at `fullSpeed` or above
    float fullSpeed = 15.f;   ///< closing speed of a full hit

    /// What a contact does.
    void handleContact(const engine::Collision& collision);

protected:
    void onCollisionEnter(const engine::Collision& collision) override;
};

} // namespace game
