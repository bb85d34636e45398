#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/ai/Waypoint.h"

namespace game {

/// Collects every waypoint marker of the scene on its first frame.
class WaypointManager : public engine::Behaviour {
public:
    std::vector<engine::Ref<Waypoint>> Waypoints; ///< the scene's markers

protected:
    void start() override;
};

} // namespace game
