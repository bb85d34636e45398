#pragma once
#include <memory>

#include "engine/core/Component.h"

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

namespace game {

/// Footsteps of the robot: a step sound at a pace that follows its speed while it is on the ground.
class FootstepSounds : public engine::Behaviour {
public:
    /// The step sound.
    std::shared_ptr<engine::AudioClip> step;
    float strideMetres = 1.6f; ///< distance between two steps

protected:
    void update() override;

private:
    float travelled_ = 0;
};

} // namespace game
