#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace engine::ui {
class Text;
}
namespace kits::vehicles {
class RaycastVehicle;
}

namespace game {

/// Watches the player's car every physics step: distance driven in the car earns fuel (1 per 8 m, paid
/// in lumps past 10 m), each drift pays 30 coins a second when it ends, and the drift and airborne times
/// are shown while they last (hidden again 2 s after).
class StuntAndDistanceManager : public engine::Behaviour {
public:
    std::vector<engine::Ref<kits::vehicles::RaycastVehicle>> allCars; ///< the player's cars
    float distanceTravelled = 0;                                      ///< metres towards the next fuel
    float driftTime = 0;                                              ///< seconds of the present drift
    float flyTime = 0;                                                ///< seconds of the present jump
    engine::Ref<engine::GameObject> driftTimeUI;                      ///< shown while drifting
    engine::Ref<engine::GameObject> flyTimeUI;                        ///< shown while airborne
    engine::Ref<engine::ui::Text> driftText;                          ///< the drift time ("2.5m")
    engine::Ref<engine::ui::Text> flytext;                            ///< the airborne time ("1.2s")

    /// Hides the drift display.
    void cooldownDrift();
    /// Hides the airborne display.
    void cooldownFly();
    /// The car watched, or null.
    kits::vehicles::RaycastVehicle* currentCar() const { return currentCar_.get(); }

protected:
    void fixedUpdate() override;

private:
    engine::Ref<kits::vehicles::RaycastVehicle> currentCar_;
};

} // namespace game
