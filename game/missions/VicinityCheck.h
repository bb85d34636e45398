#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace game {

/// A marker that shows its first child only while one of the followed objects is within `distanceToOn`,
/// measured again every 2 s of game time. Hidden followed objects count too, so a form parked near the
/// marker keeps it shown. Which objects are followed is up to the kind of marker.
class VicinityCheck : public engine::Behaviour {
public:
    /// Seconds of game time between two measurements.
    static constexpr double kInterval = 2;

    std::string tagToFollow = "Player";              ///< kept for the scenes; not used
    engine::Ref<engine::GameObject> objectToDisable; ///< the marker's first child, found on the first frame
    float distanceToOn = 150.f;                      ///< metres within which the child shows
    std::vector<engine::Ref<engine::GameObject>> toFollow; ///< the objects measured, in order

protected:
    void start() override;
    /// Fills `toFollow` on the first frame.
    virtual void findFollowed() = 0;

private:
    engine::Routine Vicinity();
};

} // namespace game
