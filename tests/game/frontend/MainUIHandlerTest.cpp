/*
 * Drives the main menu through its button handlers and checks which panel shows, which sounds and
 * ads go out, what reaches the registry and when the scene changes. MenuFixture builds the scene
 * during the load, so `extra` has to be set before openMenu(), and records are cleared afterwards
 * to leave out what the start itself asked for. Interstitials are compared as placement numbers in
 * order. The later tests add an exit question to the main menu panel and work it with the back key
 * and direct calls.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "game/frontend/MainMenuManager.h"
#include "game/frontend/MainUIHandler.h"
#include "game/frontend/StoreLinks.h"
#include "game/services/CustomAdsManager.h"
#include "tests/game/frontend/CampaignMenuFixture.h"

using namespace engine;
using game::CustomAdsManager;
using game::MainUIHandler;
using game::UIScreens;
using menutest::MenuFixture;

using MainUIHandlerTest = MenuFixture;

// The flag works as a one-time skip: true suppresses the next menu interstitial, and the menu
// start sets it back to false. The second opening therefore asks for placement 1 again, while the
// banner ignores the flag.
TEST_F(MainUIHandlerTest, MenuStartSkipsTheInterstitialOnceAfterACompletedLevel) {
    CustomAdsManager::showMainMenuAd() = true; // a level was just completed
    openMenu();
    EXPECT_TRUE(interstitials().empty());
    EXPECT_EQ(banners(), 1) << "the banner shows every time";
    EXPECT_FALSE(CustomAdsManager::showMainMenuAd());
    EXPECT_EQ(shown(), std::vector<UIScreens>{UIScreens::MAIN_MENU});

    clearRecords();
    openMenu(); // back again, after a failed level for instance
    EXPECT_EQ(interstitials(), std::vector<int>{1});
    EXPECT_EQ(banners(), 1);
}

TEST_F(MainUIHandlerTest, OnlyTheFirstEntryOfAScreenIsShown) {
    GameObject* second = nullptr;
    // This runs at the end of the scene's build, when the list already holds the fixture's own
    // STORE entry, so the new entry comes second. Capturing the local by reference works because
    // the load happens inside openMenu() below.
    extra = [&second](MenuFixture& f) {
        second = GameObject::create("second store panel");
        f.menu()->mainUIModel.push_back({second, UIScreens::STORE});
    };
    openMenu();
    menu()->TurnOnUI(UIScreens::STORE);
    EXPECT_EQ(shown(), std::vector<UIScreens>{UIScreens::STORE});
    EXPECT_FALSE(second->activeSelf());
}

TEST_F(MainUIHandlerTest, ChoicesReachTheRegistryBeforeTheGameplaySceneWithItsInterstitialInTheSameFrame) {
    openMenu();
    clearRecords();
    menu()->Play();
    menu()->robotSelection_SelectRobot(2);
    menu()->bikeSelection_CharacterSelect(0);
    menu()->levelSelection_OnLevelSelect(5);
    EXPECT_EQ(registry()->selectedRoot, 2);
    EXPECT_EQ(registry()->bikeSelected, 0);
    EXPECT_EQ(registry()->levelNo, 5);
    EXPECT_EQ(SceneManager::getActiveScene().name, "MainMenu") << "the load takes effect at the frame's end";
    // One interstitial per step: 2 on the way to the robots, 3 to the bikes, 4 to the levels and 5
    // to the gameplay scene. The four button sounds counted at the end come from the same four
    // calls.
    EXPECT_EQ(interstitials(), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(shown(), std::vector<UIScreens>{UIScreens::LOADING});
    tw.frames(1);
    EXPECT_EQ(SceneManager::getActiveScene().name, "GamePlay");
    EXPECT_EQ(registry()->levelNo, 5) << "the registry travels into the gameplay scene";
    EXPECT_EQ(clicks(), 4);
}

TEST_F(MainUIHandlerTest, TransitionsShowTheirScreenWithTheirSoundAndAd) {
    // One handler call with the screen, the number of button sounds and the interstitials it must
    // lead to.
    struct Case {
        const char* handler;
        std::function<void(MainUIHandler&)> call;
        UIScreens screen;
        int clicks;
        std::vector<int> ads;
    };
    // The ad depends on the handler and not just on the screen it leads to: storeBack and
    // robotSelectionBack both end on MAIN_MENU, but the first asks for nothing and the second for
    // placement 1.
    const std::vector<Case> cases = {
        {"Play", [](MainUIHandler& m) { m.Play(); }, UIScreens::ROBOT_SELECTION, 1, {2}},
        {"Store", [](MainUIHandler& m) { m.Store(); }, UIScreens::STORE, 1, {1}},
        {"storeBack", [](MainUIHandler& m) { m.storeBack(); }, UIScreens::MAIN_MENU, 1, {}},
        {"robotSelectionBack",
         [](MainUIHandler& m) { m.robotSelectionBack(); },
         UIScreens::MAIN_MENU,
         1,
         {1}},
        {"bikeSelection_Back (silent)",
         [](MainUIHandler& m) { m.bikeSelection_Back(); },
         UIScreens::ROBOT_SELECTION,
         0,
         {2}},
        {"levelSelection_OnBackClick",
         [](MainUIHandler& m) { m.levelSelection_OnBackClick(); },
         UIScreens::BIKE_SELECTION,
         1,
         {3}},
        {"levelSelection_OnLevelSelectionBack",
         [](MainUIHandler& m) { m.levelSelection_OnLevelSelectionBack(); },
         UIScreens::MAIN_MENU,
         1,
         {}},
        {"chapterSelection_OnChapterClick",
         [](MainUIHandler& m) { m.chapterSelection_OnChapterClick(3); },
         UIScreens::LEVEL_SELECTION,
         0,
         {}},
    };
    openMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler);
        // Puts all cases on the same starting screen, so their order does not matter. The records
        // are cleared after this switch, which keeps anything it caused out of the counts.
        menu()->TurnOnUI(UIScreens::BIKE_SELECTION);
        clearRecords();
        c.call(*menu());
        EXPECT_EQ(shown(), std::vector<UIScreens>{c.screen});
        EXPECT_EQ(clicks(), c.clicks);
        EXPECT_EQ(interstitials(), c.ads);
    }
    // Left in the registry by the last case, which passes chapter 3.
    EXPECT_EQ(registry()->chapterNo, 3);
}

TEST_F(MainUIHandlerTest, StoreButtonsOpenTheConfiguredStorePages) {
    openMenu();
    const auto links = game::StoreLinks::loadShipped(); // none in the test's data folder
    EXPECT_TRUE(links.gamePage().empty());
    menu()->RateUS();
    EXPECT_TRUE(tw.urlOpener().urls().empty()) << "an unset link opens nothing";
    EXPECT_TRUE(tw.log().containsFragment("nothing to open"));

    std::filesystem::create_directories(tw.dataDir() / "store");
    // The stream is a temporary, so it is closed and its text is on disk at the end of this
    // statement, before the handlers look for the file. The menu is already open here, so the
    // links must be read at the click and not at the menu's start.
    std::ofstream(game::StoreLinks::pathIn(tw.dataDir()))
        << R"({"packageIdentifier": "com.example.cops", "developerId": "Example_Studio"})";
    menu()->RateUS();
    menu()->MoreGame();
    EXPECT_EQ(tw.urlOpener().urls(), (std::vector<std::string>{"market://details?id=com.example.cops",
                                                               "market://dev?id=Example_Studio"}));

    // an identifier that would smuggle more into the link is not used
    std::ofstream(game::StoreLinks::pathIn(tw.dataDir()))
        << R"({"packageIdentifier": "a&b=c", "developerId": "x/y"})";
    // Drops the two links recorded above, so an empty list below means that these two clicks
    // opened nothing.
    tw.urlOpener().clear();
    menu()->RateUS();
    menu()->MoreGame();
    EXPECT_TRUE(tw.urlOpener().urls().empty());
    EXPECT_TRUE(tw.log().containsFragment("is not an identifier"));
}

// --- the exit question

struct MainMenuManagerTest : MenuFixture {
    game::MainMenuManager* manager = nullptr;
    GameObject* exitPanel = nullptr;
    // `extra` must be set before openMenu(), because the load runs it and fills both pointers.
    // Clearing the records afterwards makes the click counts in the tests start from zero.
    MainMenuManagerTest() {
        extra = [this](MenuFixture& f) {
            manager = f.panels[UIScreens::MAIN_MENU]->addComponent<game::MainMenuManager>();
            exitPanel = GameObject::create("exitPanel");
            exitPanel->transform()->setParent(f.panels[UIScreens::MAIN_MENU]->transform(), false);
            exitPanel->setActive(false);
            manager->exitPanel = exitPanel;
        };
        openMenu();
        clearRecords();
    }
    // Press and release go into separate frames, so a second call counts as a new key press and
    // not as a key still held.
    void backKey() {
        Input::queue({InputEvent::Kind::KeyDown, KeyCode::Escape, 0, {}, 0});
        tw.frames(1);
        Input::queue({InputEvent::Kind::KeyUp, KeyCode::Escape, 0, {}, 0});
        tw.frames(1);
    }
};

TEST_F(MainMenuManagerTest, BackKeyOpensTheQuestionSilentlyAndOnlyOnce) {
    backKey();
    EXPECT_TRUE(exitPanel->activeSelf());
    EXPECT_EQ(clicks(), 0);
    backKey();
    EXPECT_TRUE(exitPanel->activeSelf()) << "the back key does nothing more while the question shows";
    // Called directly, since the question already shows: the guard must hold for the button as
    // well as for the key.
    manager->OnExit();
    EXPECT_EQ(clicks(), 0) << "the exit button does nothing while the question shows";
}

TEST_F(MainMenuManagerTest, StayHidesTheQuestionOnceAndLeaveQuits) {
    manager->OnExit();
    EXPECT_TRUE(exitPanel->activeSelf());
    EXPECT_EQ(clicks(), 1);
    manager->Stay();
    EXPECT_FALSE(exitPanel->activeSelf());
    EXPECT_EQ(clicks(), 2);
    // The panel is already hidden, so this call must change nothing and the count stays at two,
    // one from OnExit and one from the first Stay.
    manager->Stay();
    EXPECT_EQ(clicks(), 2) << "a second Stay plays no sound";
    EXPECT_FALSE(Application::isQuitRequested());
    manager->Leave();
    // Leave just raises the quit request, which is why the test can go on and read it.
    EXPECT_TRUE(Application::isQuitRequested());
}

TEST_F(MainMenuManagerTest, EmptyStoreLinksOpenNothingAndSaySo) {
    manager->OnMoreApps();
    manager->RateUs();
    EXPECT_TRUE(tw.urlOpener().urls().empty());
    EXPECT_TRUE(tw.log().containsFragment("MainMenuManager.OnMoreApps: no link is set"));
    EXPECT_TRUE(tw.log().containsFragment("MainMenuManager.RateUs: no link is set"));
    // Both buttons click even though neither has a link to open.
    EXPECT_EQ(clicks(), 2);
    manager->rateUsLink = "market://details?id=com.example.cops";
    manager->RateUs();
    EXPECT_EQ(tw.urlOpener().urls(), std::vector<std::string>{"market://details?id=com.example.cops"});
}

TEST_F(MainMenuManagerTest, PlayLoadsTheGameplaySceneBehindTheLoadingPanel) {
    auto* loading = panels[UIScreens::LOADING];
    manager->loadingPanel = loading;
    manager->OnPlay();
    // Checked before the frame runs, because the load that takes effect in it replaces the scene
    // this panel belongs to.
    EXPECT_TRUE(loading->activeSelf());
    tw.frames(1);
    EXPECT_EQ(SceneManager::getActiveScene().name, "GamePlay");
}
