#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "content/city/City.h"
#include "engine/core/Prefab.h"
#include "game/gameplay/SoldierPlacement.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
}
} // namespace engine
namespace game {
class PlayerControlsInput;
class CursorLockHide;
} // namespace game
namespace kits::minimap {
class MinimapView;
}

namespace content::campaign {

/// The buildings of a city built by `city::buildCity`, as boxes.
std::vector<game::SoldierPlacement::Box> buildingBoxes(engine::GameObject* cityRoot);

/// The spawn places of every level in the city under `cityRoot` (see `game::SoldierPlacement`):
/// `enemiesPerLevel[n]` places for level n in its district (see `levelDistrict`), facing its start.
std::vector<std::vector<game::SoldierPlacement::Place>>
levelSpawnPlaces(engine::GameObject* cityRoot, const std::vector<int>& enemiesPerLevel);

/// What the gameplay scene hands to the level flow: the HUD and its pause wiring, the city, the map.
struct LevelSceneParts {
    engine::GameObject* hud = nullptr;             ///< the HUD canvas
    engine::GameObject* cityRoot = nullptr;        ///< the generated city
    engine::GameObject* pausePanel = nullptr;      ///< the HUD's pause panel
    engine::ui::Button* pauseButton = nullptr;     ///< the HUD's "OnPause" button
    engine::ui::Button* resumeButton = nullptr;    ///< the pause panel's "OnResume" button
    game::PlayerControlsInput* input = nullptr;    ///< the pause key's owner
    game::CursorLockHide* cursor = nullptr;        ///< frees the pointer while a panel is up
    kits::minimap::MinimapView* minimap = nullptr; ///< the corner map
};

/// Adds the campaign level to the gameplay scene: the level controller with its soldier templates and spawn
/// points, the objective panel, the pause, completion, failure, revive and rate-us panels, the ad
/// countdowns, the enemies-left label and the objective arrow.
void addLevelFlow(const LevelSceneParts& parts);

} // namespace content::campaign
