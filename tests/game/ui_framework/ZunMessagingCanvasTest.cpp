/*
 * Builds the real messaging canvas from its prefab at several screen sizes and checks that its
 * panels exist, fit, stay apart and pass on the player's answers. build() sets the screen,
 * instantiates the prefab and runs a frame; tests then show panels by name through the messaging
 * system and let time run before measuring world rectangles. Taps are queued and take effect in
 * the next frame. Tests that loop over screens destroy the canvas and run a frame before building
 * the next one.
 */
#include <gtest/gtest.h>

#include "engine/core/Prefab.h"
#include "engine/render/RecordingUiPainter.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/ui_framework/ZunMessagingCanvas.h"
#include "game/ui_framework/ZunMessagingSystem.h"

using namespace engine;
using namespace game;
using engine::testing::TestWorld;

namespace {

// Names the panels are looked up by, so each must match a registered panel exactly. The fallback
// panel OnScreenMessageMidAlt is not listed here; the banner stacking test covers it.
const char* const kGameNames[] = {
    "OnScreenMessageTop",
    "OnScreenMessageMid",
    "OnScreenMessageCenter",
    "OnScreenMessageCenterQ",
    "Panel_Ok_Cross",
    "OnScreenMessageInfo",
    "EdgeMessageRight",
    "Panel_SideMessageLeftMiddle",
    "Panel_SideMessageRightMiddle",
    "Panel_FloatingMessage",
    "Panel_SideMessageRightMiddleWithOk",
};

struct MessagingCanvas : ::testing::Test {
    TestWorld tw;
    // The screen size comes first so that the first frame already lays the panels out for it. The
    // returned system sits on the canvas root, so destroying its game object removes the panels as
    // well.
    ZunMessagingSystem* build(glm::vec2 screen) {
        ui::Canvas::setScreenSize(screen);
        auto* root = instantiate(ZunMessagingCanvas::prefab());
        tw.frames(1);
        return root->getComponent<ZunMessagingSystem>();
    }
};

TEST_F(MessagingCanvas, HoldsEveryPanelTheGameAsksForWithThePartsItsUseNeeds) {
    auto* sys = build({1280, 720});
    ASSERT_NE(sys, nullptr);
    EXPECT_EQ(ZunMessagingSystem::Instance(), sys);
    for (const char* name : kGameNames) {
        ZUNUIPanel* p = sys->registeredPanel(name);
        // Stops the test on a missing name, because the lines below use the pointer.
        ASSERT_NE(p, nullptr) << name;
        EXPECT_TRUE(p->headingText) << name;
        EXPECT_FALSE(p->gameObject()->activeSelf()) << name;
    }
    // panels that stay up until answered can be closed by the player
    for (const char* name :
         {"OnScreenMessageCenterQ", "OnScreenMessageInfo", "Panel_SideMessageRightMiddleWithOk"})
        EXPECT_TRUE(sys->registeredPanel(name)->okButton) << name;
    // A question needs both buttons, one for each answer.
    EXPECT_TRUE(sys->registeredPanel("OnScreenMessageCenterQ")->closeButton);
    EXPECT_TRUE(sys->registeredPanel("OnScreenMessageCenterQ")->contentText);
    // an "Enemy Killed!" on a busy middle panel has somewhere else to go
    sys->showPanel("OnScreenMessageMid", nullptr, "Enemy Killed!", std::nullopt, 1);
    // No frame has passed since the call above, so the middle panel is still busy and true means
    // that another panel took the message.
    EXPECT_TRUE(sys->showPanelWithFallBack("OnScreenMessageMid", nullptr, "Enemy Killed!", std::nullopt, 1));
}

TEST_F(MessagingCanvas, ShownPanelsFitOnPhoneAndDesktopScreens) {
    for (glm::vec2 screen :
         {glm::vec2(1280, 720), glm::vec2(2340, 1080), glm::vec2(1920, 1080), glm::vec2(800, 600)}) {
        auto* sys = build(screen);
        for (const char* name : kGameNames) {
            ZUNUIPanel* p = sys->registeredPanel(name);
            sys->showPanel(name, nullptr, "Heading", "Content");
            // Gives the slide time to end, so the rectangle measured is the resting place and not
            // a point on the way in.
            tw.advance(0.6, 0.05);
            ui::Rect r = ui::rectTransformOf(p->gameObject())->worldRect();
            // One pixel of slack on each side allows for rounding.
            EXPECT_GE(r.x, -1) << name << " " << screen.x;
            EXPECT_GE(r.y, -1) << name << " " << screen.x;
            EXPECT_LE(r.x + r.width, screen.x + 1) << name << " " << screen.x;
            EXPECT_LE(r.y + r.height, screen.y + 1) << name << " " << screen.x;
            if (p->headingText) {
                glm::vec2 need = p->headingText->preferredSize();
                // Checks the height the heading needs at its present width, which catches text
                // that wraps to more lines than its box can hold.
                EXPECT_LE(need.y, ui::rectTransformOf(p->headingText->gameObject())->rect().height + 1)
                    << name;
            }
        }
        destroy(sys->gameObject());
        tw.frames(1);
    }
}

TEST_F(MessagingCanvas, AShowingProgressBannerStaysOnScreenThroughResizesAndTurns) {
    // Runs once with the banner at rest and once with it still sliding in when the first resize
    // comes.
    for (bool midway : {false, true}) {
        auto* sys = build({1280, 720});
        ZUNUIPanel* p = sys->registeredPanel("EdgeMessageRight");
        // The time of -1 keeps the banner up through all the resizes; a timed one could leave
        // before the last check.
        sys->showPanel(
            "EdgeMessageRight", [] { return std::optional<std::string>("2 / 5"); }, "Kills %=", std::nullopt,
            -1);
        tw.advance(midway ? 0.2 : 0.6, 0.05);
        // Nearly square, then upright, then back to the starting size, so an error carried over
        // from one resize shows in the next.
        for (glm::vec2 screen : {glm::vec2(1280, 1024), glm::vec2(720, 1280), glm::vec2(1280, 720)}) {
            ui::Canvas::setScreenSize(screen);
            tw.advance(0.6, 0.05); // the same frames, a transition on its way lands on the new place
            EXPECT_EQ(p->messageState, ZUNMessageState::showing);
            const ui::Rect r = ui::rectTransformOf(p->gameObject())->worldRect();
            EXPECT_GE(r.x, -1) << screen.x << "x" << screen.y << " midway " << midway;
            EXPECT_LE(r.x + r.width, screen.x + 1) << screen.x << "x" << screen.y << " midway " << midway;
            // The right side rests at 99% of the width, about 1267 on a screen 1280 wide and 713
            // on one 720 wide. Being on screen alone would not prove that the banner kept to its
            // edge.
            EXPECT_NEAR(r.x + r.width, screen.x * 0.99f, 2) << "still at the right edge";
            EXPECT_GE(r.y, -1);
            EXPECT_LE(r.y + r.height, screen.y + 1);
        }
        destroy(sys->gameObject());
        tw.frames(1);
    }
}

TEST_F(MessagingCanvas, AQuestionSlidesInWithItsTextsAndThePlayersAnswer) {
    auto* sys = build({1280, 720});
    // a menu button in the corner, on a canvas under the messages
    auto* menu = GameObject::create("Menu");
    menu->addComponent<ui::Canvas>();
    auto* behind = GameObject::create("behind");
    behind->transform()->setParent(menu->transform(), false);
    ui::rectTransformOf(behind)->place({0, 0}, {160, 80}, {100, 60});
    behind->addComponent<ui::Image>();
    int behindPresses = 0;
    behind->addComponent<ui::Button>()->onClick().addListener([&] { ++behindPresses; });
    tw.frames(1);
    const glm::vec2 corner = ui::rectTransformOf(behind)->worldRect().center();
    // A first tap proves that the button works, so a count that stays at 1 later can only be the
    // question's doing.
    ui::UiSystem::queueTap(corner);
    tw.frames(1);
    ASSERT_EQ(behindPresses, 1) << "the button can be pressed while no question is asked";

    // Collects each call, so a second or a wrong answer would fail the comparison as well.
    std::vector<bool> answers;
    sys->showPanel("OnScreenMessageCenterQ", nullptr, "NOT ENOUGH MONEY",
                   "You Dont Have Enough Money Officer.\n Get Some ?", -1, ShowAnimationType::none,
                   [&](bool yes) { answers.push_back(yes); });
    // Still early in the slide: the heading must already be painted while the panel moves.
    tw.advance(0.2, 0.05);
    RecordingUiPainter painter;
    UiLayer::paint(painter, {1280, 720});
    auto texts = painter.textStrings();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "NOT ENOUGH MONEY"), texts.end());
    // The button's rectangle is read once the panel has settled, or the tap could land where the
    // button no longer is.
    tw.advance(0.5, 0.05);
    // the player taps "GET SOME" where it is drawn
    ui::Rect ok = ui::rectTransformOf(sys->registeredPanel("OnScreenMessageCenterQ")->okButton->gameObject())
                      ->worldRect();
    ui::UiSystem::queueTap(corner);
    tw.frames(1);
    EXPECT_EQ(behindPresses, 1) << "the question takes the presses that miss its buttons";
    ui::UiSystem::queueTap(ok.center());
    tw.frames(1);
    EXPECT_EQ(answers, std::vector<bool>{true});
    // Time for the answered question to leave; only then may taps reach the button behind it
    // again.
    tw.advance(1.0, 0.05);
    ui::UiSystem::queueTap(corner);
    tw.frames(1);
    EXPECT_EQ(behindPresses, 2) << "the shade leaves with the question";
}

} // namespace

