/*
 * Checks the campaign's front end against its data: pictures and models must exist for what the
 * game data and registry list, and each menu screen must show its expected buttons. The fixture
 * loads the main menu in a fresh test world for each test, and the tests then drive it through the
 * menu handler and look up the resulting objects by name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/FrontEnds.h"
#include "content/campaign/CampaignData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/data/GameManager.h"
#include "game/frontend/LevelButtonHandler.h"
#include "game/frontend/MainMenuManager.h"
#include "game/frontend/MainUIHandler.h"

using namespace engine;
using game::UIScreens;

namespace {

// The world is a member, so it is constructed before the constructor body installs the front end
// and loads the scene into it. The one frame lets the menu run before a test touches it.
struct CampaignScenes : ::testing::Test {
    engine::testing::TestWorld tw{{.dataDir = IP_ASSETS_DIR}};
    CampaignScenes() {
        content::installFrontEnd(content::FrontEnd::Campaign);
        SceneManager::loadSceneNow("MainMenu");
        tw.frames(1);
    }
    game::MainUIHandler* menu() { return game::MainUIHandler::Instance(); }
};

// Searches depth first, the root included, and stops at the first exact match.
bool hasNode(GameObject* root, const std::string& name) {
    if (root->name() == name) return true;
    for (Transform* child : root->transform()->children())
        if (hasNode(child->gameObject(), name)) return true;
    return false;
}

} // namespace

TEST_F(CampaignScenes, EveryAuthoredLevelHasItsPictureAndEveryRobotAndBikeItsModel) {
    for (const auto& level : content::campaign::authoredGameData().data.levelModel) {
        SCOPED_TRACE(level.imageLink);
        auto sprite = Resources::load<ui::Sprite>(std::string(game::LevelButtonHandler::kImageFolder) +
                                                  level.imageLink);
        // Both the sprite and its picture are asserted, since the size checks below dereference
        // them.
        ASSERT_TRUE(sprite && sprite->picture);
        EXPECT_EQ(sprite->picture->width, 480);
        EXPECT_EQ(sprite->picture->height, 270);
    }
    struct Kind {
        const char* folder;
        int count;
        const char* node; // a node every model of the kind has
    };
    // The expected counts come from the registry, so a robot or bike added there without a model
    // in its folder fails here, as does a surplus model.
    auto* registry = game::GameManager::Instance();
    for (Kind k : {Kind{"Shop/Characters", registry->GetALLRobotsCount(), "head"},
                   Kind{"Shop/Bikes", registry->GetAllBikesCount(), "wheelFront"}}) {
        SCOPED_TRACE(k.folder);
        auto templates = Resources::loadAll<Prefab>(k.folder);
        ASSERT_EQ(static_cast<int>(templates.size()), k.count);
        for (const auto& t : templates) {
            // Each template is really instantiated, so the name, node and renderer checks apply to
            // a live copy and not to the stored prefab.
            GameObject* copy = instantiate(*t);
            EXPECT_EQ(copy->name(), t->name()) << "the copy carries the display name";
            EXPECT_TRUE(hasNode(copy, k.node)) << t->name();
            EXPECT_TRUE(copy->getComponentInChildren<MeshRenderer>());
        }
    }
    // Also fails the test if anything above logged an error while still returning a usable object.
    EXPECT_EQ(tw.log().countLevel(LogLevel::Error), 0);
}

TEST_F(CampaignScenes, EveryScreenIsListedAndCarriesTheButtonsTheAutomationUses) {
    struct Screen {
        UIScreens screen;
        std::vector<std::string> buttons;
    };
    // Button names are matched as text, and the trailing number in a level button's name is part
    // of it. Renaming a button in a screen means changing it here too.
    const std::vector<Screen> screens = {
        {UIScreens::MAIN_MENU,
         {"Play", "Store", "RateUS", "MoreGame", "SwitchFrontEnd", "OnExit", "OnClickPrivacy"}},
        {UIScreens::ROBOT_SELECTION, {"OnNextClick", "OnPreviousClick", "OnSelect", "robotSelectionBack"}},
        {UIScreens::BIKE_SELECTION, {"OnNextClick", "OnPreviousClick", "OnSelect", "bikeSelection_Back"}},
        {UIScreens::LEVEL_SELECTION,
         {"levelSelection_OnBackClick", "levelSelection_OnLevelSelectionBack",
          "levelSelection_OnLevelSelect 0"}},
        {UIScreens::STORE, {"storeBack"}},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(static_cast<int>(s.screen));
        // The screen is switched and given one frame before its buttons are looked up.
        menu()->TurnOnUI(s.screen);
        tw.frames(1);
        UIScreens on{};
        // The handler reports through its argument whether and which screen is up, so the result
        // is asserted before `on` is compared.
        ASSERT_TRUE(menu()->currentScreen(on));
        EXPECT_EQ(on, s.screen);
        for (const auto& name : s.buttons)
            EXPECT_TRUE(ui::findButton(name)) << name;
    }
    // The loop has moved on from the robot screen by now, so finding its object would mean a
    // switch left the old screen standing.
    EXPECT_EQ(GameObject::find("ROBOT_SELECTION"), nullptr) << "one screen at a time";
    EXPECT_FALSE(ui::findButton("levelSelection_OnLevelSelect 1")) << "level 1 starts locked";

    // the store's cards show the registry's figures
    menu()->TurnOnUI(UIScreens::STORE);
    auto* registry = game::GameManager::Instance();
    // No frame runs between switching to the store and these reads, so the cards must be built and
    // filled by the time the switch returns.
    auto fill = [](const char* name) {
        return GameObject::find(name)->getComponent<ui::Image>()->fillAmount();
    };
    // The number in a card's name is the registry index. The three checks use different indices
    // and figures, and the fill must equal the figure without scaling.
    EXPECT_FLOAT_EQ(fill("Health 2"), registry->GetRobot(2)->health);
    EXPECT_FLOAT_EQ(fill("Second wind 0"), registry->GetRobot(0)->staminaRecovery);
    EXPECT_FLOAT_EQ(fill("Top speed 1"), registry->GetBike(1)->topSpeed);

    menu()->TurnOnUI(UIScreens::MAIN_MENU);
    // Calls the handler directly instead of pressing the button; the panel and its two choices
    // must exist as soon as it returns.
    findObjectOfType<game::MainMenuManager>()->OnExit();
    EXPECT_TRUE(GameObject::find("exitPanel"));
    EXPECT_TRUE(ui::findButton("Leave"));
    EXPECT_TRUE(ui::findButton("Stay"));
}
