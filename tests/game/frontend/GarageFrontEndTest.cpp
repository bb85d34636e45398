/*
 * Checks three small front-end pieces: the coins-to-go hint, the payout for a gift number, and the
 * splash label with its growing dots. The first two are static calls on plain values, while the
 * splash needs a test world whose clock is moved by hand.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Text.h"
#include "game/frontend/GlobalGiftManager.h"
#include "game/frontend/HudPanelHandler.h"
#include "game/frontend/NewSplash.h"

using engine::GameObject;

TEST(HudPanelHandlerTest, AHintIsTheDistanceToThePriceInBoldYellowThenTheName) {
    struct Case {
        int coins, price;
        const char* expected;
    };
    // The distance has no sign: 500 coins against 800 gives 300, and 900 against 800 gives 100.
    for (const Case& c : {Case{500, 800, "<b><color=yellow>300</color></b> Coins To \nHawk"},
                          Case{900, 800, "<b><color=yellow>100</color></b> Coins To \nHawk"},
                          Case{800, 800, "<b><color=yellow>0</color></b> Coins To \nHawk"}})
        EXPECT_EQ(game::HudPanelHandler::coinsToGoText(c.coins, c.price, "Hawk"), c.expected) << c.coins;
}

TEST(GlobalGiftManagerTest, GiftsZeroAndOnePayAndTheOthersDoNot) {
    EXPECT_EQ(game::GlobalGiftManager::rewardOf(0), 100);
    EXPECT_EQ(game::GlobalGiftManager::rewardOf(1), 500);
    EXPECT_EQ(game::GlobalGiftManager::rewardOf(2), 0);
    EXPECT_EQ(game::GlobalGiftManager::rewardOf(-1), 0);
}

TEST(NewSplashTest, CyclesForSevenSecondsEndsOnThreeDotsAndLoadsNothing) {
    engine::testing::TestWorld tw;
    engine::SceneManager::registerScene("Here", [] {});
    engine::SceneManager::loadSceneNow("Here");
    // Stops the clock beforehand, so the 1.0 expected below shows that the splash sets the time
    // scale itself.
    tw.setTimeScale(0);
    auto* label = GameObject::create("label")->addComponent<engine::ui::Text>();
    GameObject::create("splash")->addComponent<game::NewSplash>()->timepassStrings = label;
    tw.frames(1);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(label->text(), "LOADING");
    tw.advance(2.05);
    EXPECT_EQ(label->text(), "LOADING.");
    tw.advance(4.0);
    EXPECT_EQ(label->text(), "LOADING...");
    // About 6 seconds have passed by now; 5 more go beyond the seven-second cycle, and the label
    // must stay as it ended.
    tw.advance(5);
    EXPECT_EQ(label->text(), "LOADING...");
    EXPECT_EQ(engine::SceneManager::getActiveScene().name, "Here");
}
