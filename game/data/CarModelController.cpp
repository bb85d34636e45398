/*
 * Turns a catalogue record into a price and dial figures on demand, and passes a purchase on to
 * the saved game state. The free functions share one rule: an absent key quietly gives 0, while a
 * value of the wrong kind gives 0 with an error line.
 */
#include "game/data/CarModelController.h"

#include "engine/core/Log.h"
#include "game/data/GlobalGameManager.h"
#include "game/data/HashTableDB.h"

namespace game {

float recordFigure(const std::shared_ptr<kits::plist::Table>& record, std::string_view key) {
    auto value = HashTableDB::getValueForKey(record, key);
    if (!value) {
        return 0.0f;
    }
    if (auto number = HashTableDB::readWholeNumber(*value)) {
        return static_cast<float>(*number);
    }
    // A value that is turned down as a whole number still gets a chance as a real one; a price has
    // no such second try.
    if (auto real = value->asReal()) {
        return *real;
    }
    engine::Log::error("Figure \"" + std::string(key) + "\" holds " + value->describe() + ", not a number");
    return 0.0f;
}

std::int32_t recordPrice(const std::shared_ptr<kits::plist::Table>& record) {
    auto value = HashTableDB::getValueForKey(record, "price");
    if (!value) {
        return 0;
    }
    if (auto number = HashTableDB::readWholeNumber(*value)) {
        return *number;
    }
    engine::Log::error("Price holds " + value->describe() + ", not a whole number");
    return 0;
}

// Replacing null with an empty model lets the other methods use model_ without a check.
CarModelController::CarModelController(std::unique_ptr<CarModel> model)
    : model_(model ? std::move(model) : std::make_unique<CarModel>()) {}

std::int32_t CarModelController::getPrice() const {
    return recordPrice(model_->myHash);
}

CarSpecs CarModelController::getCarSpecsStruct() {
    const auto& record = model_->myHash;
    carSpecs.engine = recordFigure(record, "speed");
    carSpecs.speed = recordFigure(record, "speed");
    carSpecs.grip = recordFigure(record, "grip");
    carSpecs.acceleration = recordFigure(record, "acceleration");
    return carSpecs;
}

void CarModelController::buyThisCar() {
    // Set whether or not a manager exists; without one, the purchase stays in this model alone.
    model_->isCarBought = true;
    if (auto* manager = GlobalGameManager::Instance()) {
        manager->gameStateController->buyThisItem(model_->carKey);
    }
}

} // namespace game
