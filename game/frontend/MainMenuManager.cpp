#include "game/frontend/MainMenuManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/ui/FocusNavigator.h"
#include "game/services/SoundManager.h"

namespace game {

bool MainMenuManager::exitShowing() const {
    engine::GameObject* panel = exitPanel.get();
    return panel && panel->activeSelf();
}

void MainMenuManager::start() {
    if (SoundManager* sound = SoundManager::Instance()) sound->CityBgSound(sound->mmSound);
}

void MainMenuManager::update() {
    // the device's back key, and "B" on a pad, which a phone's system treats the same way
    const bool back = engine::Input::getKeyDown(engine::KeyCode::Escape) ||
                      engine::Input::getGamepadButtonDown(engine::GamepadButton::East);
    // a back key that a screen's navigator has just used to come back here is not a second press, and
    // one meant for a panel open over the menu (the privacy text) is that panel's
    const engine::ui::FocusNavigator* keys = engine::ui::FocusNavigator::current();
    const bool menuHasTheKeys = !keys || keys->transform()->isChildOf(transform());
    if (back && !exitShowing() && menuHasTheKeys && !engine::ui::FocusNavigator::inputTakenThisFrame())
        if (engine::GameObject* panel = exitPanel.get()) panel->setActive(true);
}

void MainMenuManager::OnExit() {
    if (exitShowing()) return;
    if (engine::GameObject* panel = exitPanel.get()) panel->setActive(true);
    SoundManager::PlayButtonSound();
}

void MainMenuManager::OnPlay() {
    SoundManager::PlayButtonSound();
    engine::SceneManager::loadScene("GamePlay");
    if (engine::GameObject* panel = loadingPanel.get()) panel->setActive(true);
}

void MainMenuManager::open(const std::string& link, const char* button) {
    if (link.empty())
        engine::Log::info(std::string("MainMenuManager.") + button + ": no link is set; nothing to open");
    else
        engine::Application::openURL(link);
}

void MainMenuManager::OnMoreApps() {
    open(moreAppsLink, "OnMoreApps");
    SoundManager::PlayButtonSound();
}

void MainMenuManager::RateUs() {
    open(rateUsLink, "RateUs");
    SoundManager::PlayButtonSound();
}

void MainMenuManager::Leave() {
    engine::Application::quit();
    SoundManager::PlayButtonSound();
}

void MainMenuManager::Stay() {
    if (!exitShowing()) return;
    if (engine::GameObject* panel = exitPanel.get()) panel->setActive(false);
    SoundManager::PlayButtonSound();
}

} // namespace game
