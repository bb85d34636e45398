#pragma once
#include "engine/core/Component.h"

namespace game {

class KilometersHandler;

/// Tells the kilometre counter when the player's car starts and stops moving (faster than 1 m/s, in car
/// form).
class CarMovementWatcher : public engine::Behaviour {
public:
    /// Speed above which the car counts as moving, metres per second.
    static constexpr float kMoving = 1.f;

    engine::Ref<KilometersHandler> kilometers; ///< the counter told

protected:
    void fixedUpdate() override;
};

} // namespace game
