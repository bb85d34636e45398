#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/frontend/MainMenuUIHandler.h"

namespace engine {
class Camera;
class GameObject;
namespace ui {
class Image;
class Text;
} // namespace ui
} // namespace engine

namespace game {

/// A pop-up that presents one car with its model, name and four bars that fill in two seconds, and offers
/// to unlock and equip it for its price or to go back; the opener's callback hears the answer. It lives
/// under the persistent interface, so play can use it too.
class UnlockItemManager : public engine::Behaviour {
public:
    /// The opener's callback: true when the item was unlocked.
    using CloseAction = std::function<void(bool)>;

    /// Full-scale values of the four bars.
    std::array<std::int32_t, 5> maxNumbers{100, 100, 100, 100, 100};
    engine::Ref<engine::GameObject> rootPanel;     ///< the pop-up's root layer
    engine::Ref<engine::GameObject> allItemsPanel; ///< the layer of both kinds of item
    engine::Ref<engine::GameObject> carPanel;      ///< the car's layer
    engine::Ref<engine::GameObject> robotPanel;    ///< the robot's layer
    /// Car display models by catalogue index.
    std::vector<engine::Ref<engine::GameObject>> allCars;
    /// Robot display models by catalogue index.
    std::vector<engine::Ref<engine::GameObject>> allRobots;
    /// The title (the item's name).
    engine::Ref<engine::ui::Text> windowTitle;
    engine::Ref<engine::ui::Image> carFillBarA;   ///< car bar: engine
    engine::Ref<engine::ui::Image> carFillBarB;   ///< car bar: speed
    engine::Ref<engine::ui::Image> carFillBarC;   ///< car bar: grip
    engine::Ref<engine::ui::Image> carFillBarD;   ///< car bar: acceleration
    engine::Ref<engine::ui::Image> robotFillBarA; ///< robot bar
    engine::Ref<engine::ui::Image> robotFillBarB; ///< robot bar
    engine::Ref<engine::ui::Image> robotFillBarC; ///< robot bar
    engine::Ref<engine::ui::Image> robotFillBarD; ///< robot bar
    /// `car` while a car is presented; the other values unlock a robot.
    PanelState panelState = PanelState::car;
    /// The opener's callback; none when idle.
    CloseAction popupCloseAction;
    /// The camera that draws the pop-up's models, shown while it is open (a setting).
    engine::Ref<engine::GameObject> modelCamera;

    /// Presents a car.
    void showCarPanelWithModel(const std::string& carKey, CloseAction actionClose);
    /// Presenting a robot is not offered: does nothing.
    void showRobotPanelWithModel(const std::string& robotKey);
    /// Unlocks and equips the item presented and answers true; when the coins are short it asks
    /// "NOT ENOUGH MONEY" instead and changes nothing.
    void unlockButtonPressed();
    /// Closes and answers false.
    void backButtonPressed();
    /// Shows car model `carNum` only.
    void turnOnCar(int carNum);
    /// Shows robot model `robotNum` only.
    void turnOnRobot(int robotNum);
    /// Sets the camera that draws the pop-up in play.
    void setCamera(engine::Camera* camera);
    /// Back to idle: every layer and model hidden, bars at 0, no item and no callback.
    void cleanup();

    /// The key of the item presented; empty when idle.
    const std::string& currentItem() const { return currentItemKey; }
    /// The camera set by `setCamera`, or none.
    engine::Camera* camera() const { return camera_.get(); }

protected:
    /// Answers the by-name message "ShowCarPanel" with a car key (scripts open the pop-up with it).
    void awake() override;
    void start() override;
    void onDisable() override;

private:
    std::string currentItemKey;
    engine::Ref<engine::Camera> camera_;
};

} // namespace game
