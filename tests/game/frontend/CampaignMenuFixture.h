#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestWorld.h"
#include "game/data/GameDataHandler.h"
#include "game/data/GameManager.h"
#include "game/frontend/MainUIHandler.h"
#include "game/services/CustomAdsManager.h"
#include "game/services/SoundManager.h"
#include "tests/kits/ads/AdsTestSupport.h"

namespace menutest {

/// A campaign of `levels` levels (the first unlocked), three robots and three bikes.
inline game::GameData campaign(int levels = 6) {
    game::GameData g;
    for (int i = 0; i < levels; ++i) {
        game::LevelModelFly l;
        l.levelTitle = "Level " + std::to_string(i + 1);
        l.levelDescription = "About level " + std::to_string(i + 1);
        l.imageLink = "Pic" + std::to_string(i);
        l.locked = i > 0;
        g.data.levelModel.push_back(l);
    }
    g.data.levelModel.back().unlockNextOnSucces = false;
    g.data.robotModel = {{0.1f, 0.2f, 0.3f, 0.4f}, {0.5f, 0.5f, 0.5f, 0.5f}, {0.6f, 0.7f, 0.8f, 0.9f}};
    g.data.bikeModel = {{0.2f, 0.3f, 0.4f, 0.5f}, {0.9f, 0.8f, 0.7f, 0.6f}, {0.3f, 0.3f, 0.3f, 0.3f}};
    return g;
}

/// A headless campaign: an ads service and the ad moments kept across loads, and a "MainMenu" scene with
/// the registry, the sound player and a screen switcher over one plain panel per screen (built by
/// `extra`, if given, after the panels), plus an empty "GamePlay".
struct MenuFixture : ::testing::Test {
    engine::testing::TestWorld tw;
    kits::ads::AdsService* ads = nullptr;
    std::map<game::UIScreens, engine::GameObject*> panels;
    std::function<void(MenuFixture&)> extra;
    int campaignLevels = 6;

    MenuFixture() {
        using engine::GameObject;
        ads = adstest::place();
        GameObject::create("CustomAdsManager")->addComponent<game::CustomAdsManager>();
        engine::SceneManager::registerScene("MainMenu", [this] { build(); });
        engine::SceneManager::registerScene("GamePlay", [] {});
        engine::SceneManager::setBuildList({"Consent", "MainMenu", "GamePlay"});
    }

    void build() {
        using engine::GameObject;
        auto* registry = GameObject::create("GameManager");
        registry->addComponent<game::GameDataHandler>(campaign(campaignLevels));
        registry->addComponent<game::GameManager>();
        auto* holder = GameObject::create("SoundManager");
        auto* sound = holder->addComponent<game::SoundManager>();
        sound->bgAmbientCity = GameObject::create("bgAmbientCity")->addComponent<engine::AudioSource>();
        sound->bgMission = GameObject::create("bgMission")->addComponent<engine::AudioSource>();
        sound->effects = GameObject::create("effects")->addComponent<engine::AudioSource>();
        sound->buttonSound = std::make_shared<engine::AudioClip>("buttonSound", "buttonSound.wav");
        sound->mmSound = std::make_shared<engine::AudioClip>("mmSound", "mmSound.wav");
        panels.clear();
        auto* handler = GameObject::create("MainUIHandler")->addComponent<game::MainUIHandler>();
        using S = game::UIScreens;
        for (S s : {S::MAIN_MENU, S::ROBOT_SELECTION, S::BIKE_SELECTION, S::LEVEL_SELECTION, S::STORE,
                    S::LOADING}) {
            auto* panel = GameObject::create("panel " + std::to_string(static_cast<int>(s)));
            panels[s] = panel;
            handler->mainUIModel.push_back({panel, s});
        }
        if (extra) extra(*this);
    }

    /// Loads the menu scene and runs its first frame.
    void openMenu() {
        engine::SceneManager::loadSceneNow("MainMenu");
        tw.frames(1);
    }
    game::MainUIHandler* menu() const { return game::MainUIHandler::Instance(); }
    game::GameManager* registry() const { return game::GameManager::Instance(); }
    /// The placements of the interstitials asked for since the journal was last cleared, in order.
    std::vector<int> interstitials() const {
        std::vector<int> out;
        for (const auto& call : ads->journal())
            if (call.operation == kits::ads::AdOperation::ShowInterstitial) out.push_back(call.placement);
        return out;
    }
    int banners() const { return ads->count(kits::ads::AdOperation::ShowBanner, 0); }
    /// How many times the button sound was played since the recording was last cleared.
    int clicks() {
        auto played = tw.audio().playedClips();
        return static_cast<int>(std::count(played.begin(), played.end(), "buttonSound"));
    }
    /// The screens whose panels are active.
    std::vector<game::UIScreens> shown() const {
        std::vector<game::UIScreens> out;
        for (const auto& [screen, panel] : panels)
            if (panel->activeSelf()) out.push_back(screen);
        return out;
    }
    void clearRecords() {
        ads->clearJournal();
        tw.audio().clear();
    }
};

} // namespace menutest
