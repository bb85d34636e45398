/*
 * Drives keyboard and gamepad focus over real buttons by queueing input events and stepping the
 * world, then checks which button has the focus, whether its frame shows and how many clicks
 * arrived. The helpers step through both press and release, so a test can read the result as soon
 * as they return. The fixture's tests share one screen, while the last test builds a new world per
 * input device because earlier input affects the frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "tests/engine/ui/UiFixtures.h"

using namespace engine;
using engine::ui::Button;
using engine::ui::FocusNavigator;

namespace {

// The release goes out a frame after the press, so the next call with the same key counts as a new
// press and not as one still held.
void press(KeyCode key, engine::testing::TestWorld& tw) {
    Input::queue({InputEvent::Kind::KeyDown, key, 0, {}, 0});
    tw.frames(1);
    Input::queue({InputEvent::Kind::KeyUp, key, 0, {}, 0});
    tw.frames(1);
}

void pad(GamepadButton b, engine::testing::TestWorld& tw) {
    Input::queue({InputEvent::Kind::GamepadConnected, KeyCode::None, 0, {}, 0});
    Input::queue({InputEvent::Kind::GamepadDown, KeyCode::None, static_cast<int>(b), {}, 0});
    tw.frames(1);
    Input::queue({InputEvent::Kind::GamepadUp, KeyCode::None, static_cast<int>(b), {}, 0});
    tw.frames(1);
}

// A screen with a 2 x 2 grid of buttons (a b / c d, a top left) and a back button below them.
struct FocusTest : ::testing::Test {
    engine::testing::TestWorld tw;
    GameObject* screen = nullptr;
    Button *a, *b, *c, *d, *back;
    int clicksA = 0, clicksD = 0, clicksBack = 0;
    FocusNavigator* nav = nullptr;
    FocusTest() {
        auto* canvas = uitest::makeCanvas();
        screen = uitest::makeElement(canvas->gameObject(), "screen", {0.5f, 0.5f}, {1000, 500});
        a = uitest::makeButton(screen, "a", &clicksA, {0.5f, 0.5f}, {100, 50}, {-100, 100});
        b = uitest::makeButton(screen, "b", nullptr, {0.5f, 0.5f}, {100, 50}, {100, 100});
        c = uitest::makeButton(screen, "c", nullptr, {0.5f, 0.5f}, {100, 50}, {-100, 0});
        // Slightly off the grid, 10 right of b and 5 below c, so moves have to cope with buttons
        // that do not line up exactly.
        d = uitest::makeButton(screen, "d", &clicksD, {0.5f, 0.5f}, {100, 50}, {110, -5});
        back = uitest::makeButton(screen, "back", &clicksBack, {0.5f, 0.5f}, {100, 50}, {0, -150});
        nav = screen->addComponent<FocusNavigator>();
        nav->firstSelected = a;
        nav->cancelButtons = {back};
        tw.frames(1);
    }
};

} // namespace

TEST_F(FocusTest, ArrowsMoveToTheNearestButtonThatWayAndEnterPressesIt) {
    EXPECT_FALSE(nav->frameShowing()) << "no frame until the keys are used";
    press(KeyCode::DownArrow, tw); // the first press focuses the first button
    EXPECT_EQ(nav->focused(), a);
    EXPECT_TRUE(nav->frameShowing());
    struct Step {
        KeyCode key;
        Button* expected;
    };
    // The steps form one chain, each starting where the last one ended. Going up from back at (0,
    // -150), c is about 180 units away and d about 182, so c wins narrowly; moving either button
    // can change the expected path.
    for (Step s : {Step{KeyCode::RightArrow, b}, Step{KeyCode::DownArrow, d}, Step{KeyCode::LeftArrow, c},
                   Step{KeyCode::LeftArrow, c} /* nothing further left */, Step{KeyCode::DownArrow, back},
                   Step{KeyCode::UpArrow, c}, Step{KeyCode::RightArrow, d}}) {
        press(s.key, tw);
        EXPECT_EQ(nav->focused(), s.expected) << s.expected->name() << ", not " << nav->focused()->name();
    }
    press(KeyCode::Return, tw);
    EXPECT_EQ(clicksD, 1);
    pad(GamepadButton::DpadUp, tw);
    EXPECT_EQ(nav->focused(), b);
}

