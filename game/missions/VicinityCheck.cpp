/*
 * An endless routine shows or hides the marker's child by distance; `start` finds the child and
 * fills the list before launching it.
 */
#include "game/missions/VicinityCheck.h"

#include <glm/glm.hpp>

#include "engine/core/Transform.h"

namespace game {

void VicinityCheck::start() {
    const auto& children = transform()->children();
    if (!children.empty()) objectToDisable = children.front()->gameObject();
    findFollowed();
    startRoutine(Vicinity());
}

engine::Routine VicinityCheck::Vicinity() {
    for (;;) {
        // Hidden first, then shown again in the same pass if something is near; there is no wait
        // between the two.
        if (objectToDisable) objectToDisable->setActive(false);
        const glm::vec3 here = transform()->position();
        for (const auto& followed : toFollow) {
            if (!followed) continue;
            if (glm::distance(followed->transform()->position(), here) < distanceToOn) {
                if (objectToDisable) objectToDisable->setActive(true);
                // One object in range is enough, so the rest are not measured.
                break;
            }
        }
        co_await engine::waitSeconds(kInterval);
    }
}

} // namespace game
