#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/animation/LegacyAnimation.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/Health.h"

namespace game {

/// Which firing clip a mech plays.
enum class ShootType { rocket, canon };
/// How a mech moves.
enum class AiType { FollowPlayer, Stationary, WayPoint };
/// Which form of the player a heavy opponent faces.
enum class CurrentPlayer { robot, jet };
/// The family of heavy opponent.
enum class ModelType { battleship, antiAircraft, mech };

/// Ranges of an anti-aircraft gun.
struct MechTypeClass {
    float distanceToDetect = 120; ///< within this distance the gun turns and fires
    float distanceToAttack = 90;  ///< not used
};

/// Names of a heavy opponent's clips.
struct AnimationClass {
    std::string death = "death";             ///< played once on a mech's death
    std::string walk = "walk";               ///< while a mech walks
    std::string run = "run";                 ///< not played
    std::string idle = "idle";               ///< while a mech waits
    std::string shootCanon = "shootCanon";   ///< a mech firing its cannon
    std::string shootRocket = "shootRocket"; ///< a mech firing rockets
};

/// The heavy opponents: walking mechs that chase and fire volleys, anti-aircraft guns that follow a target
/// within range and fire every 2 s, and battleships that only take damage. The model type picks the family;
/// for mechs the AI type and the form faced pick how it moves and aims.
class MechEnemyAi : public engine::Behaviour {
public:
    engine::Ref<engine::LegacyAnimation> anim; ///< plays the clips
    engine::Ref<engine::Transform> target;     ///< what it aims at; cleared on death
    float detectDiastance = 0;                 ///< a mech chases within this distance
    float attackDistance = 0;                  ///< a mech fires within this distance
    bool isAlive = false;                      ///< a mech acts only while set
    engine::Ref<engine::NavMeshAgent> agent;   ///< found on the first frame
    engine::Ref<engine::Rigidbody> rb;         ///< found on the first frame; not used further
    AnimationClass animClipClass;              ///< the clips
    Health health;                             ///< what it can take
    MechTypeClass mechTypeProp;                ///< an anti-aircraft gun's range
    engine::Prefab bullet; ///< a mech's projectile, copied at every spawn point per volley
    engine::Ref<engine::GameObject> muzzleFlash;             ///< shown while a mech fires
    ShootType shootType = ShootType::rocket;                 ///< which firing clip a mech plays
    AiType aiType = AiType::FollowPlayer;                    ///< how a mech moves
    std::vector<engine::Ref<engine::Transform>> spawnPoints; ///< where a mech's projectiles appear
    CurrentPlayer player = CurrentPlayer::robot;             ///< the form faced
    ModelType modelType = ModelType::mech;                   ///< the family
    bool isShooting = false;                                 ///< a firing cycle is running
    /// Scene wiring: while set and the opponent lives, the target is what it answers each frame (the
    /// player's current form, or none when the form is not one this opponent faces).
    std::function<engine::Transform*()> findTarget;
    float shellSpeed = 45.f; ///< metres per second a mech's volley flies at, aimed at the target
    /// Scene wiring: run once when it dies (the level counts it).
    std::function<void()> onDeath;

    /// Seconds of one firing cycle.
    static constexpr double kFiringCycle = 2.0;

    /// Sets what it aims at.
    void Target(engine::Transform* targ);
    /// Loses `damage` health, with no death check.
    void TakeDamage(int damage);
    /// Loses `damage` health and dies when none is left (nothing once health has run out).
    void ApplyDamage(int damage);
    /// Dies if its health has run out: a mech plays its death clip; every family stops and forgets its
    /// target.
    void OnDead();
    /// Walks towards the target.
    void PlayerMove();
    /// Fires: a mech stops and plays its firing clip; a mech or gun starts a firing cycle unless one runs.
    void PlayerShoot();
    /// Stops walking.
    void PlayerStopMove();
    /// Turns to the target: a mech about the vertical only, a gun fully.
    void LookAtTarget();
    /// A mech's volley: one projectile at every spawn point, flying at the target (ahead without one).
    void BulletSpawn();
    /// Does nothing.
    void WeaponPointing() {}
    /// Firing cycles started so far (the guns that shoot alongside count them).
    int firingCycles() const { return firingCycles_; }

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    engine::Routine MuzzleFlash();
    void playClip(const std::string& name);
    bool exploded_ = false;
    int firingCycles_ = 0;
};

} // namespace game
