#pragma once
#include "engine/core/Component.h"

namespace game {

/// Holds the three forms for scene buttons; its transform operations do nothing (the transformation
/// manager does the work).
class PlayerHandlerGamePlay : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> tpsPlayer;  ///< the robot
    engine::Ref<engine::GameObject> bike;       ///< the motorbike
    engine::Ref<engine::GameObject> flyingBike; ///< the flying bike

    void TransformToTps() {}  ///< does nothing
    void TransformToBike() {} ///< does nothing
    void TsformToFly() {}     ///< does nothing
    void Transform() {}       ///< does nothing
};

} // namespace game
