/*
 * Follows the garage's phases and the global time scale together: tutorial, play, pause, wreck and
 * revive. The first test calls the flow directly in the order a session would, and the second lets
 * damage to the car reach it through the death handler. Time scale is shared by the whole program,
 * so each way out of a stop has to put it back to 1.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/testing/TestWorld.h"
#include "game/gameplay/garage/GaragePlayFlow.h"
#include "game/gameplay/garage/GaragePlayerDeath.h"
#include "tests/game/gameplay/garage/GarageFormsFixture.h"

using engine::GameObject;
using engine::Time;
using game::GaragePhase;

namespace {

struct Flow {
    game::GaragePlayFlow* flow = nullptr;
    GameObject* panel = nullptr;
    Flow() {
        auto* holder = GameObject::create("GaragePlayFlow");
        // Kept off until the pause panel is assigned, so the flow does not become active with an
        // empty panel field.
        holder->setActive(false);
        flow = holder->addComponent<game::GaragePlayFlow>();
        panel = GameObject::create("pausePanel");
        panel->setActive(false);
        flow->pausePanel = panel;
        holder->setActive(true);
    }
};

} // namespace

TEST(GaragePlayFlowTest, TimeStopsOnlyForThePauseAndTheWreckPanelAndAWreckCannotPause) {
    engine::testing::TestWorld tw;
    Flow f;
    f.flow->beginTutorial();
    EXPECT_EQ(f.flow->phase(), GaragePhase::Tutorial);
    f.flow->Toggle();
    EXPECT_TRUE(f.flow->paused());
    EXPECT_TRUE(f.panel->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.f);
    f.flow->Toggle();
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_FALSE(f.panel->activeSelf());

    // wrecked in the tutorial: the wreck burns with time running, then stops under its panel
    f.flow->wreck();
    EXPECT_EQ(f.flow->phase(), GaragePhase::Wrecked);
    EXPECT_EQ(Time::timeScale(), 1.f);
    // A wreck refuses the pause, and time is still running here; only stopForWreckPanel brings it
    // to 0.
    f.flow->OnPause();
    EXPECT_FALSE(f.flow->paused()) << "no pause over a wreck";
    f.flow->stopForWreckPanel();
    EXPECT_EQ(Time::timeScale(), 0.f);
    f.flow->revive();
    EXPECT_EQ(f.flow->phase(), GaragePhase::Tutorial)
        << "a revive goes back to where the wreck found the player";
    EXPECT_EQ(Time::timeScale(), 1.f);

    f.flow->tutorialDone();
    EXPECT_EQ(f.flow->phase(), GaragePhase::Playing);
    // Leaves from inside a pause on purpose: the scale is 0 at this point, and leave must restore
    // it.
    f.flow->OnPause();
    f.flow->leave();
    EXPECT_EQ(Time::timeScale(), 1.f) << "another scene loads with time running";
}

TEST(GaragePlayFlowTest, TheDeathHandlerStopsTimeThroughTheScenesFlow) {
    engine::testing::TestWorld tw;
    garageplay_test::GarageForms forms(1);
    Flow f;
    auto* death = GameObject::create("GaragePlayerDeath")->addComponent<game::GaragePlayerDeath>();
    death->robot = forms.character();
    tw.frames(2);
    // The test never assigns the flow; the handler has found the scene's one by itself during the
    // first frames.
    EXPECT_EQ(death->flow.get(), f.flow);
    forms.car()->sendMessage("ApplyDamage", 200);
    tw.frames(1);
    EXPECT_EQ(f.flow->phase(), GaragePhase::Wrecked);
    // The wreck phase begins within a frame of the damage, but time stops only after kWreckDelay,
    // so the wait runs slightly beyond it.
    tw.advance(game::GaragePlayerDeath::kWreckDelay + 0.1);
    EXPECT_EQ(Time::timeScale(), 0.f);
    death->Revive();
    // No tutorial was begun here, so the wreck interrupted Playing and the revive returns to that
    // phase.
    EXPECT_EQ(f.flow->phase(), GaragePhase::Playing);
    EXPECT_EQ(Time::timeScale(), 1.f);
}
