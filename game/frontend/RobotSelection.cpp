/*
 * Supplies the robot-specific steps of CharacterSelection: the count and figures come from
 * GameManager, the display models from the resources folder, and the final pick goes to
 * MainUIHandler.
 */
#include "game/frontend/RobotSelection.h"

#include "engine/core/GameObject.h"
#include "game/data/GameManager.h"
#include "game/frontend/MainUIHandler.h"

namespace game {

void RobotSelection::onEnable() {
    // Set before the shared step runs; without a registry the earlier count stays.
    if (GameManager* manager = GameManager::Instance()) totalNoOfCharacter = manager->GetALLRobotsCount();
    CharacterSelection::onEnable();
}

std::vector<engine::Prefab> RobotSelection::LoadALLCharacters() {
    return templatesIn(kTemplates, "RobotSelection");
}

void RobotSelection::SetUIAccording() {
    GameManager* manager = GameManager::Instance();
    const RobotModelFly* record = manager ? manager->GetRobot(currentCharacter) : nullptr;
    // A missing record yields a default one, so the bars do not keep the previous robot's figures.
    model = record ? *record : RobotModelFly{};
    if (engine::GameObject* select = selectButton.get()) select->setActive(true);
}

void RobotSelection::FillDescriptionAccording() {
    fillBar(healthFillImage, model.health);
    fillBar(staminaFillImage, model.stamina);
    fillBar(healthRecoveryFillImage, model.healthRecovery);
    fillBar(staminaRecoveryFillImage, model.staminaRecovery);
}

void RobotSelection::OnSelect() {
    if (MainUIHandler* menu = MainUIHandler::Instance()) menu->robotSelection_SelectRobot(currentCharacter);
}

} // namespace game
