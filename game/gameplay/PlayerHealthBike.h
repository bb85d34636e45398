#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Rigidbody;
struct Collision;
} // namespace engine

namespace game {

/// Health of the motorbike and of the flying bike: hits, ramming damage dealt to enemies, and the 2 s death
/// sequence that hands over to the level flow.
class PlayerHealthBike : public engine::Behaviour {
public:
    /// The form's maximum (handed over between forms).
    float startingHealth = 100.f;
    /// The form's health; never below 0.
    float currentHealth = 100.f;
    /// Called when health reaches zero.
    std::vector<std::function<void()>> healthZeroEvent;
    /// Whether contacts with enemies deal ramming damage.
    bool applyDamage = false;
    /// The form's own body, fetched on the first frame.
    engine::Ref<engine::Rigidbody> rigid;

    /// A hit: health drops by the amount; the hit that leaves nothing starts the death sequence (hits on a
    /// form already at nothing do nothing more).
    void TakeDamage(int damageAmount);
    /// The same as `TakeDamage`.
    void ApplyDamage(int damageAmount);
    /// Starts the death sequence without touching health (one at a time).
    void PlayerDed();
    /// Back to `health` (a revive), its pending death sequence cancelled.
    void revive(float health);
    /// Does nothing.
    void UpdateHealth() {}
    /// Ramming: what a contact with `collision`'s object does at the form's present speed.
    void handleContact(const engine::Collision& collision);

protected:
    void awake() override;
    void start() override;
    void onCollisionEnter(const engine::Collision& collision) override;
};

} // namespace game
