#include "game/frontend/BikeSelection.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/Image.h"
#include "game/data/GameManager.h"
#include "game/frontend/MainUIHandler.h"

namespace game {

namespace {

void fill(const engine::Ref<engine::ui::Image>& bar, float amount) {
    if (engine::ui::Image* image = bar.get()) image->setFillAmount(amount);
}

} // namespace

void BikeSelection::onEnable() {
    if (GameManager* manager = GameManager::Instance()) totalNoOfCharacter = manager->GetAllBikesCount();
    CharacterSelection::onEnable();
}

std::vector<engine::Prefab> BikeSelection::LoadALLCharacters() {
    std::vector<engine::Prefab> templates;
    for (const auto& prefab : engine::Resources::loadAll<engine::Prefab>(kTemplates))
        if (prefab) templates.push_back(*prefab);
    if (templates.empty())
        engine::Log::error("BikeSelection: there are no display models under \"" + std::string(kTemplates) + "\"");
    return templates;
}

void BikeSelection::SetUIAccording() {
    GameManager* manager = GameManager::Instance();
    const BikeModel* record = manager ? manager->GetBike(currentCharacter) : nullptr;
    bikeModel = record ? *record : BikeModel{};
    if (engine::GameObject* select = selectButton.get()) select->setActive(true);
}

void BikeSelection::FillDescriptionAccording() {
    fill(accelerationFillImage, bikeModel.acceleration);
    fill(brakingPowerFillImage, bikeModel.brakingPower);
    fill(topSpeedFillImage, bikeModel.topSpeed);
    fill(handlingFillImage, bikeModel.handling);
}

void BikeSelection::OnSelect() {
    if (MainUIHandler* menu = MainUIHandler::Instance()) menu->bikeSelection_CharacterSelect(currentCharacter);
}

} // namespace game
