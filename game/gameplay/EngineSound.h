#pragma once
#include <memory>

#include "engine/core/Component.h"

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

namespace game {

/// A looping motor sound whose pitch and volume follow the speed of its object's body (the motorbike's
/// engine, the flying bike's jet). It plays while its object is shown.
class EngineSound : public engine::Behaviour {
public:
    float idlePitch = 0.8f;   ///< pitch standing still
    float topPitch = 2.1f;    ///< pitch at `topSpeed`
    float topSpeed = 38.f;    ///< metres per second
    float idleVolume = 0.35f; ///< volume standing still
    float topVolume = 0.8f;   ///< volume at `topSpeed`

protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;
};

} // namespace game
