#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/gameplay/ControlsHelp.h"

namespace game {

/// The controls help of a gameplay scene: F1 (or the pause panel's "?") shows the active form's controls
/// on the keyboard and mouse, the gamepad and the touch screen, read from the binding table when it opens;
/// F1 again, or the panel's close button, hides it. Lives on an object that stays active (the HUD).
class ControlsHelpPanel : public engine::Behaviour {
public:
    /// The panel "controlsHelpPanel" (inactive while hidden).
    engine::Ref<engine::GameObject> panel;
    /// Its heading ("ROBOT CONTROLS").
    engine::Ref<engine::ui::Text> heading;
    /// One text per device, in the order of `ControlsHelp::forBody`.
    std::vector<engine::Ref<engine::ui::Text>> columns;
    /// The form the player drives now.
    std::function<Body()> activeBody;
    /// The changes of form the front end offers.
    std::vector<kits::touch::Action> changes;

    /// Shows the help of the active form.
    void OnHelp();
    /// Hides the help.
    void OnClose();
    /// Whether the help is showing.
    bool showing() const;

protected:
    void update() override;
};

} // namespace game
