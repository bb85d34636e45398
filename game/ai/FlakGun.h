#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"

namespace game {

class MechEnemyAi;

/// The shells of a gun turret (an anti-aircraft gun, a battleship's turret): each firing cycle its
/// opponent starts sends one shell from the muzzle at the target, aimed a little ahead of it. A turret on a
/// carrier (a ship's hull) falls silent when the carrier is destroyed.
class FlakGun : public engine::Behaviour {
public:
    engine::Ref<MechEnemyAi> gun;          ///< the turret's opponent; its firing cycles set the pace
    engine::Ref<MechEnemyAi> carrier;      ///< what carries the turret, or none
    engine::Ref<engine::Transform> muzzle; ///< where shells leave
    engine::Prefab shell;                  ///< the shell (a projectile)
    float speed = 60.f;                    ///< metres per second
    float lead = 0.35f;                    ///< seconds of the target's motion aimed ahead

    /// Shells fired so far.
    int fired() const { return fired_; }

protected:
    void update() override;

private:
    int cycles_ = 0;
    glm::vec3 lastTarget_{0.f};
    engine::Ref<engine::Transform> lastTargetRef_;
    int fired_ = 0;
};

} // namespace game
