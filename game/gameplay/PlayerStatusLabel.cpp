/*
 * Builds the player's HUD line once per update and writes it to a text label, along with a count
 * of destroyed targets. Health comes from whichever health component the current player object
 * carries, passes through a readout kept for that object, and is followed by ride figures in the
 * non-robot states. The remembered object and start position carry over between calls, so building
 * the line also changes state.
 */
#include "game/gameplay/PlayerStatusLabel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/frontend/HealthReadout.h"
#include "game/gameplay/PlayerHealthBike.h"
#include "game/gameplay/PlayerStateManager.h"
#include "game/gameplay/PracticeTarget.h"
#include "kits/shooter/ThirdPersonController.h"

namespace game {

std::string PlayerStatusLabel::statusLine() {
    PlayerStateManager* m = PlayerStateManager::Instance();
    if (!m || !m->currentPlayer) return "";
    float now = 0, max = 0;
    std::string form = "ROBOT";
    engine::GameObject* p = m->currentPlayer.get();
    if (auto* c = p->getComponent<kits::shooter::ThirdPersonController>()) {
        now = c->currentHealth;
        max = c->maxHealth;
    } else if (auto* h = p->getComponent<PlayerHealthBike>()) {
        now = h->currentHealth;
        max = h->startingHealth;
        form = m->currentState() == PlayerState::BIKE ? "BIKE" : "FLYING BIKE";
    }
    // Keyed by object, so each form keeps its own readout when the player switches away and back.
    HealthReadout& readout = readouts_[p];
    readout.read(now, max);
    std::string line = readout.line(form);
    // A different player object restarts the distance, even when returning to a form used before.
    // The comparison runs for the robot too, so going from bike to robot and back to the bike
    // starts again from zero.
    if (form_.get() != p) {
        form_ = p;
        start_ = p->transform()->position();
    }
    if (m->currentState() != PlayerState::TPS) {
        const glm::vec3 here = p->transform()->position();
        float speed = 0;
        if (auto* rb = p->getComponent<engine::Rigidbody>()) speed = glm::length(rb->velocity());
        // Straight-line ground distance from the start point, not path length: riding a full loop
        // brings it back to 0.
        const float ridden = glm::length(glm::vec2(here.x - start_.x, here.z - start_.z));
        // 15 m/s shows as 54 km/h. Speed is rounded, while distance is cut to whole metres, so
        // 112.9 reads 112.
        line += "  ·  " + std::to_string(static_cast<int>(std::round(speed * 3.6f))) + " km/h  ·  " +
                std::to_string(static_cast<int>(ridden)) + " m";
        if (m->currentState() == PlayerState::FLYINGBIKE)
            line += "  ·  ALT " + std::to_string(static_cast<int>(std::round(here.y))) + " m";
    }
    return line;
}

void PlayerStatusLabel::update() {
    if (!label) return;
    const std::string line = statusLine();
    if (label->text() != line) label->setText(line);
    if (targetsLabel) {
        const std::string t = "TARGETS " + std::to_string(PracticeTarget::destroyedTotal());
        if (targetsLabel->text() != t) targetsLabel->setText(t);
    }
}

} // namespace game
