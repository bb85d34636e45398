#pragma once
#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "game/gameplay/Health.h"

namespace engine {
class AudioSource;
struct Collision;
namespace ui {
class Image;
}
} // namespace engine
namespace kits::vehicles {
class RaycastVehicle;
}

namespace game {

/// An enemy car's health: each contact with the player's car costs it `damage`, hits ("TakeDamage") their
/// amount, but only while its driver controls it. At 0 it explodes, pays 1000 into "KiloMeters", and 1.2 s
/// later says "Enemy Vehicle Destroyed !", hides and is back at full health for the next wave.
class EnemyCarHealthSystem : public engine::Behaviour {
public:
    Health health{100, 100};               ///< full and present health
    std::int32_t damage = 10;              ///< health lost per contact with the player
    engine::Ref<engine::ui::Image> slider; ///< fill shows the health fraction (optional)
    engine::Prefab particleDestroy;        ///< the explosion
    bool reached = false;                  ///< not used
    engine::Ref<engine::AudioSource> aus;  ///< plays the destruction sound
    engine::Ref<engine::GameObject> sp;    ///< shown while the driver cannot control the car

    /// A hit of `val`.
    void TakeDamage(int val);
    /// The explosion and the bonus; `Disable` follows 1.2 s later.
    void OnDeath();
    /// The message, hidden, full health again.
    void Disable();
    /// What a contact with another object does.
    void handleContact(const engine::Collision& collision);

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onCollisionEnter(const engine::Collision& collision) override;

private:
    bool canControl() const;
    void hurt(int amount);
    engine::Ref<kits::vehicles::RaycastVehicle> controller_;
};

} // namespace game
