#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace content::garage {

/// The model file of car `index` of the catalogue ("car_police", ...).
std::string carModelName(int index);
/// The model file of robot `index` of the catalogue ("garage_robot_0", ...).
std::string robotModelName(int index);
/// How many cars and robots have display models.
inline constexpr int kDisplayCars = 6;
inline constexpr int kDisplayRobots = 5;

/// The layer of models shown inside interface panels: only the panels' own cameras draw it.
inline constexpr int kDisplayLayer = 21;
/// Puts `root` and everything under it on `layer`.
void setLayerInTree(engine::GameObject* root, int layer);

/// A shipped turntable under `parent` with a turning top that spins `degreesPerFrame`; answers the top.
engine::GameObject* buildTurntable(engine::GameObject* parent, float degreesPerFrame);
/// One hidden model of every car on `parent` at `offset`, by catalogue index.
std::vector<engine::Ref<engine::GameObject>> carModels(engine::GameObject* parent, glm::vec3 offset);
/// One hidden model of every robot on `parent` at `offset`, by catalogue index.
std::vector<engine::Ref<engine::GameObject>> robotModels(engine::GameObject* parent, glm::vec3 offset);

} // namespace content::garage
