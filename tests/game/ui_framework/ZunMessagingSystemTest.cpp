/*
 * Exercises how the messaging system registers its panels and hands requests to them, using small
 * panels built in code. Panels are collected once, on the system's first frame, so a test creates
 * them, runs a frame and only then sends requests. An accepted request changes the panel's state
 * at once, while its texts appear on the following frame. What varies between the tests is who
 * gets the message: the named panel, another idle one of its type, or nobody.
 */
#include <gtest/gtest.h>

#include "engine/testing/TestWorld.h"
#include "tests/game/ui_framework/PanelFixtures.h"

using namespace engine;
using namespace game;
using engine::testing::TestWorld;
using paneltest::makePanel;
using paneltest::shown;

namespace {

// The canvas is made before the test body runs but no frame has passed yet, so a test can still
// add panels that will be registered.
struct Messaging : ::testing::Test {
    TestWorld tw;
    ZunMessagingSystem* sys = paneltest::makeMessagingCanvas();
    GameObject* canvas() { return sys->gameObject(); }
    void run(double seconds) { tw.advance(seconds, 0.1); }
};

TEST_F(Messaging, PanelsRegisterOnTheFirstFrameInHierarchyOrderActiveOrNot) {
    makePanel(canvas(), "OnScreenMessageTop");
    auto* group = uitest::makeElement(canvas(), "group");
    // A panel that is nested in a group and switched off is still expected in the dictionary, so
    // the search has to descend and include inactive objects.
    makePanel(group, "OnScreenMessageMid")->gameObject()->setActive(false);
    makePanel(canvas(), "EdgeMessageRight");
    EXPECT_TRUE(sys->ZUNUIPanelDictionary.empty());
    tw.frames(1);
    std::vector<std::string> names;
    for (auto& [name, panel] : sys->ZUNUIPanelDictionary)
        names.push_back(name);
    // The dictionary keeps the order of insertion. Sorted by name, EdgeMessageRight would come
    // first instead of last.
    EXPECT_EQ(names,
              (std::vector<std::string>{"OnScreenMessageTop", "OnScreenMessageMid", "EdgeMessageRight"}));
    EXPECT_EQ(sys->masterCanvas.get(), canvas());
    EXPECT_EQ(ZunMessagingSystem::Instance(), sys);
    // panels added later are not registered
    makePanel(canvas(), "Late");
    tw.frames(1);
    EXPECT_EQ(sys->registeredPanel("Late"), nullptr);
}

TEST_F(Messaging, ARequestForAnInactiveIdlePanelShowsIt) {
    auto* p = makePanel(canvas(), "OnScreenMessageInfo");
    p->finalPlacement = PlacementLocation::Middle;
    p->gameObject()->setActive(false); // authored inactive: it never had a first frame
    tw.frames(1);
    sys->showPanel("OnScreenMessageInfo", nullptr, "Please Select A Car First", "Please Select A Car First");
    EXPECT_TRUE(p->gameObject()->activeSelf());
    // Twelve steps of 0.1 s carry the panel through its entry animation into the showing state.
    run(1.2);
    EXPECT_TRUE(p->gameObject()->activeSelf());
    EXPECT_EQ(p->messageState, ZUNMessageState::showing);
    EXPECT_EQ(shown(p->headingText), "Please Select A Car First");
}

TEST_F(Messaging, TheSecondRequestOfAFrameWins) {
    auto* p =
        makePanel(canvas(), "OnScreenMessageTop", ZUNUIMessageType::onScreenMessage, {true, true, true});
    tw.frames(1);
    int first = 0, second = 0;
    // The text function fills the "%=" mark in the heading, so "A %=" would become "A 1". Both
    // requests are sent before a frame passes, and the later one replaces heading, content,
    // duration and callback together.
    sys->showPanel(
        "OnScreenMessageTop", [] { return std::optional<std::string>("1"); }, "A %=", "a", 1,
        ShowAnimationType::none, [&](bool) { ++first; });
    sys->showPanel(
        "OnScreenMessageTop", [] { return std::optional<std::string>("2"); }, "B %=", "b", 2,
        ShowAnimationType::none, [&](bool) { ++second; });
    tw.frames(1);
    EXPECT_EQ(shown(p->headingText), "B 2");
    EXPECT_EQ(shown(p->contentText), "b");
    p->okButton->press();
    // The answer goes to the second caller alone; a mix of new text and old callback would count
    // here.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(Messaging, FallbackRequestsUseAnotherIdlePanelOfTheSameType) {
    auto* mid = makePanel(canvas(), "OnScreenMessageMid");
    auto* edge = makePanel(canvas(), "EdgeMessageRight", ZUNUIMessageType::edgeMessage);
    auto* spare = makePanel(canvas(), "OnScreenMessageMid2");
    tw.frames(1);
    EXPECT_TRUE(sys->showPanelWithFallBack("OnScreenMessageMid", nullptr, "Enemy Killed!", std::nullopt, 1));
    // The state changes inside the call, with no frame in between. That is what lets a second
    // request in the same frame see the panel as busy.
    EXPECT_EQ(mid->messageState, ZUNMessageState::animatingIn);
    EXPECT_EQ(sys->checkPanelAndReturnFallBack("OnScreenMessageMid"), spare);
    EXPECT_TRUE(sys->showPanelWithFallBack("OnScreenMessageMid", nullptr, "Enemy Killed!", std::nullopt, 1));
    EXPECT_EQ(spare->messageState, ZUNMessageState::animatingIn);
    tw.frames(1);
    // The two calls with the same name ended up on different panels, and the text has followed the
    // fallback.
    EXPECT_EQ(shown(spare->headingText), "Enemy Killed!");
    // both on-screen panels busy, and the idle edge panel is of another type
    EXPECT_FALSE(sys->showPanelWithFallBack("OnScreenMessageMid", nullptr, "Enemy Killed!", std::nullopt, 1));
    EXPECT_EQ(sys->getFreePanelOfType(ZUNUIMessageType::onScreenMessage), nullptr);
    // The edge panel was free all along, so the refusal above comes from its type and not from a
    // lack of idle panels.
    EXPECT_EQ(sys->getFreePanelOfType(ZUNUIMessageType::edgeMessage), edge);
    EXPECT_EQ(edge->messageState, ZUNMessageState::idle);
}

TEST_F(Messaging, PriorityDecidesWhetherABusyPanelTakesAMessage) {
    auto* p = makePanel(canvas(), "OnScreenMessageTop");
    tw.frames(1);
    sys->showPanel("OnScreenMessageTop", nullptr, "first", std::nullopt);
    tw.frames(1);
    // The last argument is the priority of the request, compared with the number held by the busy
    // panel: 1 against 0 is refused.
    sys->showPanel("OnScreenMessageTop", nullptr, "urgent", std::nullopt, -1, ShowAnimationType::none,
                   nullptr, 1);
    tw.frames(1);
    EXPECT_EQ(shown(p->headingText), "first"); // threshold 0 refuses priority 1 while busy
    // Raising the panel's number to 1 lets a request of priority 1 replace the message on display.
    // This second request also sets the final flag, which the refused one left at its default.
    p->currentlyShowingMessagePriority = 1;
    sys->showPanel("OnScreenMessageTop", nullptr, "urgent", std::nullopt, -1, ShowAnimationType::none,
                   nullptr, 1, true);
    tw.frames(1);
    EXPECT_EQ(shown(p->headingText), "urgent");
}

TEST_F(Messaging, UnknownNamesDuplicatesAndAMissingSystemDropRequests) {
    makePanel(canvas(), "OnScreenMessageTop");
    makePanel(canvas(), "OnScreenMessageTop");
    makePanel(canvas(), "OnScreenMessageCenter");
    tw.frames(1);
    // Registration stops at the first duplicate name. The second Top logs the one error, and the
    // Center panel behind it is never reached, so the dictionary holds a single entry.
    EXPECT_EQ(tw.log().countLevel(LogLevel::Error), 1);
    EXPECT_EQ(sys->ZUNUIPanelDictionary.size(), 1u);
    EXPECT_EQ(sys->registeredPanel("OnScreenMessageCenter"), nullptr);
    sys->showPanel("Nothing", nullptr, "x", std::nullopt);
    EXPECT_FALSE(sys->showPanelWithFallBack("Nothing", nullptr, "x", std::nullopt));
    EXPECT_EQ(tw.log().countLevel(LogLevel::Error), 1); // nothing logged for unknown names
    // Destroying the canvas must also clear the static instance, so that callers get null and not
    // a dangling pointer.
    destroy(canvas());
    tw.frames(1);
    EXPECT_EQ(ZunMessagingSystem::Instance(), nullptr);
}

TEST_F(Messaging, TheLaterCreatedSystemIsTheInstance) {
    auto* other = paneltest::makeMessagingCanvas();
    // No frame has passed, so the instance is already taken over when the component is created.
    EXPECT_EQ(ZunMessagingSystem::Instance(), other);
    (void)sys;
}

TEST_F(Messaging, TheDemonstrationLogsWhetherTheFloatingSampleWasShown) {
    for (const char* n : {"Panel_Ok_Cross", "Panel_SideMessageLeftMiddle", "Panel_SideMessageRightMiddle",
                          "Panel_FloatingMessage", "Panel_SideMessageRightMiddleWithOk"})
        makePanel(canvas(), n, ZUNUIMessageType::edgeMessage);
    tw.frames(1);
    // The demonstration uses fixed panel names, which is why the five panels above must exist
    // before it runs. It spreads its requests over time, so the checks below alternate with
    // frames.
    sys->testFunc();
    tw.frames(1);
    EXPECT_EQ(shown(sys->registeredPanel("Panel_SideMessageLeftMiddle")->headingText), "Kill 10 Enemies");
    run(0.55);
    EXPECT_TRUE(tw.log().contains("True"));
    tw.frames(1);
    // The heading ends in a changing time, so just its start is compared: rfind with position 0
    // can match nowhere but at the beginning.
    EXPECT_EQ(shown(sys->registeredPanel("Panel_SideMessageRightMiddleWithOk")->headingText)
                  .rfind("Time Left For Offer ", 0),
              0u);
}

} // namespace
