/*
 * Supplies the bike-specific steps of the shared selection screen, with records and count from the
 * game manager and display models from a resources folder. The bars are drawn from the record
 * copied for the current bike, so that copy has to be refreshed before the bars are filled.
 */
#include "game/frontend/BikeSelection.h"

#include "engine/core/GameObject.h"
#include "game/data/GameManager.h"
#include "game/frontend/MainUIHandler.h"

namespace game {

void BikeSelection::onEnable() {
    if (GameManager* manager = GameManager::Instance()) totalNoOfCharacter = manager->GetAllBikesCount();
    CharacterSelection::onEnable();
}

std::vector<engine::Prefab> BikeSelection::LoadALLCharacters() {
    return templatesIn(kTemplates, "BikeSelection");
}

// Without a manager or a record for this index, a default record replaces the previous bike's
// figures, so these do not linger on the bars.
void BikeSelection::SetUIAccording() {
    GameManager* manager = GameManager::Instance();
    const BikeModel* record = manager ? manager->GetBike(currentCharacter) : nullptr;
    bikeModel = record ? *record : BikeModel{};
    if (engine::GameObject* select = selectButton.get()) select->setActive(true);
}

void BikeSelection::FillDescriptionAccording() {
    fillBar(accelerationFillImage, bikeModel.acceleration);
    fillBar(brakingPowerFillImage, bikeModel.brakingPower);
    fillBar(topSpeedFillImage, bikeModel.topSpeed);
    fillBar(handlingFillImage, bikeModel.handling);
}

void BikeSelection::OnSelect() {
    if (MainUIHandler* menu = MainUIHandler::Instance())
        menu->bikeSelection_CharacterSelect(currentCharacter);
}

} // namespace game
