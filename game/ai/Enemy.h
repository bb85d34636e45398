#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Prefab.h"
#include "engine/physics/Physics.h"
#include "kits/shooter/DamageRecord.h"

namespace engine {
class Animator;
class AudioSource;
class LegacyAnimation;
class NavMeshAgent;
class Transform;
} // namespace engine

namespace game {

/// Which animation component a soldier is driven by.
enum class AnimationType : std::int32_t { Humanoid = 0, Generic = 1, Legacy = 2 };
/// How a soldier's shots travel (every shot is a line cast whatever the setting).
enum class ShooingType : std::int32_t { rayCast = 0, lineCast = 1, bullet = 2 };

/// The shared body of the foot soldiers: health, ranges and weapon settings, walking to or stopping for a
/// target on the navigation mesh, firing timed bursts whose lines of fire damage the player's walking
/// character, bike or car, tracer bullets, and death with "Enemy Killed!" and a report to the level flow.
/// When to chase, shoot or wait is decided each frame by the concrete soldiers.
class Enemy : public engine::Behaviour {
public:
    std::int32_t totalHealth = 100;          ///< health at set-up
    std::int32_t currentHealth = 0;          ///< health left
    bool isDead = false;                     ///< set once on death
    bool reportsToLevel = true;              ///< its death counts for the level (a mission's soldiers do not)
    float attackDistance = 10.f;             ///< metres within which it shoots
    float detectDistance = 20.f;             ///< metres within which it notices the target
    std::int32_t damage = 1;                 ///< health removed per hit
    std::string tagToDetect;                 ///< tag of what it must see to open fire
    engine::Ref<engine::NavMeshAgent> agent; ///< found at set-up
    float fireRate = 0.5f;                   ///< half of one firing cycle, seconds
    /// How far a shot may land from its mark, in metres per 10 m of distance (0: every shot on the mark).
    float aimSpread = 0.f;
    engine::Ref<engine::Transform> lookAt;                  ///< not used by the soldier logic
    engine::Ref<engine::Transform> target;                  ///< what it pursues and shoots at
    bool hasWayPoint = false;                               ///< not used by the soldier logic
    std::vector<engine::Ref<engine::Transform>> wayPoints;  ///< not used by the soldier logic
    std::int32_t currentWayPoint = 0;                       ///< not used by the soldier logic
    std::vector<engine::Ref<engine::GameObject>> enemyList; ///< not used by the soldier logic
    AnimationType animType = AnimationType::Humanoid;       ///< which animation component set-up looks for
    ShooingType shootType = ShooingType::rayCast;           ///< not consulted
    engine::Prefab bullet;                                  ///< tracer copied per muzzle on a hit
    engine::Ref<engine::Animator> animMechanim;             ///< found at set-up for `Humanoid`
    engine::Ref<engine::LegacyAnimation> animLegacy;        ///< found at set-up for `Legacy`
    engine::Event<> OnDead;                                 ///< not raised by the soldier logic
    engine::Event<> OnHit;                                  ///< not raised by the soldier logic
    std::vector<engine::Ref<engine::Transform>> bulletSpwnPoint; ///< one entry per line of a shot
    std::vector<engine::Ref<engine::Transform>> muzzleFlash;     ///< flashed per shot; origins of the lines
    engine::Ref<engine::Transform> head;                         ///< origin of the line-of-sight test
    engine::Ref<engine::AudioSource> audS;                       ///< plays the gun sound
    kits::shooter::DamageRecord damageReciever;                  ///< handed to the walking character per hit
    /// Effect spawned where a line of fire ends (none: no effect).
    engine::Prefab hitEffect;
    /// Effect spawned at each muzzle when it flashes (none: no effect).
    engine::Prefab flashEffect;

    /// Set-up: animation component, audio source, full health, the damage record.
    void Init();
    /// Finds the navigation agent.
    void SetUpAi();
    /// Walks towards the target's current position (both must be given).
    virtual void Move(engine::NavMeshAgent* agent = nullptr, engine::Transform* target = nullptr);
    /// Halts the agent.
    virtual void Stop(engine::NavMeshAgent* agent = nullptr);
    /// Starts a firing cycle if none is running and there is a target.
    virtual void Attack();
    /// Shows or hides every muzzle object.
    virtual void MuzzleFlash(bool value);
    /// One shot: a line from each muzzle to the target.
    void LineCastTarget();
    /// A tracer from every muzzle towards `pos`.
    void BulletSpawn(engine::Transform* pos);
    /// A ray from each spawn point along the soldier's forward; a hit on `tagToDetect` gets "TakeDamage".
    void RayCastTarget();
    /// Sends "TakeDamage" with `damage` to `obj`.
    virtual void SendDamage(engine::GameObject* obj);
    /// Death, once health has run out: the message, deactivation 3 s later, the kill report.
    virtual void Dead();
    /// Hides the soldier's object.
    void Deactive();
    /// Sets and answers the target.
    engine::Transform* SetTarget(engine::Transform* value);
    /// Turns to face `targ` about the vertical axis only.
    virtual void LookAt(engine::Transform* targ);
    /// Loses one health point.
    virtual void Hit();
    /// Whether a firing cycle is running.
    bool shooting() const { return shot; }
    /// Shots fired since set-up (each casts one line per spawn point).
    int shotsFired() const { return shotsFired_; }

protected:
    std::optional<engine::RaycastHit> hit; ///< last hit
    bool shot = false;                     ///< a firing cycle is running

    void start() override;
    void onEnable() override;
    /// The firing cycle: flash, sound, one shot, wait, hide the flash, wait.
    engine::Routine StartShooting();
    /// The first thing a line between two points meets, the soldier's own body left out.
    std::optional<engine::RaycastHit> lineFromTo(const glm::vec3& from, const glm::vec3& to) const;
    /// The line-of-sight test: a line from `head` to the target; when it meets something, `detect`
    /// becomes whether that carries `tagToDetect` (a clear line leaves `detect` as it was).
    void lookForTarget(bool& detect);
    /// One decision of a soldier that has a target: chase, fire or wait by distance and sight (and, with
    /// `fireBackWhenHit`, fire from anywhere), then face the target.
    void decide(bool detect, bool fireBackWhenHit);

private:
    int shotsFired_ = 0;
};

/// Where a soldier aims at `target`: the middle of its body (its first collider's box) rather than the
/// point it stands on, which a line from a raised muzzle would pass under; its position without a collider.
glm::vec3 aimPoint(const engine::Transform& target);

/// Whether a query hit landed on something carrying `tag` (the collider's own object or its body's).
bool hitCarriesTag(const engine::RaycastHit& hit, std::string_view tag);

} // namespace game
