#pragma once
#include "game/missions/VicinityCheck.h"

namespace game {

/// A destination marker of the car game: its first child shows while the player's car or robot is within
/// 150 m. The scene (or the player's manager) puts the car and the robot into `toFollow`; left empty, the
/// marker follows every object tagged `tagToFollow` at its first frame.
class ArrowsVicinityCheck : public VicinityCheck {
public:
    ArrowsVicinityCheck() { distanceToOn = 150.f; }

protected:
    void findFollowed() override;
};

} // namespace game
