/*
 * Runs the robot side of the garage along the same path as the cars: opening starts at the
 * equipped robot, navigation sets index and model together, and the shared base draws buttons and
 * handles the purchase. It differs at the ends, since its next button leaves the menu for the game
 * scene and its reward buttons lead to the gift system.
 */
#include "game/frontend/GaragePanelHandlerRobots.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/data/GlobalGameManager.h"
#include "game/frontend/GarageUi.h"
#include "game/frontend/GlobalGiftManager.h"
#include "game/frontend/HudPanelHandler.h"
#include "game/frontend/MainMenuUIHandler.h"
#include "game/frontend/PermenentUIPanelHandler.h"
#include "game/frontend/StatsPanel.h"
#include "game/services/GlobalSoundManager.h"
#include "game/services/SoundManager.h"

namespace game {

// Needs a robot on show; the shared button step tests hasItem before it calls this or itemPrice.
bool GaragePanelHandlerRobots::itemBought() const {
    return currentBikeModel->getIfBought();
}

std::int32_t GaragePanelHandlerRobots::itemPrice() const {
    return currentBikeModel->getPrice();
}

std::string GaragePanelHandlerRobots::selectedKey() const {
    auto* menu = MainMenuUIHandler::instance();
    // Parses as a number but equals no index on show, so without a menu no robot counts as
    // selected.
    return menu ? menu->selectedRobotKey : "-1";
}

void GaragePanelHandlerRobots::panelEnabled() {
    // Brings back the reward buttons that videoAdButtonPressed hid during an earlier visit.
    for (const auto& button : allVideoAdButton)
        GarageUi::setActive(button, true);
    if (auto* sound = SoundManager::Instance()) sound->EffectsSounds(sound->robotSound);
    if (auto* menu = MainMenuUIHandler::instance()) hideMenuBars(menu->bottomBarRobotTutorial);
    if (StatsPanel* panel = shownStats())
        panel->populateDialsAndNumbers(nullptr, StatsPanel::equippedRobot());
    // Has to be set before the step of 0 below, which loads the model for whatever index it finds.
    currentBikeIndex = MainMenuUIHandler::equippedRobotIndex();
    navigationButotnClicked(0);
    setApproproateButton();
    if (auto* robots = GarageUi::robots())
        if (auto name = robots->isThereARobotThatCanBeBought(false))
            GarageUi::message("Panel_Ok_Cross", "Congrats",
                              "You Now Have Enough Coins To Get The Robot \n'" + *name + "'", 3);
    GarageUi::playVoice(&GlobalSoundManager::selectARobot);
}

void GaragePanelHandlerRobots::navigationButotnClicked(int incrementalNumber) {
    auto* menu = MainMenuUIHandler::instance();
    auto* robots = GarageUi::robots();
    // Stops at the ends instead of wrapping: at index 0 a step of -1 stays at 0.
    currentBikeIndex = stepped(incrementalNumber, menu ? menu->allRobots.size() : 0);
    currentBikeModel = robots ? robots->getCarModelByIndex(currentBikeIndex) : nullptr;
    if (menu) {
        // The menu is told about both stands on each step: the robot's index for this one, and -1,
        // which is no list position, for the cars.
        menu->setRobotActive(currentBikeIndex, PanelState::robot);
        menu->setBikeActive(-1, PanelState::mainMenu);
    }
    if (StatsPanel* panel = shownStats()) panel->populateDialsAndNumbers(nullptr, currentBikeModel);
    // Must follow the change of model, because ownership and price are read from currentBikeModel.
    setApproproateButton();
    // The index goes out as text here, through the string overload of report, while the car garage
    // sends a number.
    GarageUi::report("RobotHanager", "RobotNextClicked", std::to_string(currentBikeIndex));
}

void GaragePanelHandlerRobots::buyButtonPressed() {
    if (!currentBikeModel) return;
    // Held in a local so that the callback depends on this robot and not on the panel's current
    // one.
    RobotModelController* item = currentBikeModel;
    buyItem(
        item->getPrice(), [item] { GarageUi::robots()->buyThisCar(item->carModel().key); },
        "Destroy more enemies with your new robot\n" + item->carModel().name + " Unlocked",
        "You Dont Have Enough Money Officer.\n Get Some ?.");
}

// The state and the menu's key are written first, so the refresh that follows finds the new key
// and labels a bought robot "SELECTED".
void GaragePanelHandlerRobots::selectButtonPressed() {
    const std::string index = std::to_string(currentBikeIndex);
    if (auto* state = GarageUi::state()) state->setEquippedRobot(index);
    if (auto* menu = MainMenuUIHandler::instance()) menu->selectedRobotKey = index;
    navigationButotnClicked(0);
    GarageUi::playVoice(&GlobalSoundManager::robotSelected);
}

void GaragePanelHandlerRobots::nextButtonPressed() {
    // Shown before the scene load is requested, so that it is already up when loading begins.
    if (auto* host = PermenentUIPanelHandler::Instance()) GarageUi::setActive(host->loadingScreen, true);
    engine::SceneManager::loadScene("GamePlay");
}

void GaragePanelHandlerRobots::videoAdButtonPressed(int btnIndex) {
    // Leaves before anything is hidden, so this button stays visible and opens no gift from here.
    if (btnIndex == 2) return;
    // The range check guards only the hiding; the gift call below runs for every index other than
    // 2.
    if (btnIndex >= 0 && btnIndex < static_cast<int>(allVideoAdButton.size()))
        GarageUi::setActive(allVideoAdButton[static_cast<std::size_t>(btnIndex)], false);
    if (auto* gifts = GlobalGiftManager::Instance()) gifts->initGiftSystemAndGiveGift(0, true, nullptr);
}

} // namespace game
