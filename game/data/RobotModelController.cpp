/*
 * Reads a robot's price and dial figures from its record when asked, and carries a purchase from
 * the model's flag to the game state.
 */
#include "game/data/RobotModelController.h"

#include "game/data/CarModelController.h"
#include "game/data/GlobalGameManager.h"

namespace game {

// The other methods dereference the model unchecked, so a null one is replaced by an empty model.
RobotModelController::RobotModelController(std::unique_ptr<RobotModel> model)
    : model_(model ? std::move(model) : std::make_unique<RobotModel>()) {}

std::int32_t RobotModelController::getPrice() const {
    return recordPrice(model_->myHash);
}

// Refreshes the public member and returns a copy of it; until the first call the member holds
// zeros.
RobotSpecs RobotModelController::getCarSpecsStruct() {
    const auto& record = model_->myHash;
    carSpecs.energy = recordFigure(record, "energy");
    carSpecs.ammo = recordFigure(record, "ammo");
    carSpecs.fireRate = recordFigure(record, "fireRate");
    carSpecs.speed = recordFigure(record, "speed");
    return carSpecs;
}

void RobotModelController::buyThisRobot() {
    model_->isCarBought = true;
    if (auto* manager = GlobalGameManager::Instance()) {
        manager->gameStateController->buyThisItem(model_->key);
    }
}

} // namespace game
