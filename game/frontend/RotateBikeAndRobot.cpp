#include "game/frontend/RotateBikeAndRobot.h"

#include "engine/core/Transform.h"

namespace game {

void RotateBikeAndRobot::update() {
    // a step per frame, as the stand is authored, not per second
    transform()->rotate({x, y, z});
}

} // namespace game
