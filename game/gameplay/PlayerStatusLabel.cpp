#include "game/gameplay/PlayerStatusLabel.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/gameplay/PlayerHealthBike.h"
#include "game/gameplay/PlayerStateManager.h"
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
    return form + "  " + std::to_string(static_cast<int>(std::ceil(now))) + " / " +
           std::to_string(static_cast<int>(std::round(max)));
}

void PlayerStatusLabel::update() {
    if (!label) return;
    const std::string line = statusLine();
    if (label->text() != line) label->setText(line);
}

} // namespace game
