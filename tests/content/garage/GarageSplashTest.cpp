/*
 * Runs the real splash scene frame by frame until it hands over to an empty menu scene, recording
 * the status texts and the progress bar on the way. Afterwards it checks that the managers created
 * during start-up outlived the scene change and still work together, down to a coin change
 * reaching the top bar.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/garage/GarageScenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/data/GlobalGameManager.h"
#include "game/frontend/GameUIStyleManager.h"
#include "game/frontend/GlobalGiftManager.h"
#include "game/frontend/HudPanelHandler.h"
#include "game/frontend/PermenentUIPanelHandler.h"
#include "game/services/GlobalSoundManager.h"

namespace {

// The world is a member, so it exists before the constructor body registers the scenes.
struct GarageSplash : ::testing::Test {
    engine::testing::TestWorld tw{{.dataDir = IP_ASSETS_DIR}};
    GarageSplash() {
        engine::SceneManager::registerScene("Splash", [] { content::garage::buildSplashScene(); });
        engine::SceneManager::registerScene("MainMenu", [] {});
        engine::SceneManager::setBuildList({"Consent", "Splash", "MainMenu"});
    }
    // Needs the splash scene: the lookup is not checked for null, so callers must know the label
    // still exists.
    static std::string status() {
        return engine::GameObject::find("timepassStrings")->getComponent<engine::ui::Text>()->text();
    }
};

} // namespace

// The three status texts in order, whatever time scale the last scene left, and then the menu with every
// persistent manager and the top bar kept.
TEST_F(GarageSplash, LoadsTheDataBehindThreeStatusTextsThenTheMenuKeepingTheManagers) {
    // Stands for a scene that left the game stopped; unless the splash resets the scale to 1, its
    // timed steps would not move.
    tw.setTimeScale(0);
    engine::SceneManager::loadSceneNow("Splash");
    tw.frames(1);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    auto* bar = engine::GameObject::find("sld")->getComponent<engine::ui::Slider>();
    std::vector<std::string> seen{status()};
    double elapsed = 0;
    bool fullAtFive = false;
    // The 30-second limit turns a load that never ends into a failed check instead of an endless
    // loop.
    while (engine::SceneManager::getActiveScene().name == "Splash" && elapsed < 30) {
        tw.frames(1);
        elapsed += 1.0 / 60.0;
        // Samples the bar in the few frames just after five seconds, well before the scene is
        // expected to change.
        if (elapsed > 5.05 && elapsed < 5.1) fullAtFive = bar->value() == bar->maxValue();
        // The frame just run may have loaded the menu, so the label is looked up before its text
        // is read.
        if (engine::GameObject::find("timepassStrings") && status() != seen.back()) seen.push_back(status());
    }
    EXPECT_TRUE(fullAtFive) << "the bar fills in five seconds, whatever the load does";
    EXPECT_EQ(seen, (std::vector<std::string>{"INITIALIZING POLICE RADIO",
                                              "EMERGENCY DISPATCHERS TAKING SEATS", "ROBOT POLICE START"}));
    EXPECT_GT(elapsed, 6.0) << "the loader's hold and a second of dispatchers";
    EXPECT_EQ(engine::SceneManager::getActiveScene().name, "MainMenu");
    EXPECT_EQ(game::GlobalGameManager::Instance()->gameStateController->getCurrentCoins(), 1000);
    EXPECT_NE(game::GlobalSoundManager::Instance(), nullptr);
    EXPECT_NE(game::GlobalGiftManager::Instance(), nullptr);
    EXPECT_NE(game::GameUIStyleManager::Instance(), nullptr);
    ASSERT_NE(game::PermenentUIPanelHandler::Hud(), nullptr);
    EXPECT_TRUE(game::PermenentUIPanelHandler::Hud()->hudPanel->activeSelf()) << "the menu shows the top bar";

    // every coin change refreshes the counter through the persistent host
    game::GlobalGameManager::Instance()->gameStateController->addToCoins(250);
    EXPECT_EQ(game::PermenentUIPanelHandler::Hud()->coinText->text(), "1250");
}
