/*
 * Keeps one class-wide current list and finds the transform closest to a given one. Waking stores
 * the list in the shared slot and destruction empties it. The search is static and reads only its
 * arguments, so it needs no current list.
 */
#include "game/ai/VehicleWayPointContainerList.h"

#include <algorithm>
#include <glm/glm.hpp>
#include <limits>

#include "engine/core/ClassWide.h"

namespace game {

VehicleWayPointContainerList* VehicleWayPointContainerList::instance() {
    return engine::classWideInstance<VehicleWayPointContainerList>().get();
}

void VehicleWayPointContainerList::awake() {
    engine::classWideInstance<VehicleWayPointContainerList>() = this;
}

void VehicleWayPointContainerList::onDestroy() {
    // A list that woke later may have taken the slot, so it is emptied only while it still holds
    // this one.
    auto& r = engine::classWideInstance<VehicleWayPointContainerList>();
    if (r.get() == this) r = nullptr;
}

engine::Transform*
VehicleWayPointContainerList::GetClosestEnemy(std::vector<engine::Ref<engine::Transform>>& enemies,
                                              const engine::Transform* fromThis) {
    // Done even when `fromThis` is null; afterwards the loop can dereference each entry unchecked.
    enemies.erase(std::remove_if(enemies.begin(), enemies.end(), [](const auto& e) { return !e; }),
                  enemies.end());
    if (!fromThis) return nullptr;
    engine::Transform* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const auto& e : enemies) {
        const glm::vec3 d = e->position() - fromThis->position();
        // Squared lengths rank like lengths, so no root is taken: offsets (3,0,4) and (0,0,6) give
        // 25 and 36, and the first wins.
        const float squared = glm::dot(d, d);
        if (squared < bestDistance) {
            bestDistance = squared;
            best = e.get();
        }
    }
    return best;
}

} // namespace game
