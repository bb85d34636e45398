#pragma once
#include <optional>
#include <string>

#include "engine/core/Prefab.h"
#include "game/ai/Enemy.h"

namespace game {

/// The foot soldier of the campaign: each frame it takes the player's current form as its target (in a scene
/// without the player's forms, the first active object tagged "Player"), chases
/// it on the navigation mesh while it is within detection range but out of sight or out of range, fires
/// when it sees it within attack range (or from anywhere once hit, with `ifFollowOnHit`), and waits
/// otherwise. Animated through the humanoid animator; hands kept on the weapon by inverse kinematics.
class HumanoidAi : public Enemy {
public:
    std::string animatorStae;                   ///< the current action: "idle", "walk" or "shoot"
    bool useIK = false;                         ///< whether the hands are placed on the weapon
    bool useLeftIk = false;                     ///< place the left hand
    bool userightIk = false;                    ///< place the right hand
    engine::Ref<engine::Transform> leftHandIk;  ///< left hand target
    engine::Ref<engine::Transform> rightHandIk; ///< right hand target
    bool detect = false;                        ///< the target is in sight
    bool ifFollowOnHit = false;                 ///< a hit makes the soldier fire back from any range
    engine::Ref<engine::GameObject> pointer;    ///< not used
    bool isMale = true;                         ///< which death voice plays
    engine::Prefab bloodParticle;               ///< effect per non-lethal hit
    engine::Ref<engine::Transform> bloodParticlePosition; ///< where the blood effect appears

    /// A hit of `damage` from the player's weapons.
    void TakeDamage(int damage);
    /// The same as `TakeDamage`.
    void ApplyDamage(int damage);
    /// The line-of-sight test from the head to the target.
    void CheckSight();

    void Move(engine::NavMeshAgent* agent = nullptr, engine::Transform* target = nullptr) override;
    void Stop(engine::NavMeshAgent* agent = nullptr) override;
    void Attack() override;
    void Dead() override;

    /// Whether the soldier has been hit (with `ifFollowOnHit`).
    bool wasHit() const { return hitted; }

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onAnimatorIK(int layer) override;

private:
    void setAnim(bool idle, bool walk, bool shoot);
    bool hitted = false;
    bool hasDeathSoundBeenPlayed = false;
};

} // namespace game
