#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

/// The garage menu's welcome panel: the equipped car's figures, the bottom bar, and the gift button.
class MainMenuPanelHandler : public engine::Behaviour {
public:
    /// Extra buttons of the welcome panel; entry 1 is the gift button.
    std::vector<engine::Ref<engine::GameObject>> mainMenuVideoButtons;

    /// Refreshes the welcome panel as it opens.
    virtual void panelEnabled();
    /// The gift button: hides itself and opens a random gift.
    void achievementsButtonPressed();
    /// Does nothing.
    void snapButtonPressed() {}
};

} // namespace game
