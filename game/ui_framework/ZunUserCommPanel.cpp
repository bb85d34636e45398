/*
 * Holds one empty body; calling it leaves both stored positions unchanged.
 */
#include "game/ui_framework/ZunUserCommPanel.h"

namespace game {

void ZunUserCommPanel::setupOutSideInsidePositions() {}

} // namespace game
