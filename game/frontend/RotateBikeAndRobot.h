#pragma once
#include "engine/core/Component.h"

namespace game {

/// Turns its object by fixed angles about its own axes every frame (a display stand).
class RotateBikeAndRobot : public engine::Behaviour {
public:
    float x = 0; ///< degrees a frame about the own x axis
    float y = 0; ///< degrees a frame about the own y axis
    float z = 0; ///< degrees a frame about the own z axis

protected:
    void update() override;
};

} // namespace game
