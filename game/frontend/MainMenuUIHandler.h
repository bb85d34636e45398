#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

class GaragePanelHandlerCars;
class GaragePanelHandlerRobots;
class MainMenuPanelHandler;

/// The panels of the garage menu; the value indexes `MainMenuUIHandler::allPanels`.
enum class PanelType : std::int32_t {
    mainPanel = 0,   ///< "Welcome Officer"
    garagePanel = 1, ///< "Car Garage"
    robotPanel = 2,  ///< "Robot Hanger"
    shopPanel = 3,   ///< "Shop" (the overlay of the persistent interface)
};

/// Which display stand of the garage menu is in use.
enum class PanelState : std::int32_t {
    car = 0,      ///< the car garage's stand
    robot = 1,    ///< the robot hangar's stand
    mainMenu = 2, ///< the welcome stand with the equipped car and robot
};

/// The values the garage menu's bottom bar passes to `MainMenuUIHandler::buttonPressed`.
enum class ButtonIndex : std::int32_t {
    play = 0,
    shop = 1,
    robot = 2,
    garage = 3,
    rateUs = 4,
    moreFun = 5,
    buy = 6,
    select = 7,
    next = 8,
    equip = 9,
};

/// Kinds of main button (read by nothing).
enum class MainButtonType : std::int32_t { play = 0, select = 1, buy = 2, next = 3, equipped = 4 };

/// The enumeration name of a panel ("garagePanel"), or its number outside the list.
std::string toString(PanelType panel);

/// The garage menu: switches between the welcome panel, the car garage, the robot hangar (and the arena
/// panel) with the shop over them, keeps the equipped car and robot on the welcome stand or the item on
/// show on its own stand, and dispatches the bottom bar's buttons.
class MainMenuUIHandler : public engine::Behaviour {
public:
    /// Panels by `PanelType` value (entry 3, the shop, lives in the persistent interface and stays empty;
    /// entry 4 is the arena panel).
    std::vector<engine::Ref<engine::GameObject>> allPanels;
    /// The panel last opened.
    PanelType currentPanel = PanelType::mainPanel;
    /// The welcome stand's car models, by car index.
    std::vector<engine::Ref<engine::GameObject>> allCars;
    /// The welcome stand's robot models, by robot index.
    std::vector<engine::Ref<engine::GameObject>> allRobots;
    /// The garage stand's car models, by car index.
    std::vector<engine::Ref<engine::GameObject>> allCarsUI;
    /// The hangar stand's robot models, by robot index.
    std::vector<engine::Ref<engine::GameObject>> allRobotsUI;
    engine::Ref<engine::GameObject> plate;                     ///< the welcome stand
    engine::Ref<engine::GameObject> carPlate;                  ///< the garage stand
    engine::Ref<engine::GameObject> robotPlate;                ///< the hangar stand
    engine::Ref<GaragePanelHandlerCars> garagePanel;           ///< the car garage's controller
    engine::Ref<MainMenuPanelHandler> mainMenuPanel;           ///< the welcome panel's controller
    engine::Ref<GaragePanelHandlerRobots> robotSelectionPanel; ///< the hangar's controller
    /// The bottom bar of buttons.
    engine::Ref<engine::GameObject> bottomButtonBar;
    /// Hint over the garage button.
    engine::Ref<engine::GameObject> bottomBarCarTutorial;
    /// Hint over the hangar button.
    engine::Ref<engine::GameObject> bottomBarRobotTutorial;
    /// The garage button, shaken to draw the eye.
    engine::Ref<engine::GameObject> carButtonAnim;
    /// The hangar button, shaken to draw the eye.
    engine::Ref<engine::GameObject> robotButtonAnim;
    /// Index (decimal) of the car selected in this visit; "-1" for none.
    std::string selectedCarKey = "-1";
    /// Index (decimal) of the robot selected in this visit; "-1" for none.
    std::string selectedRobotKey = "-1";
    /// The store page the rate button opens (a setting).
    std::string rateUsLink;
    /// The store page of another of the maker's games (a setting).
    std::string moreFunLink;

    /// The live menu, or none.
    static MainMenuUIHandler* instance();

    /// Opens a panel (the garage instead, once, when the global auto-open flag is set).
    void openPanel(PanelType panelType);
    /// Back to the welcome panel.
    void navigateBack();
    /// The bottom bar: a `ButtonIndex` value.
    void buttonPressed(int buttonIndex);
    /// Opens the arena panel (entry 4 of `allPanels`) without a stand.
    void openArenaPanel();
    /// Shows car `bikeIndex` on the stand of `panelState` (-1 hides).
    void setBikeActive(int bikeIndex, PanelState panelState);
    /// Shows robot `bikeIndex` on the stand of `panelState` (-1 hides).
    void setRobotActive(int bikeIndex, PanelState panelState);
    /// Hides every welcome car.
    void deActivateAllCars();
    /// Hides every welcome robot.
    void deActivateAllRobots();
    /// Shows the garage button's hint and shakes it.
    void animateCarButton();
    /// Shows the hangar button's hint and shakes it.
    void animateRobotButton();
    /// Hides every entry of `allPanels` but `panelType`, which it shows and refreshes with its title.
    void turnOffAllPanelsAndTurnOn(PanelType panelType);

    /// The equipped car's index (0 when none is stored).
    static int equippedCarIndex();
    /// The equipped robot's index (0 when none is stored).
    static int equippedRobotIndex();

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    void playGame();
};

} // namespace game
