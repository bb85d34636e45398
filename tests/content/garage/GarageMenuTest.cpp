/*
 * Plays through the garage front end on the world that the GarageMenu fixture sets up, with 1000
 * coins and the main menu already open. The tests press buttons by name or call the handlers
 * directly, then compare what is on screen with the game state and, for purchases, with the state
 * file read anew from disk. Messages, gifts and scene changes need frames or game time to pass, so
 * the calls that advance the world are part of each scenario and their order matters.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "game/data/HashTableDB.h"
#include "game/frontend/ArenaSelectionPanelHandler.h"
#include "game/frontend/GaragePanelHandlerCars.h"
#include "game/frontend/GaragePanelHandlerRobots.h"
#include "game/frontend/ShopPanelHandler.h"
#include "game/frontend/StatsPanel.h"
#include "game/frontend/UnlockItemManager.h"
#include "tests/content/garage/GarageMenuFixture.h"

using namespace garagemenu;
using game::ButtonIndex;
using game::PanelType;

namespace {
// The menu's buttonPressed takes a plain int, so the enum values are converted once here.
constexpr int kBuy = static_cast<int>(ButtonIndex::buy);
constexpr int kSelect = static_cast<int>(ButtonIndex::select);
constexpr int kPlay = static_cast<int>(ButtonIndex::play);

// A state file without an isBought table counts as nothing bought, so callers need not check for
// the table first.
bool isBoughtOnDisk(const std::shared_ptr<kits::plist::Table>& disk, const std::string& key) {
    auto bought = disk->getTable("isBought");
    return bought && bought->contains(key);
}

// Gives -1 when the money entry is missing or is not a whole number, so that an unreadable file
// cannot pass for a balance of 0.
std::int32_t moneyOn(const std::shared_ptr<kits::plist::Table>& disk) {
    auto value = game::HashTableDB::getValueForKey(disk, "money");
    return value ? game::HashTableDB::readWholeNumber(*value).value_or(-1) : -1;
}
} // namespace

// The equipped car and robot, index 0 of each list, stand on the plate, yet selectedCarKey is
// "-1": being equipped does not count as having chosen a car for this session.
TEST_F(GarageMenu, OpensOnTheWelcomePanelWithTheEquippedCarAndRobotOnTheStand) {
    EXPECT_EQ(text("windowTitle"), "Welcome Officer");
    EXPECT_TRUE(shown("mainPanel"));
    EXPECT_FALSE(shown("garagePanel"));
    EXPECT_TRUE(shown("hudPanel"));
    EXPECT_FALSE(shown("PermenentUIPanelHandler/hud/hudPanel/navigateBack"))
        << "the welcome panel has no way back";
    EXPECT_TRUE(shown("buttonPressed play"));
    EXPECT_TRUE(menu().plate->activeSelf());
    EXPECT_TRUE(menu().allCars[0]->activeSelf());
    EXPECT_FALSE(menu().allCars[1]->activeSelf());
    EXPECT_TRUE(menu().allRobots[0]->activeSelf());
    EXPECT_EQ(text("coinText"), "1000");
    EXPECT_EQ(text("fuelText"), "100");
    EXPECT_EQ(played("welcome"), 1);
    EXPECT_EQ(menu().selectedCarKey, "-1");
}

// The flag overrides the first request, whatever panel it names, and is cleared by doing so; the
// same request made again then reaches the robot panel.
TEST_F(GarageMenu, TheAutoOpenFlagOpensTheGarageOnceWhateverIsAsked) {
    manager().uiOpenGaragePanelAutoMatically = true;
    menu().openPanel(PanelType::robotPanel);
    EXPECT_EQ(menu().currentPanel, PanelType::garagePanel);
    EXPECT_TRUE(shown("garagePanel"));
    EXPECT_FALSE(manager().uiOpenGaragePanelAutoMatically);
    menu().openPanel(PanelType::robotPanel);
    EXPECT_EQ(menu().currentPanel, PanelType::robotPanel);
    EXPECT_EQ(text("windowTitle"), "Robot Hanger");
    EXPECT_EQ(manager().analyticsScreenFlowReporting.back(), "robotPanel");
}

TEST_F(GarageMenu, BuyAndSelectOnTheWelcomePanelDoNothing) {
    // The whole file is kept for comparison, so a change to any stored entry would show, not just
    // one to the coins.
    const auto before = garage_test::readFile(data.statePath());
    menu().buttonPressed(kBuy);
    menu().buttonPressed(kSelect);
    menu().buttonPressed(42);
    EXPECT_EQ(state().getCurrentCoins(), 1000);
    EXPECT_EQ(garage_test::readFile(data.statePath()), before);
    EXPECT_EQ(menu().selectedCarKey, "-1");
}

// Play checks the car first and the robot second, and each refusal shows a message, a hint and a
// voice clip. Only the third press, with both chosen, leaves the menu.
TEST_F(GarageMenu, PlayAsksForACarThenForARobotAndStartsOnlyWithBoth) {
    menu().buttonPressed(kPlay);
    EXPECT_EQ(message("OnScreenMessageInfo").first, "Please Select A Car First");
    EXPECT_TRUE(menu().bottomBarCarTutorial->activeSelf());
    EXPECT_EQ(played("selectACar"), 1);
    click("MessagingCanvas/OnScreenMessageInfo/ok");
    // Gives the dismissed message time to go before the second refusal puts its own text on the
    // same panel.
    data.tw.frames(60);

    menu().openPanel(PanelType::garagePanel);
    // The garage opens on the equipped car, so selecting without stepping first is enough to
    // choose it.
    menu().buttonPressed(kSelect); // the equipped car
    menu().navigateBack();
    // The hint is switched off by hand; if the next Play turned it on again, the check below would
    // catch it.
    menu().bottomBarCarTutorial->setActive(false);
    menu().buttonPressed(kPlay);
    EXPECT_EQ(message("OnScreenMessageInfo").first, "Please Select A Robot First");
    EXPECT_TRUE(menu().bottomBarRobotTutorial->activeSelf());
    EXPECT_FALSE(menu().bottomBarCarTutorial->activeSelf()) << "the car's hint stays away";
    EXPECT_EQ(played("selectARobot"), 1);
    EXPECT_EQ(engine::SceneManager::getActiveScene().name, "MainMenu");

    click("MessagingCanvas/OnScreenMessageInfo/ok");
    menu().openPanel(PanelType::robotPanel);
    menu().buttonPressed(kSelect);
    menu().navigateBack();
    menu().buttonPressed(kPlay);
    // The loading screen is up as soon as the press returns, while the scene itself changes during
    // the following frame. That is why the two states are checked on either side of one frame.
    EXPECT_TRUE(host().loadingScreen->activeSelf());
    data.tw.frames(1);
    EXPECT_EQ(engine::SceneManager::getActiveScene().name, "GamePlay");
    EXPECT_FALSE(host().loadingScreen->activeSelf()) << "the scene change takes the loading screen away";
    EXPECT_FALSE(host().carStatsPanel->gameObject()->activeSelf()) << "the menu's figures stay in the menu";
    EXPECT_EQ(hud().windowTitle->text(), "");
}

// The shop hides the plate and the cars but leaves the welcome panel active beneath it, so closing
// the shop has to bring back the plate and the title.
TEST_F(GarageMenu, TheShopOpensOverTheWelcomePanelAndClosesBackToIt) {
    menu().buttonPressed(static_cast<int>(ButtonIndex::shop));
    EXPECT_TRUE(shown("shopPanel"));
    EXPECT_TRUE(shown("mainPanel")) << "the welcome panel stays as it was";
    EXPECT_FALSE(menu().plate->activeSelf());
    for (const auto& car : menu().allCars)
        EXPECT_FALSE(car->activeSelf());
    EXPECT_EQ(text("windowTitle"), "Shop");
    click("noThanksButtonPressed");
    EXPECT_FALSE(shown("shopPanel"));
    EXPECT_TRUE(menu().plate->activeSelf());
    EXPECT_EQ(text("windowTitle"), "Welcome Officer");
}

// The purchase takes 1500 from 1500, so a balance equal to the price is enough. Buying and
// selecting are separate steps: the label goes from the price to OWNED and only then to SELECTED.
TEST_F(GarageMenu, ExactCoinsBuyACarLeavingNoneAndItIsOwnedUntilSelected) {
    setCoins(1500); // the Interceptor's price
    menu().openPanel(PanelType::garagePanel);
    click("navigationButotnClicked 1");
    EXPECT_EQ(text("carPrice"), "1500\n BUY");
    EXPECT_TRUE(shown("MainMenuCanvas/garagePanel/lockedImage"));
    menu().buttonPressed(kBuy);
    EXPECT_EQ(state().getCurrentCoins(), 0);
    EXPECT_EQ(text("carPrice"), "OWNED");
    EXPECT_FALSE(shown("MainMenuCanvas/garagePanel/lockedImage"));
    EXPECT_EQ(message("OnScreenMessageCenter").first, "GOOD JOB!");
    EXPECT_EQ(message("OnScreenMessageCenter").second,
              "Happy Patrolling in your new wheels\nInterceptor Unlocked");
    // The file is read right after the purchase, with no save call from the test, so buying must
    // write the state by itself.
    auto disk = stateOnDisk();
    EXPECT_TRUE(isBoughtOnDisk(disk, "vehicle_1"));
    EXPECT_EQ(moneyOn(disk), 0);
    EXPECT_EQ(menu().selectedCarKey, "-1") << "a purchase is not a selection";

    menu().buttonPressed(kSelect);
    EXPECT_EQ(text("carPrice"), "SELECTED");
    EXPECT_EQ(menu().selectedCarKey, "1");
    EXPECT_EQ(game::HashTableDB::getText(stateOnDisk(), "equippedCar"), "vehicle_1");
    EXPECT_EQ(played("carSelected"), 1);
}

TEST_F(GarageMenu, AShortageAsksAndEitherAnswerOpensTheCoinGiftChangingNothing) {
    // Both answers run in the same world, so the second round also relies on the first having left
    // the coins at 1000 and the car locked.
    for (const char* answer : {"ok", "close"}) {
        SCOPED_TRACE(answer);
        menu().openPanel(PanelType::garagePanel);
        click("navigationButotnClicked 1");
        menu().buttonPressed(kBuy);
        EXPECT_EQ(message("OnScreenMessageCenterQ"),
                  std::make_pair(std::string("NOT ENOUGH MONEY"),
                                 std::string("You Dont Have Enough Money Officer.\n Get Some ?")));
        EXPECT_EQ(state().getCurrentCoins(), 1000);
        EXPECT_FALSE(isBoughtOnDisk(stateOnDisk(), "vehicle_1"));
        click(std::string("MessagingCanvas/OnScreenMessageCenterQ/") + answer);
        EXPECT_TRUE(gifts().canvas->activeSelf());
        EXPECT_EQ(gifts().currentGift(), 0) << "the shortage's gift is not a random one";
        // The gift is closed and time is given for the overlay and the question to go, so the next
        // round does not start on top of them.
        gifts().closeButtonPressed();
        data.tw.frames(60);
    }
}

// With 3000 coins both cars can be paid for, the second one exactly, but the notice names a single
// car.
TEST_F(GarageMenu, TheAffordableNoticeNamesTheFirstAffordableCarInKeyOrder) {
    setCoins(3000); // the Interceptor (1500) and the Riot Van (3000)
    menu().openPanel(PanelType::garagePanel);
    EXPECT_EQ(message("Panel_Ok_Cross"),
              std::make_pair(std::string("Congrats"),
                             std::string("You Now Have Enough Coins To Get The Bike \n'Interceptor'")));
    // Lets the first notice run out, so the message read after reopening has to be a new one.
    data.tw.advance(4);
    menu().navigateBack();
    menu().openPanel(PanelType::garagePanel);
    EXPECT_FALSE(message("Panel_Ok_Cross").first.empty()) << "shown every time the garage opens";
}

// The argument is a step from the current index, not an index. From 0 a step of -1 stays at 0, and
// a step of 100 stops at 5, the last car.
TEST_F(GarageMenu, SteppingStaysInsideTheCatalogueAndShowsTheCarOnTheGarageStand) {
    menu().openPanel(PanelType::garagePanel);
    auto& garage = *menu().garagePanel;
    garage.navigationButotnClicked(-1);
    EXPECT_EQ(garage.currentIndex(), 0);
    garage.navigationButotnClicked(100);
    EXPECT_EQ(garage.currentIndex(), 5);
    EXPECT_TRUE(menu().carPlate->activeSelf());
    EXPECT_FALSE(menu().plate->activeSelf());
    EXPECT_TRUE(menu().allCarsUI[5]->activeSelf());
    EXPECT_FALSE(menu().allCarsUI[0]->activeSelf());
    EXPECT_EQ(text("carName"), "Iron Marshal");
    EXPECT_FALSE(shown("bottomButtonBar"));
}

TEST_F(GarageMenu, TheHangarsRewardButtonTwoDoesNothingTheOthersOpenARandomGift) {
    menu().openPanel(PanelType::robotPanel);
    auto& hangar = *menu().robotSelectionPanel;
    // Gives index 2 an object of its own, so that its staying active shows the press was ignored;
    // pressing button 0 hides that button and opens the gift.
    hangar.allVideoAdButton.emplace_back(engine::GameObject::create("third reward"));
    hangar.videoAdButtonPressed(2);
    EXPECT_TRUE(hangar.allVideoAdButton[2]->activeSelf());
    EXPECT_FALSE(gifts().canvas->activeSelf());
    hangar.videoAdButtonPressed(0);
    EXPECT_FALSE(hangar.allVideoAdButton[0]->activeSelf());
    EXPECT_TRUE(gifts().canvas->activeSelf());
}

// Each hint names the first locked item that the coins do not yet cover and gives the difference.
// With 500 coins the Interceptor at 1500 is 1000 away. With 1600 it is affordable though still
// locked, so the hint moves on to the Riot Van: 3000 - 1600 = 1400. The Enforcer goes from 1500 to
// 400 away, which puts its price at 2000.
TEST_F(GarageMenu, TheHudHintsTellTheCoinsToTheNextLockedCarAndRobot) {
    struct Case {
        std::int32_t coins;
        const char* car;
        const char* robot;
    };
    for (const Case& c :
         {Case{500, "1000</color></b> Coins To \nInterceptor", "1500</color></b> Coins To \nEnforcer"},
          Case{1600, "1400</color></b> Coins To \nRiot Van", "400</color></b> Coins To \nEnforcer"}}) {
        setCoins(c.coins);
        EXPECT_EQ(text("carCoinsToGo"), std::string("<b><color=yellow>") + c.car) << c.coins;
        EXPECT_EQ(text("robotCoinsToGo"), std::string("<b><color=yellow>") + c.robot) << c.coins;
    }
    // Once every robot is bought there is no next one to save for, and the hint says so instead of
    // showing a number.
    setCoins(20000);
    for (const auto& [key, robot] : data.manager->robotFactory->controllers())
        data.manager->robotFactory->buyThisCar(key);
    // The robots were bought straight through the factory, so the HUD is told to refresh before
    // its text is read.
    hud().refreshView();
    EXPECT_EQ(text("robotCoinsToGo"), "Not Available");
}

// The scenes are loaded in an order that makes each result visible: play turns the power panel on,
// an unrelated scene must leave it on, and the menu must turn it off again.
TEST_F(GarageMenu, TheHudFollowsTheSceneByNameInAnyCase) {
    engine::SceneManager::loadSceneNow("GamePlay");
    EXPECT_TRUE(hud().hudPanel->activeSelf());
    EXPECT_FALSE(hud().backButton->activeSelf());
    EXPECT_TRUE(hud().powerPanel->activeSelf());
    engine::SceneManager::loadSceneNow("Other");
    EXPECT_TRUE(hud().powerPanel->activeSelf()) << "another scene leaves the HUD as it was";
    EXPECT_FALSE(hud().backButton->activeSelf());
    // This scene builds nothing, so the HUD can react only to its name, which differs from
    // MainMenu in case alone.
    engine::SceneManager::registerScene("MAINmenu", [] {});
    engine::SceneManager::loadSceneNow("MAINmenu");
    EXPECT_TRUE(hud().backButton->activeSelf());
    EXPECT_FALSE(hud().powerPanel->activeSelf());
    hud().changeTitle(std::nullopt);
    EXPECT_EQ(hud().windowTitle->text(), "");

    // every play scene is play, the arena's too: no menu title, back button or next-item hints over it
    hud().changeTitle("Arenas");
    // The title was set just before, so there is something for the play scene to clear. The name
    // only begins with GamePlay and is not one of the scenes registered by the fixture.
    engine::SceneManager::registerScene("GamePlay_Arena Test", [] {});
    engine::SceneManager::loadSceneNow("GamePlay_Arena Test");
    EXPECT_FALSE(hud().backButton->activeSelf());
    EXPECT_TRUE(hud().powerPanel->activeSelf());
    EXPECT_EQ(hud().windowTitle->text(), "");
    for (auto& box : hud().hintBoxes)
        EXPECT_FALSE(box->activeSelf());
}

// Gift 1 is worth 500 coins, taking 1000 to 1500. The coins and the file change at the claim,
// whereas the callback waits for the end of the countdown.
TEST_F(GarageMenu, AClaimedGiftPaysAtOnceAndTheCountdownClosesItInGameTime) {
    bool answered = false, claimed = false;
    gifts().initGiftSystemAndGiveGift(1, false, [&](bool c) {
        answered = true;
        claimed = c;
    });
    EXPECT_FALSE(gifts().giftClaimButton->activeSelf()) << "the box grows in first";
    // A little over a second of game time is enough for the box to finish growing and the claim
    // button to appear.
    data.tw.advance(1.1);
    EXPECT_TRUE(gifts().giftClaimButton->activeSelf());
    gifts().claimButtonPressed();
    EXPECT_EQ(state().getCurrentCoins(), 1500);
    EXPECT_EQ(moneyOn(stateOnDisk()), 1500);
    EXPECT_TRUE(gifts().giftPanels[1]->activeSelf());
    data.tw.frames(1);
    EXPECT_EQ(gifts().timerText->text(), "3s");
    // Five seconds pass at time scale 0, longer than the whole countdown, and the gift must still
    // be open.
    data.tw.setTimeScale(0);
    data.tw.advance(5);
    EXPECT_TRUE(gifts().canvas->activeSelf()) << "a stopped game stops the countdown";
    data.tw.setTimeScale(1);
    // The countdown starts at 3 seconds. After 2.5 more it is still running, and the further 0.6
    // brings the total to 3.1, past its end.
    data.tw.advance(2.5);
    EXPECT_FALSE(answered);
    data.tw.advance(0.6);
    EXPECT_TRUE(answered);
    EXPECT_TRUE(claimed);
    EXPECT_FALSE(gifts().canvas->activeSelf());
    EXPECT_EQ(gifts().timerText->text(), "-");
    // Checked again after closing, because the end of the countdown must not pay the gift a second
    // time.
    EXPECT_EQ(state().getCurrentCoins(), 1500);
}

TEST_F(GarageMenu, ClosingAGiftPaysNothingAndARandomThirdGiftPaysNothingEither) {
    // Starts as true so that the later false can only have come from the callback.
    bool claimed = true;
    gifts().initGiftSystemAndGiveGift(1, false, [&](bool c) { claimed = c; });
    data.tw.advance(1.1);
    gifts().closeButtonPressed();
    EXPECT_FALSE(claimed);
    EXPECT_EQ(state().getCurrentCoins(), 1000);

    ASSERT_EQ(gifts().giftPanels.size(), 3u);
    int tries = 0;
    // A random gift cannot be chosen, so gifts are closed and drawn again until index 2 comes up.
    // The limit of 200 keeps the loop from running forever, and the assertion after it tells a
    // successful draw from giving up. The callback may be null.
    for (gifts().initGiftSystemAndGiveGift(0, true, nullptr); gifts().currentGift() != 2 && tries < 200;
         ++tries) {
        gifts().closeButtonPressed();
        gifts().initGiftSystemAndGiveGift(0, true, nullptr);
    }
    ASSERT_EQ(gifts().currentGift(), 2);
    gifts().claimButtonPressed();
    EXPECT_TRUE(gifts().giftPanels[2]->activeSelf());
    EXPECT_EQ(state().getCurrentCoins(), 1000);
}

TEST_F(GarageMenu, TheUnlockPanelAnswersBackWithFalseAndChangesNothing) {
    auto& unlock = *host().unlockItemManager;
    const auto before = garage_test::readFile(data.statePath());
    // An optional keeps "not answered yet" apart from an answer of false, which a plain bool could
    // not do.
    std::optional<bool> answer;
    unlock.showCarPanelWithModel("vehicle_1", [&](bool a) { answer = a; });
    EXPECT_TRUE(unlock.rootPanel->activeSelf());
    EXPECT_TRUE(unlock.allCars[1]->activeSelf());
    EXPECT_EQ(unlock.windowTitle->text(), "Interceptor");
    unlock.backButtonPressed();
    EXPECT_EQ(answer, false);
    EXPECT_EQ(garage_test::readFile(data.statePath()), before);
    EXPECT_FALSE(unlock.rootPanel->activeSelf());
}

// The pop-up's model is drawn by its own camera into the picture inside its window, never onto the screen
// under the panels: that camera sees the car it presents, and the menu's camera sees none of the stand.
TEST_F(GarageMenu, TheUnlockPanelsCameraDrawsThePresentedCarIntoThePictureInItsWindow) {
    auto& unlock = *host().unlockItemManager;
    unlock.showCarPanelWithModel("vehicle_2", nullptr);
    data.tw.frames(1);
    auto* cam = unlock.modelCamera->getComponent<engine::Camera>();
    ASSERT_TRUE(cam && cam->enabled() && unlock.modelCamera->activeInHierarchy());
    auto* picture =
        engine::GameObject::find("PermenentUIPanelHandler/unlockItemManager/rootPanel/allItemsPanel/"
                                 "modelWindow/modelView");
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(picture->activeInHierarchy());
    auto* raw = picture->getComponent<engine::ui::RawImage>();
    ASSERT_TRUE(raw && cam->targetTexture());
    // Camera and picture must share the same texture object; otherwise the window would show
    // something other than what this camera draws.
    EXPECT_EQ(raw->renderTexture(), cam->targetTexture());
    ASSERT_NE(cam->light(), nullptr);
    EXPECT_NE(engine::Light::main(), cam->light()) << "the studio light stays out of the menu's view";

    // The pass is built and the points are projected with the texture's own size, since this
    // camera draws into the texture and not onto the 1280 by 720 screen.
    const glm::vec2 size(cam->targetTexture()->size());
    const auto seen = engine::buildCameraPass(*cam, size);
    auto* car = unlock.allCars[2].get();
    int carRenderers = 0;
    for (auto* r : car->getComponentsInChildren<engine::MeshRenderer>()) {
        ++carRenderers;
        // The culling mask has one bit per layer, so shifting 1 by the layer's number picks the
        // bit that must be set for the camera to draw this part.
        EXPECT_NE(cam->cullingMask() & (1u << r->gameObject()->layer()), 0u) << r->gameObject()->name();
        // Only the origin of each part is projected, so the check shows that the car is framed by
        // the picture, not that every edge of it fits.
        const auto onTexture = cam->worldToScreenPoint(r->transform()->position(), size);
        ASSERT_TRUE(onTexture.has_value());
        EXPECT_TRUE(onTexture->x > 0 && onTexture->x < size.x && onTexture->y > 0 && onTexture->y < size.y)
            << r->gameObject()->name() << " is outside the picture";
    }
    EXPECT_GT(carRenderers, 0);
    // Strictly more than the car's own parts must be visible, so a pass that saw the car alone
    // would fail.
    EXPECT_GT(seen.visible, carRenderers) << "the car and its turntable";

    engine::Camera* menuCamera = engine::Camera::main();
    ASSERT_NE(menuCamera, nullptr);
    EXPECT_EQ(menuCamera->targetTexture(), nullptr);
    const auto menuView = engine::buildCameraPass(*menuCamera, {1280, 720});
    // Column 3 of the model matrix holds the translation, so its y is the height at which the
    // instance is drawn. The pop-up's stand is told apart by height: nothing in the menu camera's
    // pass may lie at -300 or below.
    for (const auto& batch : menuView.batches)
        for (const auto& instance : batch.instances)
            EXPECT_GT(instance.model[3].y, -300.f) << "the menu's camera draws a part of the pop-up's stand";
}

// The Interceptor costs 1500, so 1499 is refused and 1500 is accepted with nothing left. The
// refusal leaves the offer open, which is why the second press needs no new call to show the
// panel.
TEST_F(GarageMenu, TheUnlockPanelUnlocksWhenTheCoinsCoverItAndRefusesWhenTheyDoNot) {
    auto& unlock = *host().unlockItemManager;
    std::optional<bool> answer;
    // short by one coin: the question, and nothing changes
    setCoins(1499);
    unlock.showCarPanelWithModel("vehicle_1", [&](bool a) { answer = a; });
    // Gives the stat bars time to fill, so that the later checks see them above half after the
    // refusal and back at 0 once the panel is idle.
    data.tw.advance(2.5);
    unlock.unlockButtonPressed();
    EXPECT_EQ(message("OnScreenMessageCenterQ").first, "NOT ENOUGH MONEY");
    EXPECT_FALSE(answer.has_value());
    EXPECT_EQ(state().getCurrentCoins(), 1499);
    EXPECT_FALSE(isBoughtOnDisk(stateOnDisk(), "vehicle_1"));
    EXPECT_EQ(unlock.currentItem(), "vehicle_1") << "still on offer";
    EXPECT_GT(unlock.carFillBarA->fillAmount(), 0.5f);

    setCoins(1500);
    unlock.unlockButtonPressed();
    EXPECT_EQ(answer, true);
    EXPECT_EQ(state().getCurrentCoins(), 0);
    auto disk = stateOnDisk();
    EXPECT_TRUE(isBoughtOnDisk(disk, "vehicle_1"));
    // Unlocking here also stores the car as the equipped one, with no separate select step as in
    // the garage.
    EXPECT_EQ(game::HashTableDB::getText(disk, "equippedCar"), "vehicle_1");
    // idle again
    EXPECT_EQ(unlock.currentItem(), "");
    EXPECT_FALSE(unlock.rootPanel->activeSelf());
    EXPECT_FALSE(unlock.carPanel->activeSelf());
    EXPECT_FALSE(unlock.allCars[1]->activeSelf());
    EXPECT_EQ(unlock.carFillBarA->fillAmount(), 0.0f);
}

// The level on view and the level chosen for play are tracked apart: selectedLevel moves only to
// unlocked arenas, so it goes from 0-0 to 0-1 on the purchase and stays there while arena 2 is
// looked at.
TEST_F(GarageMenu, ArenasAreBoughtWithExactCoinsAndALockedChoiceKeepsTheLastUnlockedOne) {
    menu().openArenaPanel();
    EXPECT_TRUE(shown("MainMenuCanvas/arenaPanel/arenaBtnClicked 1/levelImage/lockedImage"));
    EXPECT_TRUE(shown("playButtonPressed")) << "arena 0 is open";
    EXPECT_TRUE(hud().backButton->activeSelf());

    auto* level = data.manager->levelFactory->getLevelModelControllerForKey("0-1");
    // The coins are set from the level's own cost, so the test holds for any price and the
    // purchase must leave exactly 0.
    setCoins(level->getLevelCost());
    click("arenaBtnClicked 1");
    EXPECT_TRUE(shown("buyButtonPressed"));
    EXPECT_EQ(text("priceText"), std::to_string(level->getLevelCost()));
    EXPECT_EQ(manager().selectedLevel, "0-0");
    click("buyButtonPressed");
    EXPECT_EQ(state().getCurrentCoins(), 0);
    EXPECT_TRUE(level->getIfUnlocked());
    EXPECT_TRUE(shown("playButtonPressed"));
    EXPECT_FALSE(shown("MainMenuCanvas/arenaPanel/arenaBtnClicked 1/levelImage/lockedImage"));
    EXPECT_EQ(manager().selectedLevel, "0-1");
    auto unlocked = stateOnDisk()->getTable("unlockedLevels");
    ASSERT_TRUE(unlocked);
    EXPECT_TRUE(unlocked->contains("0-1"));

    click("arenaBtnClicked 2");
    EXPECT_EQ(manager().selectedLevel, "0-1") << "a locked arena is not a choice";
    EXPECT_EQ(
        text("priceText"),
        std::to_string(data.manager->levelFactory->getLevelModelControllerForKey("0-2")->getLevelCost()));
    // The previous purchase left 0 coins, so this one fails; it opens the shop directly, without
    // the question that the garage asks.
    click("buyButtonPressed");
    EXPECT_TRUE(shown("shopPanel")) << "no coins: the shop opens";
    EXPECT_FALSE(data.manager->levelFactory->getLevelModelControllerForKey("0-2")->getIfUnlocked());

    click("noThanksButtonPressed");
    // opening again shows arena 0 large, while the buttons still follow the earlier choice
    menu().openArenaPanel();
    auto* preview = engine::GameObject::find("bigThumbImage")->getComponent<engine::ui::Image>();
    auto* thumb0 = engine::GameObject::find("MainMenuCanvas/arenaPanel/arenaBtnClicked 0/levelImage")
                       ->getComponent<engine::ui::Image>();
    ASSERT_TRUE(preview->sprite() && thumb0->sprite());
    // The sprites are compared by their picture, which ties the large preview to arena 0's
    // thumbnail without naming an image.
    EXPECT_EQ(preview->sprite()->picture, thumb0->sprite()->picture);
    // Arena 2 was the last one clicked and is still locked, so the buy button shows until arena 0
    // is clicked.
    EXPECT_TRUE(shown("buyButtonPressed"));
    click("arenaBtnClicked 0");
    EXPECT_EQ(manager().selectedLevel, "0-0");
    click("playButtonPressed");
    data.tw.frames(1);
    // Arena 0 has a play scene of its own, unlike the welcome panel's Play, which loads GamePlay.
    EXPECT_EQ(engine::SceneManager::getActiveScene().name, "GamePlay_Tovin_New 2");
}
