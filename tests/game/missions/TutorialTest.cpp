/*
 * Drives the tutorial components through a simulated world and checks which step is active, what
 * the log says and when the "Tu" preference is written. The fixture's build() makes the shared
 * manager, text and steps; a test then starts the sequence or a named list and uses complete() to
 * carry the running step past its hold. build() has to run before a test uses manager, steps or
 * fire, which stay null or empty until then. The last two tests make their own objects and take
 * only the world from the fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Text.h"
#include "game/missions/CustomTutorial.h"
#include "game/missions/MasterMiniTutorail.h"
#include "game/missions/MiniTutorial.h"
#include "game/missions/TutorialCompletionScript.h"
#include "game/missions/TutorialManager.h"

using engine::GameObject;
using game::MiniTutorial;
using game::TutorialManager;

namespace {

struct TutorialTest : ::testing::Test {
    engine::testing::TestWorld tw;
    TutorialManager* manager = nullptr;
    engine::ui::Text* text = nullptr;
    std::vector<MiniTutorial*> steps;
    MiniTutorial* fire = nullptr;

    // a manager with steps of these names in its sequence and a final "Fire" step
    void build(const std::vector<std::string>& names) {
        text = GameObject::create("disText")->addComponent<engine::ui::Text>();
        // Starts hidden, so a later check that it is active proves that a running step switched it
        // on.
        text->gameObject()->setActive(false);
        manager = GameObject::create("TutorialManager")->addComponent<TutorialManager>();
        // Sequence mode is the default for these tests; the named-list test switches it off again
        // after build().
        manager->isPlayingSequence = true;
        for (const auto& n : names)
            steps.push_back(step(n));
        for (auto* s : steps)
            manager->seq.push_back(s);
        // Made after the loop, so "Fire" is in neither steps nor seq. The manager reaches it only
        // through its own field, and steps[i] keeps matching names[i].
        fire = step("Fire");
        manager->fire = fire;
        tw.frames(1);
    }
    MiniTutorial* step(const std::string& name) {
        auto* go = GameObject::create("step " + name);
        auto* s = go->addComponent<MiniTutorial>();
        s->tutorialName = name;
        s->messageToDisplay = "Do " + name;
        s->disText = text;
        auto* piece = GameObject::create("piece " + name);
        // Off from the start, so the tests can see the step turn its piece on and then off again.
        piece->setActive(false);
        s->onOff = {piece};
        return s;
    }
    // does the running step's action and lets its hold run out
    void complete(MiniTutorial* s) {
        // A failed ASSERT leaves only this function, so the calling test would still go on to its
        // next line.
        ASSERT_EQ(manager->currentTutorial.get(), s);
        s->ActionToComplete();
        // The hold lasts 2 s, and 2.2 s leaves a margin. "Transformer" has no hold, so 0.1 s is
        // enough for it.
        tw.advance(s->tutorialName == "Transformer" ? 0.1 : 2.2);
    }
};

TEST_F(TutorialTest, TheSequenceRunsStepByStepThenFireThenMarksTheTutorialDone) {
    build({"Move", "Look", "Drift"});
    manager->StartTutorialSeq();
    EXPECT_TRUE(steps[0]->isActive);
    EXPECT_TRUE(text->gameObject()->activeSelf());
    EXPECT_EQ(text->text(), "Do Move");
    EXPECT_TRUE(steps[0]->onOff[0]->activeSelf());
    complete(steps[0]);
    EXPECT_FALSE(steps[0]->onOff[0]->activeSelf()) << "its pieces go off";
    EXPECT_TRUE(steps[1]->isActive);
    complete(steps[1]);
    complete(steps[2]);
    EXPECT_TRUE(tw.log().contains("Tutorial Sequence Complete"));
    EXPECT_TRUE(tw.log().contains("Tutorial Complete Next Sequence"));
    EXPECT_TRUE(fire->isActive);
    // Running through seq is not enough: "Tu" stays 0 while the "Fire" step is active and turns 1
    // only after that step completes.
    EXPECT_EQ(engine::PlayerPrefs::getInt("Tu", 0), 0);
    complete(fire);
    EXPECT_EQ(engine::PlayerPrefs::getInt("Tu", 0), 1);
    EXPECT_EQ(manager->currentTutorial.get(), nullptr);
    EXPECT_FALSE(text->gameObject()->activeSelf());
    // Three steps from seq plus "Fire" make four completions.
    EXPECT_EQ(tw.log().count("CurrentTutorialCompleted"), 4);
}

TEST_F(TutorialTest, ADoneTutorialDoesNotStartAgain) {
    engine::PlayerPrefs::setInt("Tu", 1);
    build({"Move"});
    manager->StartTutorialSeq();
    EXPECT_FALSE(steps[0]->isActive);
    EXPECT_EQ(manager->currentTutorial.get(), nullptr);
}

TEST_F(TutorialTest, TheTransformerStepReportsAtOnceAndADoublePressCountsOnce) {
    build({"Transformer", "Move", "Look"});
    manager->StartTutorialSeq();
    steps[0]->ActionToComplete();
    EXPECT_TRUE(tw.log().contains("ButtonPushed"));
    tw.frames(2);
    EXPECT_TRUE(steps[1]->isActive) << "no 2 s hold after the transformation";
    steps[1]->ActionToComplete();
    tw.advance(1.0);
    steps[1]->ActionToComplete(); // pressed again during the hold
    // Now 2.2 s after the first press but only 1.2 s after the second. "Look" being active shows
    // that the hold runs from the first press and is not restarted.
    tw.advance(1.2);
    EXPECT_TRUE(steps[2]->isActive);
    // A hold started by the second press would have ended 3 s after the first one. This wait
    // reaches 5.2 s, so a stray completion of "Look" would be visible by now.
    tw.advance(3.0);
    EXPECT_TRUE(steps[2]->isActive) << "the second press did not complete the next step";
    EXPECT_EQ(tw.log().count("Tutorial NameMove"), 1);
    EXPECT_EQ(tw.log().count("CurrentTutorialCompleted"), 2);
}

TEST_F(TutorialTest, TheYKeyCompletesTheRunningStep) {
    build({"Move"});
    manager->StartTutorialSeq();
    engine::Input::queue({engine::InputEvent::Kind::KeyDown, engine::KeyCode::Y});
    tw.frames(1);
    // The release is queued one frame after the press, so the key goes down once and is not held
    // through the wait.
    engine::Input::queue({engine::InputEvent::Kind::KeyUp, engine::KeyCode::Y});
    tw.advance(2.2);
    EXPECT_TRUE(fire->isActive);
}

TEST_F(TutorialTest, ANamedListRunsItsStepsInOrderAndEmptiesWithoutTouchingTu) {
    build({"Move", "Look", "Drift"});
    manager->isPlayingSequence = false;
    // The reverse of the order in seq: steps[2] running before steps[1] shows that the list
    // decides the order.
    manager->cusChecking = {"Drift", "Look"};
    manager->TriggerTutorial(manager->cusChecking);
    EXPECT_TRUE(steps[2]->isActive);
    EXPECT_TRUE(tw.log().contains("you have stared : Drift"));
    // The overload that takes a single name. While "Drift" runs, the request is refused with a log
    // line and "Move" is not queued for later either.
    manager->TriggerTutorial("Move");
    EXPECT_TRUE(tw.log().contains("Already a tutorail runningDrift"));
    EXPECT_FALSE(steps[0]->isActive);
    complete(steps[2]);
    EXPECT_TRUE(steps[1]->isActive);
    complete(steps[1]);
    EXPECT_TRUE(tw.log().contains("Completed"));
    EXPECT_TRUE(manager->customArray.empty());
    EXPECT_EQ(manager->cusIndexSequence, 0);
    EXPECT_EQ(engine::PlayerPrefs::getInt("Tu", 0), 0);
    // No step was built with this name, so the lookup fails and currentTutorial stays null.
    manager->TriggerTutorial("Jump");
    EXPECT_TRUE(tw.log().contains("Sequence Not Found"));
    EXPECT_EQ(manager->currentTutorial.get(), nullptr);
}

TEST_F(TutorialTest, AStepWithoutANameSaysSoAndTheSmallHelpersKeepTheirBooks) {
    auto* unnamed = GameObject::create("step")->addComponent<MiniTutorial>();
    tw.frames(1);
    EXPECT_TRUE(tw.log().contains("Please define the name"));
    (void)unnamed;

    auto* custom = GameObject::create("CustomTutorial")->addComponent<game::CustomTutorial>();
    custom->EndTutorail();
    EXPECT_TRUE(tw.log().contains(engine::LogLevel::Error, "No tutorial is running yet"));
    int ran = 0;
    // A null tutorial must not run the callback. The count of 1 after the next call covers both:
    // one refused start and one accepted.
    custom->StartTutorial(nullptr, [&] { ++ran; });
    EXPECT_TRUE(tw.log().contains("Can't start tutorial at this point"));
    custom->StartTutorial(unnamed, [&] { ++ran; });
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(custom->current(), unnamed);
    // Set by hand to put the component in the running state; the null passed next must then leave
    // the current tutorial in place.
    custom->runningTutorial = true;
    custom->InitTutorial(nullptr);
    EXPECT_TRUE(tw.log().contains("Unable to init tutorial"));
    EXPECT_EQ(custom->current(), unnamed);

    auto* master = GameObject::create("MasterMiniTutorail")->addComponent<game::MasterMiniTutorail>();
    tw.frames(1);
    EXPECT_EQ(master->callbacks(), 0u);
    master->StartTutorail();
    EXPECT_EQ(master->callbacks(), 1u);
    EXPECT_TRUE(tw.log().contains("Event Started"));
    EXPECT_FALSE(tw.log().contains("Function Called")) << "collected, never run";
}

TEST_F(TutorialTest, TheMarkerVolumeRunsItsEventForThePlayerOnly) {
    auto* zone = GameObject::create("marker");
    auto* box = zone->addComponent<engine::BoxCollider>();
    box->setSize({6, 4, 6});
    box->setIsTrigger(true);
    int entered = 0;
    zone->addComponent<game::TutorialCompletionScript>()->OnEnterEvent.push_back([&] { ++entered; });
    auto drop = [&](const std::string& tag, float x) {
        auto* b = GameObject::create("body " + tag);
        b->setTag(tag);
        // The zone reaches 2 units above its centre, so a body at height 6 starts outside and
        // falls in. With x at -1.5 and 1.5 both bodies stay within the 6-unit width and clear of
        // each other.
        b->transform()->setPosition({x, 6, 0});
        b->addComponent<engine::BoxCollider>();
        b->addComponent<engine::Rigidbody>();
    };
    drop("Enemy", -1.5f);
    tw.advance(2.0);
    EXPECT_EQ(entered, 0);
    drop("Player", 1.5f);
    tw.advance(2.0);
    // Exactly one call: the fall through the volume counts once, and the earlier "Enemy" body adds
    // nothing.
    EXPECT_EQ(entered, 1);
}

} // namespace
