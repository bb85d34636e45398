/*
 * Polls the level controller every frame and writes the label only when the line has changed.
 */
#include "game/gameplay/EnemiesLeftLabel.h"

#include <algorithm>

#include "engine/ui/Text.h"
#include "game/gameplay/GamePlayHandler.h"

namespace game {

std::string EnemiesLeftLabel::line() {
    auto* level = GamePlayHandler::Instance();
    if (!level || !level->levelStarted()) return "";
    // The remaining count is held at 0 or above, so -1 of 3 reads "0 / 3".
    return "ENEMIES " + std::to_string(std::max(0, level->remaningEnemies)) + " / " +
           std::to_string(level->totalEnemies);
}

void EnemiesLeftLabel::update() {
    if (!label) return;
    const std::string t = line();
    if (label->text() != t) label->setText(t);
}

} // namespace game