TEST_F(FocusTest, BackPressesTheCancelButtonAndLockedButtonsAreSkipped) {
    press(KeyCode::Escape, tw);
    EXPECT_EQ(clicksBack, 1);
    pad(GamepadButton::East, tw);
    EXPECT_EQ(clicksBack, 2);

    b->setInteractable(false);
    nav->focus(a);
    // With b out, d at (110, -5) is the next choice from a at (-100, 100), although it lies lower
    // as well as to the right.
    press(KeyCode::RightArrow, tw);
    EXPECT_EQ(nav->focused(), d) << "a button that cannot be pressed takes no focus";
    pad(GamepadButton::South, tw);
    EXPECT_EQ(clicksD, 1);
    EXPECT_EQ(clicksA, 0);
}

TEST_F(FocusTest, APanelOpenedOverTheScreenTakesTheKeysAndHandsThemBack) {
    int yes = 0;
    auto* dialog = uitest::makeElement(screen, "dialog", {0.5f, 0.5f}, {400, 200});
    auto* ok = uitest::makeButton(dialog, "ok", &yes, {0.5f, 0.5f}, {100, 50});
    dialog->addComponent<FocusNavigator>();
    tw.frames(1);
    EXPECT_NE(FocusNavigator::current(), nav);
    press(KeyCode::Return, tw); // focuses ok
    press(KeyCode::Return, tw);
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(clicksA, 0) << "the screen behind does not see the keys";
    (void)ok;
    // No frame runs before the next check, so the hand-over has to show as soon as the dialog is
    // inactive.
    dialog->setActive(false);
    EXPECT_EQ(FocusNavigator::current(), nav);
    // Nothing on this screen has the focus yet: the first Return focuses a and the second clicks
    // it, hence one click from two presses.
    press(KeyCode::Return, tw);
    press(KeyCode::Return, tw);
    EXPECT_EQ(clicksA, 1);
}

TEST(FocusFrame, APanelOpenedByAKeyOrPadFramesItsFirstButtonAtOnceButNotOneOpenedByTheMouse) {
    struct Case {
        const char* by;
        InputEvent down;
        bool framed;
    };
    const Case cases[] = {
        {"key", {InputEvent::Kind::KeyDown, KeyCode::Escape, 0, {}, 0}, true},
        {"pad",
         {InputEvent::Kind::GamepadDown, KeyCode::None, static_cast<int>(GamepadButton::Start), {}, 0},
         true},
        {"mouse", {InputEvent::Kind::MouseDown, KeyCode::None, 0, {}, 0}, false},
    };
    for (const Case& c : cases) {
        engine::testing::TestWorld world; // a fresh world: no key has been used yet
        auto* canvas = uitest::makeCanvas();
        auto* panel = uitest::makeElement(canvas->gameObject(), "pausePanel", {0.5f, 0.5f}, {400, 200});
        auto* resume = uitest::makeButton(panel, "OnResume", nullptr, {0.5f, 0.5f}, {100, 50});
        auto* keys = panel->addComponent<FocusNavigator>();
        keys->automatic = true;
        // Hidden before the first frame, so the panel opens only after the input event has been
        // handled.
        panel->setActive(false);
        world.frames(1);
        if (c.down.kind == InputEvent::Kind::GamepadDown)
            Input::queue({InputEvent::Kind::GamepadConnected, KeyCode::None, 0, {}, 0});
        Input::queue(c.down);
        world.frames(1);
        panel->setActive(true); // what the pause key's handler does in this frame
        world.frames(1);
        // The first button gets the focus in all three cases; the device used just before decides
        // only whether the frame shows.
        EXPECT_EQ(keys->focused(), resume) << c.by;
        EXPECT_EQ(keys->frameShowing(), c.framed) << c.by;
    }
}
