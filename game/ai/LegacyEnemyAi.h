#pragma once
#include <functional>
#include <string>

#include "engine/physics/Physics.h"
#include "game/ai/Enemy.h"

namespace game {

/// Names of the clips a soldier with a legacy animation component plays.
struct AnimationsLegacy {
    std::string death = "death";             ///< played once on death
    std::string walk = "walk";               ///< while chasing
    std::string run = "run";                 ///< not played by the soldier logic
    std::string idle = "idle";               ///< while waiting
    std::string shootCanon = "shootCanon";   ///< not played by the soldier logic
    std::string shootRocket = "shootRocket"; ///< while firing
};

/// The foot soldier of the garage gameplay: decides like `HumanoidAi` but checks its line of sight every
/// frame, does not fire back from afar when hit, plays named clips, and loses its own `damage` value per
/// hit whatever the hit carries. Its target is whatever `SetTarget` gave it while that object is active,
/// else what `findPlayer` answers.
class LegacyEnemyAi : public Enemy {
public:
    AnimationsLegacy animData;                        ///< the clips
    std::string animatorStae;                         ///< the current action: "idle", "walk" or "shoot"
    bool detect = false;                              ///< the target is in sight
    engine::LayerMask layermask = engine::kAllLayers; ///< not used
    /// Finds the player when there is no live target (default: the first active object tagged "Player").
    std::function<engine::Transform*()> findPlayer;

    /// A hit: the soldier loses its own `damage` value.
    void TakeDamage();
    /// The line-of-sight test from the head to the target.
    void CheckSight();

    void Move(engine::NavMeshAgent* agent = nullptr, engine::Transform* target = nullptr) override;
    void Stop(engine::NavMeshAgent* agent = nullptr) override;
    void Attack() override;
    void Dead() override;

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    void playClip(const std::string& name);
};

} // namespace game