// Banners up at the same time stack one under the other, each on a plate sized to its text, in a band
// below the middle of the screen: clear of the HUD's top rows (meters, the tutorial's instruction), the
// crosshair and the foot of the screen.
TEST_F(MessagingCanvas, BannersStackOnPlatesSizedToTheirTexts) {
    for (glm::vec2 screen : {glm::vec2(1280, 720), glm::vec2(1920, 1080)}) {
        SCOPED_TRACE(screen.x);
        auto* sys = build(screen);
        // The banners last 2 s and 1 s, so all of them are still up when they are measured at 0.5
        // s.
        sys->showPanel("OnScreenMessageTop", nullptr, "Enemy Vehicle Destroyed !", std::nullopt, 2);
        sys->showPanel("OnScreenMessageMid", nullptr, "Enemy Killed!", std::nullopt, 1);
        // The middle panel is taken by the line above, so this message lands on
        // OnScreenMessageMidAlt, which is measured below.
        EXPECT_TRUE(
            sys->showPanelWithFallBack("OnScreenMessageMid", nullptr, "Enemy Killed!", std::nullopt, 1));
        tw.advance(0.5, 0.05);
        std::vector<ui::Rect> plates;
        for (const char* name : {"OnScreenMessageTop", "OnScreenMessageMid", "OnScreenMessageMidAlt"}) {
            ZUNUIPanel* p = sys->registeredPanel(name);
            ASSERT_TRUE(p && p->headingText) << name;
            auto* plate = ui::rectTransformOf(p->transform()->find("plate")->gameObject());
            const glm::vec2 need = p->headingText->preferredSize();
            EXPECT_LE(need.x, ui::rectTransformOf(p->headingText->gameObject())->rect().width + 1) << name;
            EXPECT_LE(need.y, ui::rectTransformOf(p->headingText->gameObject())->rect().height + 1) << name;
            plates.push_back(plate->worldRect());
        }
        // The margins below are written for a height of 720; at 1080 they grow by 1.5.
        const float scale = screen.y / 720.f;
        for (std::size_t i = 0; i < plates.size(); ++i) {
            const ui::Rect& r = plates[i];
            // With y pointing up, r.y is the lower edge. At 720 a plate must lie between 50 and
            // 360 - 20 = 340, at 1080 between 75 and 540 - 30 = 510.
            EXPECT_LT(r.y + r.height, screen.y * 0.5f - 20 * scale) << i << ": below the crosshair";
            EXPECT_GT(r.y, 50 * scale) << i << ": above the key hints' plate";
            // Starting at i + 1 compares each pair once and never a plate with itself.
            for (std::size_t j = i + 1; j < plates.size(); ++j) {
                const ui::Rect& o = plates[j];
                // Only vertical distance counts: plates side by side at the same height would
                // fail, while edges that just touch pass.
                const bool apart = r.y >= o.y + o.height || o.y >= r.y + r.height;
                EXPECT_TRUE(apart) << i << " and " << j << " overlap";
            }
        }
        // Index 0 is the top banner and 1 the middle one, following the order of the names in the
        // loop above.
        EXPECT_GT(plates[0].width, plates[1].width) << "the longer text has the wider plate";
        destroy(sys->gameObject());
        tw.frames(1);
    }
}
