#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class ParticleSystem;
} // namespace engine

namespace game {

/// The robot's sprint trail: glowing streaks left behind its feet and a jet of light off its back. The
/// component sits on the trail object that the combat effects show while sprinting; the emitters ride on
/// the robot's bones and run exactly while that object is shown, so the streaks end when the sprint does
/// (the last ones fade out where they were left).
class SprintTrail : public engine::Behaviour {
public:
    /// The emitters switched with the trail.
    std::vector<engine::Ref<engine::ParticleSystem>> emitters;

    /// Builds a hidden trail object for `character`: emitters on its "leftFoot", "rightFoot" and "chest"
    /// nodes (those it has; on the character itself when it has none).
    static engine::GameObject* create(engine::GameObject* character);

protected:
    void onEnable() override;
    void onDisable() override;
};

} // namespace game
