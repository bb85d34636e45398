#pragma once
#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {
class Animator;
class AudioSource;
class Collider;
} // namespace engine

namespace game {

/// A passer-by: gives up (hands up) when touched by a baton ("Danda") or a melee blow, and dies when its
/// health runs out under fire. A death, or a surrender by melee blow, marks it surrendered 7 s later.
class CivilianAiController : public engine::Behaviour {
public:
    std::int32_t health = 30;                      ///< health at the first frame
    std::int32_t currentHealth = 0;                ///< health left
    bool isSurrended = false;                      ///< set 7 s after a melee surrender or a death
    std::shared_ptr<engine::AudioClip> death;      ///< not used: the sound manager's clip plays
    std::shared_ptr<engine::AudioClip> surreneder; ///< not used: the sound manager's clip plays

    /// A hit from the player's weapons; at no health left the civilian dies (again).
    void TakeDamage(int damage);
    /// Falls dead, cries out, and is marked surrendered 7 s later.
    void OnDeath();
    /// Marks the civilian surrendered.
    void Surrendered();
    /// Whether it has given up or died (no further surrender).
    bool hasGivenUp() const { return su; }
    /// Whether it has died.
    bool isDeadNow() const { return dead_; }

protected:
    void awake() override;
    void start() override;
    void onCollisionEnter(const engine::Collision& collision) override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    void playOnce(const std::shared_ptr<engine::AudioClip>& clip);
    void giveUp();
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::AudioSource> aud;
    bool su = false;
    bool dead_ = false;
};

/// Whether a collider is a melee hit box of the character kit: a trigger carried by a character.
bool isMeleeHitBox(const engine::Collider& collider);

} // namespace game
