/*
 * Polls the mission each frame: while it is active, time the tagged player spends within the
 * radius adds to the hold, and a full hold completes the mission. Leaving the radius pauses the
 * hold without losing it.
 */
#include "game/missions/CapturePoint.h"

#include <algorithm>
#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/missions/SemiMission.h"
#include "game/ui_framework/ZunMessagingSystem.h"

namespace game {

void CapturePoint::update() {
    const bool running = mission && mission->isActive;
    const auto& children = transform()->children();
    if (!children.empty() && children.front()->gameObject()->activeSelf() != running)
        children.front()->gameObject()->setActive(running);
    if (!running) {
        shown_ = false;
        return;
    }
    // A changed run number reveals a restart even if no frame saw the mission inactive in between.
    if (mission->runs() != run_) {
        run_ = mission->runs();
        held_ = 0;
        shown_ = false;
    }
    const auto* player = engine::GameObject::findWithTag("Player");
    if (player && glm::distance(player->transform()->position(), transform()->position()) <= radius)
        held_ = std::min(holdSeconds, held_ + engine::Time::deltaTime());
    // A false result leaves the flag clear, so the next frame asks again.
    if (!shown_) {
        // the live value reads the hold as it grows
        engine::Ref<CapturePoint> self(this);
        // Fractions are cut off: 12.7 held of 20 reads "12/20s".
        shown_ = mission->showProgress("Point Held %=", [self] {
            if (!self) return std::optional<std::string>("");
            return std::optional<std::string>(std::to_string(static_cast<int>(self->held())) + "/" +
                                              std::to_string(static_cast<int>(self->holdSeconds)) + "s");
        });
    }
    if (held_ >= holdSeconds) mission->OnCompleteCurrentMission();
}

} // namespace game
