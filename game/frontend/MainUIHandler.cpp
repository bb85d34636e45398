/*
 * Runs the campaign menu by switching between listed panels and carrying the player's picks over
 * to the gameplay scene. After the opening screen, changes go through TurnOnUI, which hides the
 * listed panels, shows the first match and, for LOADING, requests the scene. Handlers that record
 * a pick write it into GameManager before they switch. Sounds and interstitials accompany a switch
 * and do not decide where it leads.
 */
#include "game/frontend/MainUIHandler.h"

#include "engine/core/ClassWide.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "game/data/GameManager.h"
#include "game/frontend/StoreLinks.h"
#include "game/services/CustomAdsManager.h"
#include "game/services/SoundManager.h"
#include "kits/ads/AdsService.h"

namespace game {

namespace {

// The registry, or none with an error line naming the handler.
GameManager* registry(const char* handler) {
    // Callers test the result and still switch screens on null, so without the registry the menu
    // stays navigable and only the recorded choice is lost.
    GameManager* manager = GameManager::Instance();
    if (!manager)
        engine::Log::error(std::string("MainUIHandler.") + handler +
                           ": there is no GameManager in the loaded scenes");
    return manager;
}

void openStoreLink(const std::string& link, const char* what) {
    if (link.empty()) {
        engine::Log::info(std::string("MainUIHandler: no ") + what + " is set; nothing to open");
        return;
    }
    engine::Application::openURL(link);
}

} // namespace

MainUIHandler* MainUIHandler::Instance() {
    // This is a reference to the class-wide slot, so a handler found by the search is cached for
    // later calls; if the search finds none, the result is null.
    auto& instance = engine::classWideInstance<MainUIHandler>();
    if (!instance) instance = engine::findObjectOfType<MainUIHandler>();
    return instance.get();
}

void MainUIHandler::SetInstance(MainUIHandler* handler) {
    engine::classWideInstance<MainUIHandler>() = handler;
}

void MainUIHandler::awake() {
    // A handler that wakes while another holds the slot leaves it alone, so a duplicate does not
    // take over.
    if (!engine::classWideInstance<MainUIHandler>()) SetInstance(this);
}

void MainUIHandler::onDestroy() {
    // Only the registered handler empties the slot; destroying a duplicate must not unregister the
    // live one.
    if (engine::classWideInstance<MainUIHandler>().get() == this)
        engine::classWideInstance<MainUIHandler>().reset();
}

void MainUIHandler::start() {
    // A reference into CustomAdsManager, not a copy: true suppresses the interstitial for this
    // opening, and the reset below limits that to one opening unless the flag is set again.
    bool& skipOnce = CustomAdsManager::showMainMenuAd();
    if (!skipOnce) CustomAdsManager::ShowMainMenuAd();
    skipOnce = false;
    CustomAdsManager::ShowBannerAd();
    ResetAllUI();
    // The menu opens on its first screen; without it a player would face an empty screen.
    for (const auto& entry : mainUIModel) {
        if (entry.screenName != onStartUIScreen) continue;
        if (engine::GameObject* panel = entry.panel.get()) panel->setActive(true);
        break;
    }
    if (SoundManager* sound = SoundManager::Instance()) sound->CityBgSound(sound->mmSound);
}

void MainUIHandler::ResetAllUI() {
    for (const auto& entry : mainUIModel)
        if (engine::GameObject* panel = entry.panel.get()) panel->setActive(false);
}

void MainUIHandler::TurnOnUI(UIScreens screen) {
    // Hiding comes first, so a screen with no entry leaves every listed panel hidden. If STORE
    // were listed twice, only its first entry would show, because the loop stops at the match.
    ResetAllUI();
    for (const auto& entry : mainUIModel) {
        if (entry.screenName != screen) continue;
        if (engine::GameObject* panel = entry.panel.get()) panel->setActive(true);
        break;
    }
    // Runs whether or not a LOADING panel was found, so a missing panel does not stop the scene
    // load.
    if (screen == UIScreens::LOADING) engine::SceneManager::loadScene("GamePlay");
}

bool MainUIHandler::currentScreen(UIScreens& screen) const {
    for (const auto& entry : mainUIModel) {
        engine::GameObject* panel = entry.panel.get();
        // The first active panel in list order wins; on false the caller's variable is left
        // unwritten.
        if (panel && panel->activeSelf()) {
            screen = entry.screenName;
            return true;
        }
    }
    return false;
}

void MainUIHandler::Play() {
    TurnOnUI(UIScreens::ROBOT_SELECTION);
    CustomAdsManager::ShowRobotSelectioAd();
    SoundManager::PlayButtonSound();
}

void MainUIHandler::Store() {
    TurnOnUI(UIScreens::STORE);
    CustomAdsManager::ShowMainMenuAd();
    SoundManager::PlayButtonSound();
}

void MainUIHandler::RateUS() {
    openStoreLink(StoreLinks::loadShipped().gamePage(), "store page of the game");
    SoundManager::PlayButtonSound();
}

void MainUIHandler::MoreGame() {
    openStoreLink(StoreLinks::loadShipped().developerPage(), "developer page");
    SoundManager::PlayButtonSound();
}

void MainUIHandler::ShowBanner() {
    CustomAdsManager::ShowBannerAd();
}

void MainUIHandler::HideBanner() {
    // Without an ads service the hide is skipped, but the button sound still plays.
    if (auto* ads = kits::ads::AdsService::instance()) ads->hideBanner();
    SoundManager::PlayButtonSound();
}

void MainUIHandler::chapterSelection_OnChapterClick(int index) {
    if (GameManager* manager = registry("chapterSelection_OnChapterClick")) manager->chapterNo = index;
    TurnOnUI(UIScreens::LEVEL_SELECTION);
}

void MainUIHandler::chapterSelection_ChapterMenuBack() {
    TurnOnUI(UIScreens::MAIN_MENU);
}

void MainUIHandler::levelSelection_OnLevelSelect(int i) {
    // Must come before TurnOnUI, which requests the gameplay scene: for i = 4, levelNo becomes 4
    // first and the load follows.
    if (GameManager* manager = registry("levelSelection_OnLevelSelect")) manager->levelNo = i;
    TurnOnUI(UIScreens::LOADING);
    SoundManager::PlayButtonSound();
    CustomAdsManager::ShowGPStartAdd();
}

void MainUIHandler::levelSelection_OnLevelSelectionBack() {
    TurnOnUI(UIScreens::MAIN_MENU);
    SoundManager::PlayButtonSound();
}

void MainUIHandler::levelSelection_OnBackClick() {
    TurnOnUI(UIScreens::BIKE_SELECTION);
    SoundManager::PlayButtonSound();
    CustomAdsManager::ShowBikeSelectioAd();
}

void MainUIHandler::robotSelection_SelectRobot(int i) {
    if (GameManager* manager = registry("robotSelection_SelectRobot")) manager->selectedRoot = i;
    TurnOnUI(UIScreens::BIKE_SELECTION);
    SoundManager::PlayButtonSound();
    CustomAdsManager::ShowBikeSelectioAd();
}

void MainUIHandler::robotSelectionBack() {
    TurnOnUI(UIScreens::MAIN_MENU);
    SoundManager::PlayButtonSound();
    CustomAdsManager::ShowMainMenuAd();
}

void MainUIHandler::bikeSelection_CharacterSelect(int i) {
    if (GameManager* manager = registry("bikeSelection_CharacterSelect")) manager->bikeSelected = i;
    TurnOnUI(UIScreens::LEVEL_SELECTION);
    SoundManager::PlayButtonSound();
    CustomAdsManager::ShowLevelSelectioAd();
}

void MainUIHandler::bikeSelection_Back() {
    TurnOnUI(UIScreens::ROBOT_SELECTION);
    CustomAdsManager::ShowRobotSelectioAd();
}

void MainUIHandler::storeBack() {
    TurnOnUI(UIScreens::MAIN_MENU);
    SoundManager::PlayButtonSound();
}

} // namespace game
