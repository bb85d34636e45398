#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Text.h"
#include "game/missions/ObjectiveManager.h"

using namespace engine;
using engine::testing::TestWorld;
using game::ObjectiveManager;

namespace {

struct ObjectivePanel : ::testing::Test {
    TestWorld tw;
    ObjectiveManager* objective = nullptr;
    void SetUp() override {
        objective = GameObject::create("ObjectiveManager")->addComponent<ObjectiveManager>();
        objective->txt = GameObject::create("txt")->addComponent<ui::Text>();
        objective->missionStatement = GameObject::create("missionStatement")->addComponent<ui::Text>();
        objective->panel = GameObject::create("panel");
        objective->panel->setActive(false);
        tw.frames(1);
    }
    std::string body() const { return objective->txt->text(); }
    // One frame a little longer than the typing pause: one more character each.
    void step() { tw.frames(1, ObjectiveManager::kTypingPause * 1.1); }
};

} // namespace

TEST_F(ObjectivePanel, TypesLetterByLetterInRealTimeWhileThePlayStandsStill) {
    tw.setTimeScale(0);
    objective->StartText("abc", "MISSION STATEMENT");
    EXPECT_EQ(Time::timeScale(), 1.f); // opening the panel resumes play
    EXPECT_TRUE(objective->shown());
    EXPECT_EQ(objective->missionStatement->text(), "MISSION STATEMENT");
    EXPECT_EQ(body(), "a");
    tw.setTimeScale(0); // typing counts real time only
    step();
    EXPECT_EQ(body(), "ab");
    tw.frames(1, ObjectiveManager::kTypingPause * 0.5);
    EXPECT_EQ(body(), "ab");
    step();
    EXPECT_EQ(body(), "abc");
    step();
    EXPECT_EQ(body(), "abc");
}

TEST_F(ObjectivePanel, ASecondBriefingWhileTypingMakesBothRunsTypeTheNewText) {
    objective->StartText("abcdef", "ONE");
    step();
    step(); // the first run has typed "abc" and is at position 3
    objective->StartText("uvwxyz", "TWO");
    EXPECT_EQ(objective->missionStatement->text(), "TWO");
    EXPECT_EQ(body(), "u");
    step(); // the old run appends "x" (its position 3), the new one "v"
    EXPECT_EQ(body(), "uxv");
    tw.advance(1);
    EXPECT_EQ(body(), "uxvywzxyz"); // the two runs take turns, the older first
}

TEST_F(ObjectivePanel, OkayHidesAndClearsThePanelWhileAnUnfinishedRunTypesOnUnseen) {
    objective->StartText("abcdef", "MISSION STATEMENT");
    objective->OnOkayClick(); // no level flow in the scene: nothing else to ask
    EXPECT_FALSE(objective->shown());
    EXPECT_EQ(objective->missionStatement->text(), "");
    tw.advance(1);
    EXPECT_EQ(body(), "bcdef");
}

TEST_F(ObjectivePanel, TypesMultiByteCharactersWhole) {
    objective->StartText("é€", "X");
    EXPECT_EQ(body(), "é");
    step();
    EXPECT_EQ(body(), "é€");
}

TEST_F(ObjectivePanel, ASlowFrameCatchesUpWithTheCharactersItWasDue) {
    objective->StartText("abcdefghij", "X");
    tw.frames(1, ObjectiveManager::kTypingPause * 4.5); // four more were due
    EXPECT_EQ(body(), "abcde");
    step();
    EXPECT_EQ(body(), "abcdef");
}
