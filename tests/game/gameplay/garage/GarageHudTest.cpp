/*
 * Checks the garage's on-screen readings against the game behind them: coin text against the saved
 * state, the kilometre counter against the car's motion, and the scene's own counters when there
 * is no menu bar to replace them. Each test builds its own world and attaches the component to a
 * bare object. Frames are stepped after a change because the components pick it up in their
 * update, not at the moment of the call.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frontend/HudPanelHandler.h"
#include "game/frontend/PermenentUIPanelHandler.h"
#include "game/gameplay/garage/CarMovementWatcher.h"
#include "game/gameplay/garage/GarageHudLink.h"
#include "game/gameplay/garage/KilometersHandler.h"
#include "game/gameplay/garage/PlayCounters.h"
#include "kits/vehicles/RaycastVehicle.h"
#include "tests/game/data/GarageDataFixture.h"
#include "tests/game/gameplay/garage/GarageFormsFixture.h"

using engine::GameObject;
namespace ui = engine::ui;

TEST(GarageHudTest, TheCountersShowTheGameStateAndFlashWhenItChanges) {
    garage_test::GarageWorld world;
    ASSERT_TRUE(world.loadUntilReady());
    auto* counters = GameObject::create("hud")->addComponent<game::PlayCounters>();
    counters->coins = GameObject::create("coins")->addComponent<ui::Text>();
    counters->fuel = GameObject::create("fuel")->addComponent<ui::Text>();
    // The first frames fill the text from the state. The starting balance is read rather than
    // assumed, so the expected texts hold for any saved amount.
    world.tw.frames(2);
    const int coins = world.state().getCurrentCoins();
    EXPECT_EQ(counters->coins->text(), "COINS " + std::to_string(coins));
    EXPECT_EQ(counters->coins->color(), (ui::Color{1, 1, 1, 1})) << "the first value is no change";
    world.state().addToCoins(25);
    world.tw.frames(1);
    EXPECT_EQ(counters->coins->text(), "COINS " + std::to_string(coins + 25));
    EXPECT_NE(counters->coins->color(), (ui::Color{1, 1, 1, 1}));
    // Waits just past the flash length; the colour must return to plain white by itself, with no
    // further change of coins.
    world.tw.advance(game::PlayCounters::kFlash + 0.1);
    EXPECT_EQ(counters->coins->color(), (ui::Color{1, 1, 1, 1}));
}

TEST(GarageHudTest, TheKilometreCounterRunsWhileTheCarMoves) {
    engine::testing::TestWorld tw;
    garageplay_test::GarageForms forms(1);
    auto* meters = GameObject::create("StuntAndDistanceManager");
    auto* km = meters->addComponent<game::KilometersHandler>();
    // The watcher is what tells the counter whether the car moves, so it has to be given the
    // counter before the first frame.
    meters->addComponent<game::CarMovementWatcher>()->kilometers = km;
    tw.frames(2);
    EXPECT_FALSE(km->moving());
    auto* car = forms.car()->getComponent<kits::vehicles::RaycastVehicle>();
    car->controls.throttle = 1;
    tw.advance(2.0);
    EXPECT_TRUE(km->moving());
    car->controls.throttle = 0;
    forms.manager->TransforPlayer(); // on foot the car does not count
    tw.advance(0.5);
    EXPECT_FALSE(km->moving());
}

TEST(GarageHudTest, WithoutTheMenusTopBarTheScenesOwnPiecesStay) {
    engine::testing::TestWorld tw;
    auto* counter = GameObject::create("coinText");
    auto* link = GameObject::create("GamePlayHud")->addComponent<game::GarageHudLink>();
    link->ownCounters = {counter};
    // No top bar exists in this world, so the link finds nothing to join and must leave its own
    // counter switched on.
    tw.frames(2);
    EXPECT_FALSE(link->linked());
    EXPECT_TRUE(counter->activeSelf());
}
