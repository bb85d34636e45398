#pragma once
// The three forms of the player, built bare (no models, no city) for the gameplay tests.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/testing/TestWorld.h"
#include "game/gameplay/PlayerHealthBike.h"
#include "game/gameplay/PlayerStateManager.h"
#include "game/gameplay/RobotCharacterController.h"
#include "kits/minimap/MinimapView.h"
#include "kits/vehicles/VehicleSetup.h"
#include "tests/kits/KitFixtures.h"

namespace gameplay_test {

/// Lines of the log equal to `text`.
inline int countLines(engine::testing::TestWorld& tw, const std::string& text) {
    const auto& lines = tw.log().lines();
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const engine::LogLine& l) { return l.text == text; }));
}

/// Three robots, three motorbikes and three flying bikes under a transformation manager with a minimap.
struct Forms {
    std::vector<engine::GameObject*> robots, bikes, flyBikes;
    game::PlayerStateManager* manager = nullptr;
    kits::minimap::MinimapView* map = nullptr;

    /// Builds them on flat ground; `registry` puts a campaign registry with those choices in the scene first.
    explicit Forms(int chosenRobot = -1, int chosenBike = -1);
    game::RobotCharacterController* robot(int i = 0) const {
        return robots[static_cast<std::size_t>(i)]->getComponent<game::RobotCharacterController>();
    }
    game::PlayerHealthBike* bikeHealth(int i = 0) const {
        return bikes[static_cast<std::size_t>(i)]->getComponent<game::PlayerHealthBike>();
    }
    game::PlayerHealthBike* flyHealth(int i = 0) const {
        return flyBikes[static_cast<std::size_t>(i)]->getComponent<game::PlayerHealthBike>();
    }
};

} // namespace gameplay_test
