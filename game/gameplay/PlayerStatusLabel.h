#pragma once
#include "engine/core/Component.h"

namespace engine::ui {
class Text;
}

namespace game {

/// The HUD line beside the health bar: which form the player is in and its health ("BIKE  80 / 120").
class PlayerStatusLabel : public engine::Behaviour {
public:
    /// The label written.
    engine::Ref<engine::ui::Text> label;

    /// The line for the form shown now.
    static std::string statusLine();

protected:
    void update() override;
};

} // namespace game
