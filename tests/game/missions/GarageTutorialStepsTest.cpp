/*
 * Plays the fire step of the garage tutorial with queued key events and checks that a shot, not
 * the key press, completes it. The robot carries the shooter, the input component turns the key
 * into a trigger pull, and the result is read from the shot count, the step's condition and the
 * flow's phase. The pull with an empty hand has to come before the rifle is equipped, because both
 * pulls share one shooter and one step.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/testing/TestWorld.h"
#include "game/gameplay/garage/GarageControlsInput.h"
#include "game/gameplay/garage/GaragePlayFlow.h"
#include "game/missions/GarageTutorialSteps.h"
#include "game/missions/MiniTutorial.h"
#include "game/missions/TutorialManager.h"
#include "kits/shooter/ShooterManager.h"
#include "kits/shooter/ShooterWeapon.h"
#include "tests/game/gameplay/garage/GarageFormsFixture.h"

using namespace engine;

TEST(GarageTutorialStepsTest, TheFireStepIsDoneByARealShotNotByTheKey) {
    engine::testing::TestWorld tw;
    garageplay_test::GarageForms forms(0); // on foot
    auto* flow = GameObject::create("GaragePlayFlow")->addComponent<game::GaragePlayFlow>();
    auto* shooter = forms.robot->addComponent<kits::shooter::ShooterManager>();
    auto* gun = GameObject::create("rifle");
    gun->transform()->setParent(forms.robot->transform(), false);
    auto* weapon = gun->addComponent<kits::shooter::ShooterWeapon>();
    auto* input = GameObject::create("GarageControls")->addComponent<game::GarageControlsInput>();
    input->manager = forms.manager;

    auto* tut = GameObject::create("TutorialManager");
    auto* manager = tut->addComponent<game::TutorialManager>();
    manager->isPlayingSequence = true;
    auto* fire = GameObject::create("MiniTutorial Fire")->addComponent<game::MiniTutorial>();
    fire->tutorialName = "Fire";
    manager->fire = fire;
    auto* steps = tut->addComponent<game::GarageTutorialSteps>();
    steps->shooter = shooter;
    tw.frames(2);
    EXPECT_EQ(flow->phase(), game::GaragePhase::Tutorial);
    manager->sequenceComplete = true;
    manager->TriggerTutorial(fire);

    // One pull holds F for 0.3 s; the two frames after the release let the key-up be handled
    // before anything is checked.
    const auto pull = [&] {
        Input::queue({InputEvent::Kind::KeyDown, KeyCode::F, 0, {}, 0});
        tw.advance(0.3);
        Input::queue({InputEvent::Kind::KeyUp, KeyCode::F, 0, {}, 0});
        tw.frames(2);
    };
    pull(); // an empty hand: the key is pressed, nothing is fired
    EXPECT_EQ(shooter->shotsFired(), 0);
    EXPECT_FALSE(fire->condition);
    shooter->equipRightHandWeapon(weapon);
    pull();
    // The hold may fire more than one round, so the check asks only for more than zero.
    EXPECT_GT(shooter->shotsFired(), 0);
    tw.advance(2.5); // the step's closing pause
    EXPECT_FALSE(fire->isActive);
    EXPECT_EQ(flow->phase(), game::GaragePhase::Playing) << "the last step ends the tutorial phase";
}
