#include "game/frontend/RobotSelection.h"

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

void RobotSelection::onEnable() {
    if (GameManager* manager = GameManager::Instance()) totalNoOfCharacter = manager->GetALLRobotsCount();
    CharacterSelection::onEnable();
}

std::vector<engine::Prefab> RobotSelection::LoadALLCharacters() {
    std::vector<engine::Prefab> templates;
    for (const auto& prefab : engine::Resources::loadAll<engine::Prefab>(kTemplates))
        if (prefab) templates.push_back(*prefab);
    if (templates.empty())
        engine::Log::error("RobotSelection: there are no display models under \"" + std::string(kTemplates) + "\"");
    return templates;
}

void RobotSelection::SetUIAccording() {
    GameManager* manager = GameManager::Instance();
    const RobotModelFly* record = manager ? manager->GetRobot(currentCharacter) : nullptr;
    model = record ? *record : RobotModelFly{};
    if (engine::GameObject* select = selectButton.get()) select->setActive(true);
}

void RobotSelection::FillDescriptionAccording() {
    fill(healthFillImage, model.health);
    fill(staminaFillImage, model.stamina);
    fill(healthRecoveryFillImage, model.healthRecovery);
    fill(staminaRecoveryFillImage, model.staminaRecovery);
}

void RobotSelection::OnSelect() {
    if (MainUIHandler* menu = MainUIHandler::Instance()) menu->robotSelection_SelectRobot(currentCharacter);
}

} // namespace game
