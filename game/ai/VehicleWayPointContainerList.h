#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace game {

/// The city's road routes: each AI car picks the route container nearest to it when it is enabled.
class VehicleWayPointContainerList : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Transform>>
        list;                                 ///< the route containers (their children are the waypoints)
    engine::Ref<engine::GameObject> endPoint; ///< kept for the scenes; not used

    /// The list made most recently, or null.
    static VehicleWayPointContainerList* instance();

    /// Drops the entries of `enemies` whose objects are gone (in place) and answers the nearest live one
    /// to `fromThis`; the earlier entry wins a tie; none for an empty list.
    static engine::Transform* GetClosestEnemy(std::vector<engine::Ref<engine::Transform>>& enemies,
                                              const engine::Transform* fromThis);
    /// Does nothing.
    void SpawnEnsdPoint(engine::Transform*) {}

protected:
    void awake() override;
    void onDestroy() override;
};

} // namespace game
