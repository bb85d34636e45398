#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
class Text;
} // namespace ui
} // namespace engine

namespace game {

/// The garage's top bar: coin and fuel counters, the coins still missing for the next locked car and
/// robot, the panel title and the back button; in play it also shows the health bar. It switches between
/// its menu and its gameplay layout when the active scene changes.
class HudPanelHandler : public engine::Behaviour {
public:
    /// The coin balance.
    engine::Ref<engine::ui::Text> coinText;
    /// The fuel (nitro) balance.
    engine::Ref<engine::ui::Text> fuelText;
    /// Coins to go to the next locked car.
    engine::Ref<engine::ui::Text> carCoinsToGo;
    /// Coins to go to the next locked robot.
    engine::Ref<engine::ui::Text> robotCoinsToGo;
    /// The hint boxes: part of the menu layout, hidden in play where the minimap takes their corner.
    std::vector<engine::Ref<engine::GameObject>> hintBoxes;
    /// The health bar group, shown in play.
    engine::Ref<engine::GameObject> powerPanel;
    /// The health bar's fill, driven by the player's health in play.
    engine::Ref<engine::ui::Image> powerPanelFiller;
    /// The whole top bar.
    engine::Ref<engine::GameObject> hudPanel;
    /// The panel title.
    engine::Ref<engine::ui::Text> windowTitle;
    /// The back button.
    engine::Ref<engine::GameObject> backButton;

    /// Rewrites the counters and the two hints from the game state and the catalogues.
    void refreshView();
    /// Sets the title, or clears it when `title` is none.
    void changeTitle(std::optional<std::string> title);
    /// Shows the top bar, with the back button or without it.
    void showHudPanel(bool shouldShowBackButton);
    /// Hides the top bar.
    void hideHudPanel();
    /// The back button: back to the garage menu's welcome panel.
    void backButtonPressed();

    /// A hint: the distance between `coins` and `price` in bold yellow, a line break, and `name`.
    static std::string coinsToGoText(std::int32_t coins, std::int32_t price, const std::string& name);

protected:
    void onEnable() override;
    void start() override;

private:
    void sceneChanged(const std::string& sceneName);
    engine::Subscription sceneChange_;
};

} // namespace game
