#pragma once
// The garage front end, headless: the start-up managers loaded from the shipped files, the persistent
// interface and the gift overlay, and the real menu scene; "GamePlay", "GamePlay_Tovin_New 2" and "Other"
// are empty scenes.
#include <gtest/gtest.h>

#include <string>

#include "content/garage/GarageScenes.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/GlobalGameManager.h"
#include "game/frontend/GlobalGiftManager.h"
#include "game/frontend/HudPanelHandler.h"
#include "game/frontend/MainMenuUIHandler.h"
#include "game/frontend/PermenentUIPanelHandler.h"
#include "game/services/GlobalSoundManager.h"
#include "game/ui_framework/ZUNUIPanel.h"
#include "game/ui_framework/ZunMessagingCanvas.h"
#include "game/ui_framework/ZunMessagingSystem.h"
#include "tests/game/data/GarageDataFixture.h"

namespace garagemenu {

struct GarageMenu : ::testing::Test {
    garage_test::GarageWorld data{false, {.dataDir = IP_ASSETS_DIR}};

    void SetUp() override {
        using engine::GameObject;
        ASSERT_TRUE(data.load());
        // the persistent part of the start-up scene, built as a scene so that it wakes up like one
        engine::SceneManager::registerScene("Splash", [] {
            auto* holder = GameObject::create("GlobalSoundManager");
            auto* sound = holder->addComponent<game::GlobalSoundManager>();
            auto source = [holder](const char* name) {
                auto* o = GameObject::create(name);
                o->transform()->setParent(holder->transform(), false);
                return o->addComponent<engine::AudioSource>();
            };
            sound->audioSource = source("music");
            sound->effectAudioSource = source("voices");
            sound->useClipsFrom(std::filesystem::path(IP_ASSETS_DIR) / "sounds");
            content::garage::buildPermanentInterface();
            content::garage::buildGiftOverlay();
        });
        engine::SceneManager::registerScene("MainMenu", [] {
            game::ZunMessagingCanvas::build();
            content::garage::buildMainMenuScene();
        });
        for (const char* name : {"GamePlay", "GamePlay_Tovin_New 2", "Other"})
            engine::SceneManager::registerScene(name, [] { game::ZunMessagingCanvas::build(); });
        engine::SceneManager::setBuildList(
            {"Consent", "Splash", "MainMenu", "GamePlay", "GamePlay_Tovin_New 2"});
        engine::SceneManager::loadSceneNow("Splash");
        data.tw.frames(1); // the persistent interface's first frame
        openMenu();
    }

    void openMenu() {
        engine::SceneManager::loadSceneNow("MainMenu");
        data.tw.frames(2);
    }

    game::MainMenuUIHandler& menu() { return *game::MainMenuUIHandler::instance(); }
    game::PermenentUIPanelHandler& host() { return *game::PermenentUIPanelHandler::Instance(); }
    game::HudPanelHandler& hud() { return *host().hud; }
    game::GlobalGiftManager& gifts() { return *game::GlobalGiftManager::Instance(); }
    game::GameStateController& state() { return data.state(); }
    game::GlobalGameManager& manager() { return *data.manager; }

    /// Sets the coins to exactly `coins`.
    void setCoins(std::int32_t coins) { state().addToCoins(coins - state().getCurrentCoins()); }
    /// The state file on disk, read anew.
    std::shared_ptr<kits::plist::Table> stateOnDisk() { return garage_test::readPlistFile(data.statePath()); }
    /// The text of an active object's label (empty when there is none).
    static std::string text(const std::string& path) {
        engine::GameObject* o = engine::GameObject::find(path);
        if (!o) return {};
        auto* t = o->getComponent<engine::ui::Text>();
        return t ? t->text() : std::string();
    }
    static bool shown(const std::string& path) {
        engine::GameObject* o = engine::GameObject::find(path);
        return o && o->activeInHierarchy();
    }
    /// Presses an active, interactable button by name or path (fails the test when there is none).
    static void click(const std::string& path) {
        engine::ui::Button* b = engine::ui::findButton(path);
        ASSERT_NE(b, nullptr) << "no button " << path;
        b->press();
    }
    /// The heading and content of a messaging panel while it shows (after the frame that writes them),
    /// else empty.
    std::pair<std::string, std::string> message(const std::string& panel) {
        data.tw.frames(1);
        const std::string root = "MessagingCanvas/" + panel;
        if (!shown(root)) return {};
        return {text(root + "/heading"), text(root + "/content")};
    }
    int played(std::string_view clip) { return data.tw.audio().timesPlayed(clip); }
};

} // namespace garagemenu
