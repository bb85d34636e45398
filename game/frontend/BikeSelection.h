#pragma once
#include <string_view>

#include "engine/core/Object.h"
#include "game/data/BikeModel.h"
#include "game/frontend/CharacterSelection.h"

namespace engine::ui {
class Image;
}

namespace game {

/// The bike screen: the bikes' display models from the resources folder "Shop/Bikes", their figures
/// from the campaign registry.
class BikeSelection : public CharacterSelection {
public:
    /// The resources folder of the display models.
    static constexpr std::string_view kTemplates = "Shop/Bikes";
    /// The record of the bike on show.
    BikeModel bikeModel;
    engine::Ref<engine::ui::Image> accelerationFillImage; ///< bar of `acceleration`
    engine::Ref<engine::ui::Image> brakingPowerFillImage; ///< bar of `brakingPower`
    engine::Ref<engine::ui::Image> topSpeedFillImage;     ///< bar of `topSpeed`
    engine::Ref<engine::ui::Image> handlingFillImage;     ///< bar of `handling`

    /// Hands the bike on show to the menu.
    void OnSelect() override;

protected:
    /// Takes the bike count from the registry, then runs the shared step.
    void onEnable() override;
    void SetUIAccording() override;
    void FillDescriptionAccording() override;
    std::vector<engine::Prefab> LoadALLCharacters() override;
};

} // namespace game
