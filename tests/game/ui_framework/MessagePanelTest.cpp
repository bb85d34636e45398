/*
 * Drives a single message panel through its life and checks its texts, state and answers. Tests
 * call initMessageWithParameters on the panel, advance the test clock and then look at the panel.
 * Slides take one second, so a run of 1.1 s gets past one. The last callback argument receives
 * true from the ok button and false from the close button, while a display time that runs out
 * leads to hiding by itself.
 */
#include <gtest/gtest.h>

#include "engine/testing/TestWorld.h"
#include "tests/game/ui_framework/PanelFixtures.h"

using namespace engine;
using namespace game;
using engine::testing::TestWorld;
using paneltest::shown;

namespace {

// The world is declared before the canvas because the initializer of sys already creates game
// objects.
struct MessagePanel : ::testing::Test {
    TestWorld tw;
    ZunMessagingSystem* sys = paneltest::makeMessagingCanvas();
    void run(double seconds) { tw.advance(seconds, 0.1); }
    // The placement is set before the frame because the panel works out its positions during its
    // first one. The panel returned is idle and inactive until a message is given to it.
    ZUNUIPanel* panel(paneltest::PanelParts parts = {}) {
        auto* p = paneltest::makePanel(sys->gameObject(), "panel", ZUNUIMessageType::panelMessage, parts);
        p->finalPlacement = PlacementLocation::Middle;
        tw.frames(1);
        return p;
    }
    // The lambda holds its own copy of the string, so the function stays valid after the argument
    // is gone.
    static ZunValueFunc value(std::string v) {
        return [v] { return std::optional<std::string>(v); };
    }
};

TEST_F(MessagePanel, LiveValuesReplaceEveryMarkerFrameByFrame) {
    auto* p = panel();
    int destroyed = 3;
    // The function captures the counter by reference and is asked again while the panel is up.
    // That is why a changed counter reaches the heading one frame later without a new message.
    p->initMessageWithParameters(
        [&] { return std::optional<std::string>(std::to_string(destroyed) + "/10"); }, 0,
        "Enemies Destroyed %=", "%= and %=");
    tw.frames(1);
    EXPECT_EQ(shown(p->headingText), "Enemies Destroyed 3/10");
    EXPECT_EQ(shown(p->contentText), "3/10 and 3/10");
    destroyed = 4;
    tw.frames(1);
    EXPECT_EQ(shown(p->headingText), "Enemies Destroyed 4/10");
}

TEST_F(MessagePanel, MissingValuesRemoveTheMarkerAndMissingTemplatesKeepTheOldText) {
    struct Case {
        const char* what;
        ZunValueFunc fn;
    };
    // Both ways of having no value must lead to the same result: the marker is cut out of the
    // heading, while the absent content template leaves the earlier text in place.
    const Case cases[] = {
        {"no function", nullptr},
        {"a function yielding nothing", [] { return std::optional<std::string>(); }},
    };
    for (const auto& c : cases) {
        auto* p = panel();
        p->contentText->setText("left alone");
        p->initMessageWithParameters(c.fn, 0, "Taking Damage!%=", std::nullopt);
        tw.frames(1);
        EXPECT_EQ(shown(p->headingText), "Taking Damage!") << c.what;
        EXPECT_EQ(shown(p->contentText), "left alone") << c.what;
        destroy(p->gameObject());
    }
}

TEST_F(MessagePanel, ASecondTimedMessageRestartsTheCountdown) {
    auto* p = panel();
    bool answered = false;
    p->initMessageWithParameters(nullptr, 0, "first", std::nullopt, 3, ShowAnimationType::none, nullptr,
                                 nullptr, [&](bool) { answered = true; });
    run(2);
    p->initMessageWithParameters(nullptr, 0, "second", std::nullopt, 3);
    // The second message came at 2 s with 3 s to show, so it is due at 5 s. The first alone would
    // have ended at 3 s. The checks at 4.95 s and 5.05 s enclose the new deadline.
    run(2.95);
    EXPECT_EQ(p->messageState, ZUNMessageState::showing); // 4.95 s after the first
    run(0.1);
    EXPECT_EQ(p->messageState, ZUNMessageState::animatingOut);
    EXPECT_EQ(shown(p->headingText), "second"); // it slides out with its last texts
    run(1.1);
    EXPECT_EQ(p->messageState, ZUNMessageState::idle);
    EXPECT_FALSE(p->gameObject()->activeSelf());
    EXPECT_FALSE(answered); // the timed turn-off answers nothing
}

TEST_F(MessagePanel, TheCountdownRunsOnGameTime) {
    auto* p = panel();
    p->initMessageWithParameters(nullptr, 0, "x", std::nullopt, 1);
    tw.setTimeScale(0);
    run(3);
    // The slide-in has finished although game time stands still, but none of the one second of
    // display time has been used up.
    EXPECT_EQ(p->messageState, ZUNMessageState::showing);
    tw.setTimeScale(1);
    run(1.05);
    EXPECT_EQ(p->messageState, ZUNMessageState::animatingOut);
    // a display time of 0 hides on the next frame
    p->initMessageWithParameters(nullptr, 0, "y", std::nullopt, 0);
    // The message arrives while the panel is sliding out and turns it round at once, without
    // waiting for the idle state.
    EXPECT_EQ(p->messageState, ZUNMessageState::animatingIn);
    tw.frames(1);
    EXPECT_EQ(p->messageState, ZUNMessageState::animatingOut);
}

TEST_F(MessagePanel, OkAndCloseAnswerOnceAndThenHide) {
    auto* p = panel({true, true, true, true});
    // Keeps the answers in order, so a repeated answer would lengthen the list and fail the
    // comparison.
    std::vector<bool> answers;
    auto answer = [&](bool a) { answers.push_back(a); };
    p->initMessageWithParameters(nullptr, 0, "Q", std::nullopt, -1, ShowAnimationType::none, nullptr, nullptr,
                                 answer);
    run(1.1);
    ASSERT_TRUE(p->okButton);
    p->okButton->press();
    EXPECT_EQ(p->messageState, ZUNMessageState::animatingOut);
    p->okButton->press(); // the hiding panel has no callback any more
    p->closeButton->press();
    EXPECT_EQ(answers, std::vector<bool>{true});
    run(1.1);
    p->initMessageWithParameters(nullptr, 0, "Q", std::nullopt, -1, ShowAnimationType::none, nullptr, nullptr,
                                 answer);
    run(1.1);
    ui::findButton("MessagingCanvas/panel/close")->press();
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
}

TEST_F(MessagePanel, ButtonsMatchInAnyLetterCaseButTextsOnlyExactly) {
    auto* go =
        paneltest::makePanel(sys->gameObject(), "panel", ZUNUIMessageType::panelMessage, {false, false})
            ->gameObject();
    // The button named "OK" is accepted as the ok button, but the text of the same name is not
    // accepted as its label. The text "close" matches exactly and is found even though there is no
    // close button.
    auto* okButton = uitest::makeButton(go, "OK", nullptr);
    auto* okLabel = uitest::makeText(okButton->gameObject(), "OK", "Okay");
    auto* closeLabel = uitest::makeText(go, "close", "Close");
    tw.frames(1);
    auto* p = go->getComponent<ZUNUIPanel>();
    EXPECT_EQ(p->okButton.get(), okButton);
    EXPECT_FALSE(p->okButtonText);
    EXPECT_EQ(p->closeButtonText.get(), closeLabel);
    EXPECT_FALSE(p->closeButton);
    EXPECT_FALSE(p->headingText);
    (void)okLabel;
    int answers = 0;
    // A true answer adds 1 and a false one adds 0, so a total of 1 means one yes.
    p->initMessageWithParameters(nullptr, 0, "no heading element", std::nullopt, -1, ShowAnimationType::none,
                                 nullptr, nullptr, [&](bool yes) { answers += yes; });
    tw.frames(1); // a panel without a heading simply shows none
    okButton->press();
    EXPECT_EQ(answers, 1);
}

TEST_F(MessagePanel, AReplacingMessageTakesOverAndTheOldCallbackIsNeverCalled) {
    auto* p = panel({true, true, true, false});
    int first = 0, second = 0;
    p->initMessageWithParameters(value("a"), 0, "1:%=", std::nullopt, -1, ShowAnimationType::none, nullptr,
                                 nullptr, [&](bool) { ++first; });
    // Half a second is the middle of the slide-in, so the replacement arrives during a transition.
    run(0.5);
    p->initMessageWithParameters(value("b"), 0, "2:%=", std::nullopt, -1, ShowAnimationType::none, nullptr,
                                 nullptr, [&](bool) { ++second; });
    tw.frames(1);
    EXPECT_EQ(shown(p->headingText), "2:b");
    p->okButtonPressed();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

} // namespace
