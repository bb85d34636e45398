/*
 * Creates the garage's display models from catalogue indices and builds the turntable. An index
 * becomes a file name, and one shared helper loads each file under a parent, places it and
 * switches it off, so a caller has to activate the model it wants to show. The returned lists
 * follow index order, so entry i is the model named by index i.
 */
#include "content/garage/GarageModels.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Model.h"
#include "game/frontend/RotateBikeAndRobot.h"

namespace content::garage {

namespace {
std::vector<engine::Ref<engine::GameObject>> models(engine::GameObject* parent, glm::vec3 offset, int count,
                                                    std::string (*file)(int), float yaw) {
    std::vector<engine::Ref<engine::GameObject>> out;
    const glm::quat turn = glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0));
    for (int i = 0; i < count; ++i) {
        engine::GameObject* model =
            engine::instantiateModel(engine::modelPath(file(i)), glm::vec3(0), turn, parent->transform());
        // Set after parenting, so the offset and turn are relative to the parent.
        model->transform()->setLocalPosition(offset);
        model->transform()->setLocalRotation(turn);
        model->setActive(false);
        out.emplace_back(model);
    }
    return out;
}
} // namespace

std::string carModelName(int index) {
    static const std::array<const char*, kDisplayCars> names = {"car_police", "car_sports", "car_van",
                                                                "car_pickup", "car_muscle", "car_suv"};
    // Indices past the end wrap round: 7 % 6 = 1 gives "car_sports".
    return names[static_cast<std::size_t>(index) % names.size()];
}

std::string robotModelName(int index) {
    // Wraps like the cars, but over five robots: index 5 gives "garage_robot_0" again.
    return "garage_robot_" + std::to_string(index % kDisplayRobots);
}

void setLayerInTree(engine::GameObject* root, int layer) {
    root->setLayer(layer);
    // Recurses to any depth; children added afterwards keep their own layer until this runs again.
    for (engine::GameObject* child : root->childObjects())
        setLayerInTree(child, layer);
}

engine::GameObject* buildTurntable(engine::GameObject* parent, float degreesPerFrame) {
    engine::instantiateModel(engine::modelPath("turntable"), glm::vec3(0), glm::quat(1, 0, 0, 0),
                             parent->transform())
        ->transform()
        ->setLocalPosition({0, 0, 0});
    // The top is a sibling of the turntable model, not its child, so the rotation component turns
    // only what is parented to the top.
    auto* top = engine::GameObject::create("parentObj");
    top->transform()->setParent(parent->transform(), false);
    top->transform()->setLocalPosition({0, 0.24f, 0});
    top->addComponent<game::RotateBikeAndRobot>()->y = degreesPerFrame;
    return top;
}

std::vector<engine::Ref<engine::GameObject>> carModels(engine::GameObject* parent, glm::vec3 offset) {
    return models(parent, offset, kDisplayCars, carModelName, 0);
}

std::vector<engine::Ref<engine::GameObject>> robotModels(engine::GameObject* parent, glm::vec3 offset) {
    return models(parent, offset, kDisplayRobots, robotModelName, 0);
}

} // namespace content::garage
