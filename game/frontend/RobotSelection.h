#pragma once
#include <string_view>

#include "engine/core/Object.h"
#include "game/data/RobotModelFly.h"
#include "game/frontend/CharacterSelection.h"

namespace engine::ui {
class Image;
}

namespace game {

/// The robot screen: the robots' display models from the resources folder "Shop/Characters", their figures
/// from the campaign registry.
class RobotSelection : public CharacterSelection {
public:
    /// The resources folder of the display models.
    static constexpr std::string_view kTemplates = "Shop/Characters";
    /// The record of the robot on show.
    RobotModelFly model;
    engine::Ref<engine::ui::Image> healthFillImage;          ///< bar of `health`
    engine::Ref<engine::ui::Image> staminaFillImage;         ///< bar of `stamina`
    engine::Ref<engine::ui::Image> healthRecoveryFillImage;  ///< bar of `healthRecovery`
    engine::Ref<engine::ui::Image> staminaRecoveryFillImage; ///< bar of `staminaRecovery`

    /// Hands the robot on show to the menu.
    void OnSelect() override;

protected:
    /// Takes the robot count from the registry, then runs the shared step.
    void onEnable() override;
    void SetUIAccording() override;
    void FillDescriptionAccording() override;
    std::vector<engine::Prefab> LoadALLCharacters() override;
};

} // namespace game
