/*
 * Steers the garage menu: which panel is open, which car and robot models stand on their plates,
 * and what the menu's buttons do. Button presses arrive as numbers in buttonPressed, which opens a
 * panel, starts the game, or forwards the press to the car or robot panel according to
 * currentPanel. openPanel is the usual way in; it records the panel, switches the entries of
 * allPanels and lets the chosen panel refresh itself. The shop and the arenas take paths of their
 * own. Car and robot display share one plate, so the order of those calls matters.
 */
#include "game/frontend/MainMenuUIHandler.h"

#include "engine/core/ClassWide.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/tween/Tweens.h"
#include "game/data/GlobalGameManager.h"
#include "game/frontend/GaragePanelHandlerCars.h"
#include "game/frontend/GaragePanelHandlerRobots.h"
#include "game/frontend/GarageUi.h"
#include "game/frontend/HudPanelHandler.h"
#include "game/frontend/MainMenuPanelHandler.h"
#include "game/frontend/PermenentUIPanelHandler.h"
#include "game/frontend/ShopPanelHandler.h"
#include "game/services/GlobalSoundManager.h"

namespace game {

namespace {

// An index that matches no entry, such as -1, hides every model.
void showOnly(const std::vector<engine::Ref<engine::GameObject>>& models, int index) {
    for (std::size_t i = 0; i < models.size(); ++i)
        GarageUi::setActive(models[i], static_cast<int>(i) == index);
}

void title(const char* text) {
    if (auto* hud = PermenentUIPanelHandler::Hud()) hud->changeTitle(text);
}

void attention(const engine::Ref<engine::GameObject>& button) {
    engine::GameObject* b = button.get();
    if (!b) return;
    // Ends a shake still running on this button first, so that two tweens do not drive the same
    // scale when play is pressed repeatedly.
    engine::tween::killTweensOf(b->transform(), true);
    engine::tween::ShakeSettings shake;
    shake.duration = 0.8f;
    shake.strength = glm::vec3(0.25f, 0.25f, 0);
    engine::tween::shakeScale(b->transform(), shake);
}

// Equipped keys are list positions in text form: "2" gives 2. A missing or unreadable key gives 0,
// so the first model is shown rather than none.
int indexOf(const std::optional<std::string>& key) {
    if (!key) return 0;
    return GarageUi::parseInt(*key).value_or(0);
}

} // namespace

std::string toString(PanelType panel) {
    switch (panel) {
    case PanelType::mainPanel:
        return "mainPanel";
    case PanelType::garagePanel:
        return "garagePanel";
    case PanelType::robotPanel:
        return "robotPanel";
    case PanelType::shopPanel:
        return "shopPanel";
    }
    // Reached by a value without a case above; the screen-flow record then gets its number instead
    // of a name.
    return std::to_string(static_cast<int>(panel));
}

MainMenuUIHandler* MainMenuUIHandler::instance() {
    return engine::classWideInstance<MainMenuUIHandler>().get();
}

int MainMenuUIHandler::equippedCarIndex() {
    auto* state = GarageUi::state();
    return state ? indexOf(state->getEquippedCarKey(true)) : 0;
}

int MainMenuUIHandler::equippedRobotIndex() {
    auto* state = GarageUi::state();
    return state ? indexOf(state->getEquippedRobotKey(true)) : 0;
}

void MainMenuUIHandler::awake() {
    // The latest handler to awake takes the class-wide slot, replacing an earlier one.
    engine::classWideInstance<MainMenuUIHandler>() = this;
    // "-1" stands for nothing selected; buttonPressed refuses to start the game while either key
    // still has it.
    selectedRobotKey = "-1";
    selectedCarKey = "-1";
}

void MainMenuUIHandler::onDestroy() {
    // Clears the slot only if it still points here. A newer handler may have registered before
    // this one is destroyed, and its entry must survive.
    if (engine::classWideInstance<MainMenuUIHandler>().get() == this)
        engine::classWideInstance<MainMenuUIHandler>().reset();
}

void MainMenuUIHandler::start() {
    // Not redundant with openPanel below: that call may be diverted to the garage, and then it
    // skips its own main-menu display of the equipped pair.
    setBikeActive(equippedCarIndex(), PanelState::mainMenu);
    setRobotActive(equippedRobotIndex(), PanelState::mainMenu);
    openPanel(PanelType::mainPanel);
    GarageUi::playVoice(&GlobalSoundManager::welcome);
    if (auto* sound = GlobalSoundManager::Instance()) sound->playBgSound();
}

void MainMenuUIHandler::openPanel(PanelType panelType) {
    if (auto* manager = GlobalGameManager::Instance(); manager && manager->uiOpenGaragePanelAutoMatically) {
        // Cleared before the nested call, which would otherwise meet the flag again and recurse
        // without end. The request works once and overrides whichever panel was asked for.
        manager->uiOpenGaragePanelAutoMatically = false;
        openPanel(PanelType::garagePanel);
        return;
    }
    currentPanel = panelType;
    if (panelType == PanelType::mainPanel) {
        setBikeActive(equippedCarIndex(), PanelState::mainMenu);
        setRobotActive(equippedRobotIndex(), PanelState::mainMenu);
    }
    if (panelType == PanelType::shopPanel) {
        // -1 removes the car models and the plates while the shop is open.
        setBikeActive(-1, PanelState::mainMenu);
        if (auto* host = PermenentUIPanelHandler::Instance()) {
            if (ShopPanelHandler* shop = host->shopPanel.get()) {
                shop->gameObject()->setActive(true);
                shop->panelEnabled();
            }
        }
        title("Shop");
        // Returns before the panel switch and the screen-flow record: the shop panel belongs to
        // the permanent UI host, so the entries of allPanels stay as they are.
        return;
    }
    turnOffAllPanelsAndTurnOn(panelType);
    if (auto* manager = GlobalGameManager::Instance())
        manager->analyticsScreenFlowReporting.push_back(toString(panelType));
}

void MainMenuUIHandler::turnOffAllPanelsAndTurnOn(PanelType panelType) {
    // The enum value doubles as the position in allPanels, so the two orders must agree. A value
    // beyond the list hides every panel and leaves the title unchanged.
    const int wanted = static_cast<int>(panelType);
    for (std::size_t i = 0; i < allPanels.size(); ++i) {
        if (static_cast<int>(i) != wanted) {
            GarageUi::setActive(allPanels[i], false);
            continue;
        }
        // Activated before its panelEnabled runs, so the panel refreshes itself while already on.
        GarageUi::setActive(allPanels[i], true);
        currentPanel = panelType;
        switch (panelType) {
        case PanelType::robotPanel:
            if (auto* hangar = robotSelectionPanel.get()) hangar->panelEnabled();
            title("Robot Hanger");
            break;
        case PanelType::garagePanel:
            if (auto* garage = garagePanel.get()) garage->panelEnabled();
            title("Car Garage");
            break;
        case PanelType::mainPanel:
            if (auto* welcome = mainMenuPanel.get()) welcome->panelEnabled();
            title("Welcome Officer");
            break;
        default:
            break;
        }
    }
}

void MainMenuUIHandler::openArenaPanel() {
    // The arena panel has no case in toString and is reached by its fixed position in allPanels;
    // reordering that list means changing this number too.
    constexpr std::size_t kArenaEntry = 4;
    setBikeActive(-1, PanelState::mainMenu);
    setRobotActive(-1, PanelState::mainMenu);
    // The bar comes back when the welcome panel's panelEnabled runs.
    GarageUi::setActive(bottomButtonBar, false);
    for (std::size_t i = 0; i < allPanels.size(); ++i)
        GarageUi::setActive(allPanels[i], i == kArenaEntry);
    title("Arenas");
    if (auto* manager = GlobalGameManager::Instance())
        manager->analyticsScreenFlowReporting.push_back("arenaPanel");
}

void MainMenuUIHandler::navigateBack() {
    currentPanel = PanelType::mainPanel;
    // Goes through openPanel, so a pending automatic garage request still wins over the welcome
    // panel.
    openPanel(PanelType::mainPanel);
}

void MainMenuUIHandler::playGame() {
    // The loading screen is switched on before the load is requested, and it sits on the permanent
    // UI host rather than on this menu.
    if (auto* host = PermenentUIPanelHandler::Instance()) GarageUi::setActive(host->loadingScreen, true);
    engine::SceneManager::loadScene("GamePlay");
}

void MainMenuUIHandler::buttonPressed(int buttonIndex) {
    auto pleaseSelect = [](const char* text) { GarageUi::message("OnScreenMessageInfo", text, text, -1); };
    // The number comes from the button's setup and is cast unchecked; a value without a case falls
    // through the switch and does nothing.
    switch (static_cast<ButtonIndex>(buttonIndex)) {
    case ButtonIndex::play:
        // The car is checked before the robot, so with both missing the player is asked for the
        // car first and for the robot on a later press.
        if (selectedCarKey == "-1") {
            GarageUi::playVoice(&GlobalSoundManager::selectACar);
            pleaseSelect("Please Select A Car First");
            animateCarButton();
        } else if (selectedRobotKey == "-1") {
            GarageUi::playVoice(&GlobalSoundManager::selectARobot);
            pleaseSelect("Please Select A Robot First");
            animateRobotButton();
        } else {
            playGame();
        }
        return;
    case ButtonIndex::shop:
        openPanel(PanelType::shopPanel);
        return;
    case ButtonIndex::robot:
        openPanel(PanelType::robotPanel);
        return;
    case ButtonIndex::garage:
        openPanel(PanelType::garagePanel);
        return;
    case ButtonIndex::rateUs:
    case ButtonIndex::moreFun: {
        const std::string& link =
            buttonIndex == static_cast<int>(ButtonIndex::rateUs) ? rateUsLink : moreFunLink;
        if (link.empty())
            engine::Log::info("MainMenuUIHandler: no store link is set for this button");
        else
            engine::Application::openURL(link);
        return;
    }
    // The car and robot panels share these four buttons, and currentPanel decides which one gets
    // the press. On the main panel and in the shop they do nothing.
    case ButtonIndex::buy:
    case ButtonIndex::select:
    case ButtonIndex::next:
    case ButtonIndex::equip: {
        const auto button = static_cast<ButtonIndex>(buttonIndex);
        if (currentPanel == PanelType::robotPanel) {
            if (auto* hangar = robotSelectionPanel.get()) {
                if (button == ButtonIndex::buy) hangar->buyButtonPressed();
                if (button == ButtonIndex::select) hangar->selectButtonPressed();
                if (button == ButtonIndex::next) hangar->nextButtonPressed();
                if (button == ButtonIndex::equip) hangar->equipButtonPressed();
            }
        } else if (currentPanel == PanelType::garagePanel) {
            if (auto* garage = garagePanel.get()) {
                if (button == ButtonIndex::buy) garage->buyButtonPressed();
                if (button == ButtonIndex::select) garage->selectButtonPressed();
                if (button == ButtonIndex::next) garage->nextButtonPressed();
                if (button == ButtonIndex::equip) garage->equipButtonPressed();
            }
        }
        return;
    }
    }
}

// Each state shows its car from its own list: allCars in the main menu, allCarsUI in the car
// panel. A call with (2, mainMenu) turns the shared plate on, the car plate off, and leaves only
// allCars[2] visible; the other list is not touched.
void MainMenuUIHandler::setBikeActive(int bikeIndex, PanelState panelState) {
    switch (panelState) {
    case PanelState::mainMenu:
        GarageUi::setActive(plate, bikeIndex >= 0);
        GarageUi::setActive(carPlate, false);
        showOnly(allCars, bikeIndex);
        break;
    case PanelState::car:
        GarageUi::setActive(plate, false);
        GarageUi::setActive(carPlate, bikeIndex >= 0);
        showOnly(allCarsUI, bikeIndex);
        break;
    case PanelState::robot:
        // Only a negative index acts in this state; with a real index the plates and models stay
        // as they are.
        if (bikeIndex < 0) {
            GarageUi::setActive(plate, false);
            GarageUi::setActive(carPlate, false);
        }
        break;
    }
}

// Writes the same shared plate as setBikeActive, so when both are called the later one decides it.
// Callers here set the car first and the robot second, which leaves the plate on only if the robot
// index is not negative.
void MainMenuUIHandler::setRobotActive(int bikeIndex, PanelState panelState) {
    switch (panelState) {
    case PanelState::mainMenu:
        GarageUi::setActive(plate, bikeIndex >= 0);
        GarageUi::setActive(robotPlate, false);
        showOnly(allRobots, bikeIndex);
        break;
    case PanelState::robot:
        GarageUi::setActive(plate, false);
        GarageUi::setActive(robotPlate, bikeIndex >= 0);
        showOnly(allRobotsUI, bikeIndex);
        break;
    // Changes only the plates in the car panel; neither robot list is switched, so the models keep
    // their last state.
    case PanelState::car:
        GarageUi::setActive(plate, false);
        GarageUi::setActive(robotPlate, bikeIndex >= 0);
        break;
    }
}

// Hides the main-menu models only; the plates and the models in allCarsUI keep their state.
void MainMenuUIHandler::deActivateAllCars() {
    showOnly(allCars, -1);
}

void MainMenuUIHandler::deActivateAllRobots() {
    showOnly(allRobots, -1);
}

void MainMenuUIHandler::animateCarButton() {
    // Activating it again on a repeated press changes nothing, while the shake below starts over.
    GarageUi::setActive(bottomBarCarTutorial, true);
    attention(carButtonAnim);
}

void MainMenuUIHandler::animateRobotButton() {
    GarageUi::setActive(bottomBarRobotTutorial, true);
    attention(robotButtonAnim);
}

} // namespace game
