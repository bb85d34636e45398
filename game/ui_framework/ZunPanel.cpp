/*
 * Gives the message and button handlers empty bodies, so a panel that does not override them
 * ignores both.
 */
#include "game/ui_framework/ZunPanel.h"

namespace game {

void ZunPanel::initMessageWithParameters(const std::string&, const std::string&, std::function<void()>,
                                         std::function<void()>, std::function<void(bool)>) {}
void ZunPanel::okButtonPressed() {}
void ZunPanel::crossButtonPressed() {}

} // namespace game
