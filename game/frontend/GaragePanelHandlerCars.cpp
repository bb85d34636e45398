/*
 * Drives the car garage by keeping an index and the car model fetched for it in step. Opening
 * starts at the equipped car, and every later move, purchase or selection through the buttons goes
 * through navigationButotnClicked, which clamps the index, fetches the model and then redraws
 * stand, stats and buttons. The choice is held twice, in the game state and as a key in the menu,
 * and the label is judged by the menu's key.
 */
#include "game/frontend/GaragePanelHandlerCars.h"

#include "engine/core/GameObject.h"
#include "game/data/GameStateController.h"
#include "game/data/GlobalGameManager.h"
#include "game/frontend/GarageUi.h"
#include "game/frontend/HudPanelHandler.h"
#include "game/frontend/MainMenuUIHandler.h"
#include "game/frontend/PermenentUIPanelHandler.h"
#include "game/frontend/ShopPanelHandler.h"
#include "game/frontend/StatsPanel.h"
#include "game/services/GlobalSoundManager.h"
#include "game/services/SoundManager.h"

namespace game {

bool GaragePanelHandlerCars::itemBought() const {
    return currentBikeModel->getIfBought();
}

std::int32_t GaragePanelHandlerCars::itemPrice() const {
    return currentBikeModel->getPrice();
}

// Without a menu the answer is "-1", which parses to a number that no clamped index can equal, so
// no car shows as selected.
std::string GaragePanelHandlerCars::selectedKey() const {
    auto* menu = MainMenuUIHandler::instance();
    return menu ? menu->selectedCarKey : "-1";
}

void GaragePanelHandlerCars::panelEnabled() {
    if (auto* sound = SoundManager::Instance()) sound->EffectsSounds(sound->engineSound);
    for (const auto& button : allVideoAdButton)
        GarageUi::setActive(button, true);
    if (auto* menu = MainMenuUIHandler::instance()) hideMenuBars(menu->bottomBarCarTutorial);
    if (StatsPanel* panel = shownStats()) panel->populateDialsAndNumbers(StatsPanel::equippedCar(), nullptr);
    // The index has to be set before the step of 0, which clamps it and loads the matching model.
    // That step also fills the stats panel again, this time with the car on show.
    currentBikeIndex = MainMenuUIHandler::equippedCarIndex();
    navigationButotnClicked(0);
    setApproproateButton();
    if (auto* cars = GarageUi::cars())
        if (auto name = cars->isThereACarThatCanBeBought(false))
            GarageUi::message("Panel_Ok_Cross", "Congrats",
                              "You Now Have Enough Coins To Get The Bike \n'" + *name + "'", 3);
    GarageUi::playVoice(&GlobalSoundManager::selectACar);
}

void GaragePanelHandlerCars::navigationButotnClicked(int incrementalNumber) {
    auto* menu = MainMenuUIHandler::instance();
    auto* cars = GarageUi::cars();
    // Without a menu the count is 0, which puts the index at 0 whatever the step was.
    currentBikeIndex = stepped(incrementalNumber, menu ? menu->allCars.size() : 0);
    // The model must be fetched before the buttons are refreshed, because they read price and
    // ownership through it. With no model the refresh returns early and leaves label and buttons
    // as they were.
    currentBikeModel = cars ? cars->getCarModelByIndex(currentBikeIndex) : nullptr;
    if (menu) {
        menu->setBikeActive(currentBikeIndex, PanelState::car);
        menu->setRobotActive(-1, PanelState::mainMenu);
    }
    setApproproateButton();
    if (StatsPanel* panel = shownStats()) panel->populateDialsAndNumbers(currentBikeModel, nullptr);
    setApproproateButton();
    GarageUi::report("Garage", "CarNextClicked", currentBikeIndex);
}

void GaragePanelHandlerCars::buyButtonPressed() {
    if (!currentBikeModel) return;
    CarModelController* item = currentBikeModel;
    // The price and both texts are worked out before buyItem runs; the lambda is called only if
    // the coins cover the price.
    buyItem(
        item->getPrice(), [item] { GarageUi::cars()->buyThisCar(item->carModel().carKey); },
        "Happy Patrolling in your new wheels\n" + item->carModel().carName + " Unlocked",
        "You Dont Have Enough Money Officer.\n Get Some ?");
}

void GaragePanelHandlerCars::selectButtonPressed() {
    // The index is stored as decimal text, the form setApproproateButton parses back: car 2
    // becomes "2". The menu's key has to change before the step of 0, since that refresh compares
    // against it to show "SELECTED".
    const std::string index = std::to_string(currentBikeIndex);
    if (auto* state = GarageUi::state()) state->setEquippedCar(index);
    if (auto* menu = MainMenuUIHandler::instance()) menu->selectedCarKey = index;
    navigationButotnClicked(0);
    GarageUi::playVoice(&GlobalSoundManager::carSelected);
}

void GaragePanelHandlerCars::nextButtonPressed() {
    if (auto* menu = MainMenuUIHandler::instance()) menu->openPanel(PanelType::robotPanel);
}

// Takes one of three paths for the car on show: owned, too dear, or affordable. At a price of 500,
// 499 coins open the shop, while exactly 500 buy the car. Nothing happens without a model or a
// game state.
void GaragePanelHandlerCars::selectCarPressed() {
    auto* state = GarageUi::state();
    if (!currentBikeModel || !state) return;
    const std::string index = std::to_string(currentBikeIndex);
    const std::string& name = currentBikeModel->carModel().carName;
    const std::int32_t price = currentBikeModel->getPrice();
    if (currentBikeModel->getIfBought()) {
        GarageUi::report("Garage", "CarSelected:", name);
        state->setEquippedCar(index);
        if (auto* menu = MainMenuUIHandler::instance()) menu->selectedCarKey = index;
    } else if (state->getCurrentCoins() < price) {
        GarageUi::report("Garage", "CarSelected", name + ":NoMoney");
        if (auto* host = PermenentUIPanelHandler::Instance(); host && host->shopPanel)
            host->shopPanel->gameObject()->setActive(true);
    } else {
        GarageUi::report("Garage", "CarSelected", name + ":EnoughMoney");
        // Lives until the end of this branch, so purchase, payment and equipping all fall within
        // it.
        GameStateController::OneSave oneSave(state); // the car, its price and the choice together
        currentBikeModel->buyThisCar();
        state->addToCoins(-price);
        state->setEquippedCar(index);
        setApproproateButton();
    }
    setApproproateButton();
}

} // namespace game
