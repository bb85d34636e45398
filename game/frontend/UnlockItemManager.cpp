/*
 * Drives a pop-up that shows one car and sells it for coins. Opening it stores the item's key, the
 * kind of item and the opener's callback; the unlock button reads the first two to find the price
 * and make the purchase. An unlock that goes through, or the back button, takes the callback out,
 * answers it and ends in `cleanup`, which also runs at start and on disable. An empty key stands
 * for idle and stops the unlock button from buying.
 */
#include "game/frontend/UnlockItemManager.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/GameStateController.h"
#include "game/data/GlobalGameManager.h"
#include "game/frontend/GarageUi.h"
#include "game/services/ZunAnalyticsManager.h"

namespace game {

namespace {
// An index that matches no position hides the whole list, which is how callers use -1. With four
// models and index 2, the third is shown and the others are hidden.
void showOnly(const std::vector<engine::Ref<engine::GameObject>>& models, int index) {
    for (std::size_t i = 0; i < models.size(); ++i)
        GarageUi::setActive(models[i], static_cast<int>(i) == index);
}

// The target is the figure's share of the full scale: 45 of 100 fills to 0.45 over two seconds. A
// full scale of zero or less gives 0 instead of dividing by it. The tween is set to unscaled time
// so that a stopped time scale does not hold it.
void fillTo(const engine::Ref<engine::ui::Image>& bar, float figure, std::int32_t fullScale) {
    if (auto* b = bar.get())
        engine::tween::fill(b, fullScale > 0 ? figure / static_cast<float>(fullScale) : 0.0f, 2.0f)
            .setUnscaled(true);
}

// The part of a catalogue key after its first "_".
std::string indexPart(const std::string& key) {
    // "car_07" gives "07" and "a_b_c" gives "b_c"; a key without an underscore comes back whole.
    const auto underscore = key.find('_');
    return underscore == std::string::npos ? key : key.substr(underscore + 1);
}
} // namespace

void UnlockItemManager::awake() {
    // Opening by message passes no callback, so both buttons test the callback before they call
    // it.
    answerText("ShowCarPanel", [this](const std::string& key) { showCarPanelWithModel(key, nullptr); });
}

void UnlockItemManager::start() {
    cleanup();
}

// Disabling the pop-up while it is open drops the callback without answering it.
void UnlockItemManager::onDisable() {
    cleanup();
}

void UnlockItemManager::cleanup() {
    for (const auto* layer : {&carPanel, &robotPanel, &allItemsPanel, &rootPanel})
        GarageUi::setActive(*layer, false);
    showOnly(allCars, -1);
    showOnly(allRobots, -1);
    GarageUi::setActive(modelCamera, false);
    for (const auto* bar : {&carFillBarA, &carFillBarB, &carFillBarC, &carFillBarD, &robotFillBarA,
                            &robotFillBarB, &robotFillBarC, &robotFillBarD})
        if (auto* b = bar->get()) {
            // The running fill has to end first, or it would go on writing over the zero set next.
            engine::tween::killTweensOf(b);
            b->setFillAmount(0);
        }
    currentItemKey.clear();
    popupCloseAction = nullptr;
}

void UnlockItemManager::showCarPanelWithModel(const std::string& carKey, CloseAction actionClose) {
    GarageUi::report("CarUnlockPanel", "Open", carKey);
    GarageUi::setActive(allItemsPanel, true);
    GarageUi::setActive(rootPanel, true);
    GarageUi::setActive(carPanel, true);
    GarageUi::setActive(modelCamera, true);
    // `unlockButtonPressed` picks the car or robot catalogue by this value.
    panelState = PanelState::car;
    auto* cars = GarageUi::cars();
    CarModelController* car = cars ? cars->getCarModelControllerForKey(carKey) : nullptr;
    turnOnCar(CarFactory::getIndex(carKey));
    // For a key without a car the bars stay as they are and the title becomes empty. The key is
    // still stored, but the unlock button repeats the lookup and returns before it touches any
    // coins.
    if (car) {
        const CarSpecs s = car->getCarSpecsStruct();
        fillTo(carFillBarA, s.engine, maxNumbers[0]);
        fillTo(carFillBarB, s.speed, maxNumbers[1]);
        fillTo(carFillBarC, s.grip, maxNumbers[2]);
        fillTo(carFillBarD, s.acceleration, maxNumbers[3]);
    }
    currentItemKey = carKey;
    popupCloseAction = std::move(actionClose);
    if (auto* title = windowTitle.get()) title->setText(car ? car->carModel().carName : std::string());
}

void UnlockItemManager::showRobotPanelWithModel(const std::string& /*robotKey*/) {}

void UnlockItemManager::unlockButtonPressed() {
    if (auto* analytics = ZunAnalyticsManager::Instance())
        analytics->ReportGeneralEvent("CarUnlockPanelUnlockPressed", currentItemKey);
    auto* state = GarageUi::state();
    // With no item presented there is nothing to price, so the press ends here, after it has been
    // reported.
    if (!state || currentItemKey.empty()) return;
    const bool isCar = panelState == PanelState::car;
    std::int32_t price = 0;
    if (isCar) {
        auto* cars = GarageUi::cars();
        auto* car = cars ? cars->getCarModelControllerForKey(currentItemKey) : nullptr;
        if (!car) return;
        price = car->getPrice();
    } else {
        auto* robots = GarageUi::robots();
        auto* robot = robots ? robots->getCarModelControllerForKey(currentItemKey) : nullptr;
        if (!robot) return;
        price = robot->getPrice();
    }
    // an unlock is a purchase: the coins must cover it, or nothing changes
    if (state->getCurrentCoins() < price) {
        // Returning without `cleanup` keeps the pop-up open with its key and callback, so the
        // player can press again once there are coins. At a price of 500, 499 coins end here and
        // 500 go through.
        GarageUi::notEnoughMoney("You Dont Have Enough Money Officer.\n Get Some ?");
        return;
    }
    // Equipping takes the short index, while the purchase below takes the full key.
    const std::string index = indexPart(currentItemKey);
    {
        // The enclosing block destroys this object before the callback runs, so the opener is told
        // only after the grouped changes have ended.
        GameStateController::OneSave oneSave(state); // the item, its price and the choice together
        if (isCar) {
            state->setEquippedCar(index);
            state->addToCoins(-price);
            GarageUi::cars()->buyThisCar(currentItemKey);
        } else {
            state->setEquippedRobot(index);
            state->addToCoins(-price);
            GarageUi::robots()->buyThisCar(currentItemKey);
        }
    }
    // The callback is moved to a local and the member emptied before the call, so one opening is
    // answered at most once. The explicit null is needed because a moved-from function has no
    // guaranteed state.
    CloseAction answer = std::move(popupCloseAction);
    popupCloseAction = nullptr;
    if (answer) answer(true);
    cleanup();
}

void UnlockItemManager::backButtonPressed() {
    GarageUi::report("CarUnlockPanel", "BackPressed", currentItemKey);
    CloseAction answer = std::move(popupCloseAction);
    popupCloseAction = nullptr;
    if (answer) answer(false);
    cleanup();
}

void UnlockItemManager::turnOnCar(int carNum) {
    showOnly(allRobots, -1);
    showOnly(allCars, carNum);
}

void UnlockItemManager::turnOnRobot(int robotNum) {
    showOnly(allCars, -1);
    showOnly(allRobots, robotNum);
}

void UnlockItemManager::setCamera(engine::Camera* camera) {
    camera_ = camera;
}

} // namespace game
