/*
 * Gives the effect's run step an empty body, so calling it changes nothing.
 */
#include "game/ui_framework/ZunUIEffects.h"

namespace game {

void ZunUIEffects::runTween() {}

} // namespace game
