/*
 * Checks that keys, pad, mouse and on-screen controls all end up in the same action and axis
 * queries. Input arrives in two ways: events queued on Input and pointers queued on the UI system
 * count once a TestWorld frame has run, while an on-screen button, a named axis or the pointer
 * lock set directly shows in the next query without a frame. The frame calls between queueing and
 * checking are therefore part of what is tested. The later tests cover when the on-screen group is
 * shown and how the preferences change looking around.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "kits/touch/InputBindings.h"
#include "kits/touch/OnScreenControlsSwitch.h"
#include "kits/touch/TouchButton.h"
#include "kits/touch/TouchControls.h"
#include "kits/touch/VirtualJoystick.h"

using namespace engine;
using kits::touch::Action;
using kits::touch::InputBindings;
using kits::touch::TouchControls;

TEST(BindingTableTest, EveryActionHasAKeyAPadControlAndAnOnScreenButtonOfItsOwn) {
    std::set<std::string_view> screenNames;
    for (const auto& b : InputBindings::table()) {
        EXPECT_FALSE(b.keys.empty()) << b.name;
        EXPECT_TRUE(b.padButton || b.padTrigger) << b.name;
        EXPECT_FALSE(b.screenButton.empty()) << b.name;
        // insert reports false for a name already in the set, so two actions sharing one on-screen
        // button fail here.
        EXPECT_TRUE(screenNames.insert(b.screenButton).second) << "one button per action: " << b.screenButton;
        // Compares addresses, not contents: the lookup must hand back the table's own row. Two
        // rows for the same action could not both pass, as the lookup gives one row per action.
        EXPECT_EQ(&InputBindings::of(b.action), &b) << "rows in action order";
    }
    // No two rows share an action by now, so a matching count means no action is left without a
    // row.
    EXPECT_EQ(InputBindings::table().size(), static_cast<std::size_t>(Action::Count));
    EXPECT_EQ(InputBindings::helpLines().size(), InputBindings::table().size());
}

TEST(BindingTableTest, KeysPadAndOnScreenButtonsAllHoldTheSameAction) {
    engine::testing::TestWorld tw;
    tw.frames(1);
    EXPECT_FALSE(InputBindings::held(Action::Jump));
    // The key waits in the queue until the next frame runs; that frame is the one on which pressed
    // holds.
    Input::queue({InputEvent::Kind::KeyDown, KeyCode::Space});
    tw.frames(1);
    EXPECT_TRUE(InputBindings::pressed(Action::Jump));
    EXPECT_TRUE(InputBindings::held(Action::Jump));
    tw.frames(1);
    EXPECT_FALSE(InputBindings::pressed(Action::Jump)) << "pressed lasts one frame";
    Input::queue({InputEvent::Kind::KeyUp, KeyCode::Space});
    // The connect event goes in ahead of the button so that a pad exists when the button arrives.
    // The key is released in the same batch, so what holds Jump after this frame is the pad alone.
    Input::queue({InputEvent::Kind::GamepadConnected});
    Input::queue({InputEvent::Kind::GamepadDown, KeyCode::None, static_cast<int>(GamepadButton::South)});
    tw.frames(1);
    EXPECT_TRUE(InputBindings::held(Action::Jump)) << "the pad's south button";
    Input::queue({InputEvent::Kind::GamepadUp, KeyCode::None, static_cast<int>(GamepadButton::South)});
    tw.frames(1);
    EXPECT_FALSE(InputBindings::held(Action::Jump));
    // No frame runs between setting the button and asking: both pressed and held must follow at
    // once, and so must the release.
    TouchControls::setButton("Jump", true);
    EXPECT_TRUE(InputBindings::pressed(Action::Jump));
    EXPECT_TRUE(InputBindings::held(Action::Jump));
    TouchControls::setButton("Jump", false);
    EXPECT_FALSE(InputBindings::held(Action::Jump));
    // the left mouse button fires only while the pointer is locked for mouse look (else it is for the UI)
    Input::queue({InputEvent::Kind::MouseDown, KeyCode::None, 0});
    tw.frames(1);
    EXPECT_FALSE(InputBindings::held(Action::Fire));
    // The mouse button is still down from the frame before, so locking the pointer is enough to
    // make Fire held, with no new event or frame.
    Input::setCursorLocked(true);
    EXPECT_TRUE(InputBindings::held(Action::Fire));
}

TEST(OnScreenControlsTest, TheStickWritesTheMoveAxesAndButtonsHoldWhilePressed) {
    engine::testing::TestWorld tw;
    ui::UiSystem::install(tw.world());
    auto* canvasObject = GameObject::create("Hud");
    canvasObject->addComponent<ui::Canvas>();
    auto* controls = GameObject::create("OnScreen");
    controls->transform()->setParent(canvasObject->transform(), false);
    ui::rectTransformOf(controls)->stretch();
    // The switch sits on the parent, while the object it hides and shows is the child group
    // holding the stick and the button.
    controls->addComponent<kits::touch::OnScreenControlsSwitch>();
    auto* group = GameObject::create("TouchControls");
    group->transform()->setParent(controls->transform(), false);
    ui::rectTransformOf(group)->stretch();
    auto* pad = GameObject::create("MoveStick");
    pad->transform()->setParent(group->transform(), false);
    // Puts the pad's centre at (150, 150), which the finger position further down is measured
    // from.
    ui::rectTransformOf(pad)->place({0, 0}, {200, 200}, {150, 150});
    pad->addComponent<ui::Image>();
    auto* stick = pad->addComponent<kits::touch::VirtualJoystick>();
    stick->range = 70;
    auto* jump = GameObject::create("Jump");
    jump->transform()->setParent(group->transform(), false);
    ui::rectTransformOf(jump)->place({1, 0}, {100, 100}, {-100, 100});
    jump->addComponent<ui::Image>();
    jump->addComponent<kits::touch::TouchButton>()->buttonName = "Jump";
    tw.frames(2);
    EXPECT_FALSE(group->activeSelf()) << "hidden on a desktop that did not ask for them";

    TouchControls::setForcedOn(true);
    tw.frames(2);
    ASSERT_TRUE(group->activeSelf());
    // a finger 35 px right of and 70 px above the pad's centre
    ui::UiSystem::queuePointer({0, ui::PointerPhase::Down, {185, 220}});
    tw.frames(1);
    // The finger is (35, 70) off centre; divided by the range of 70 that is (0.5, 1), of length
    // sqrt(1.25), about 1.118. Scaling back to length 1 gives about (0.447, 0.894), so the
    // direction is kept.
    EXPECT_NEAR(InputBindings::axis("Horizontal"), 0.5f / std::sqrt(1.25f), 0.02f);
    EXPECT_NEAR(InputBindings::axis("Vertical"), 1.f / std::sqrt(1.25f), 0.02f) << "clamped to the rim";
    ui::UiSystem::queuePointer({0, ui::PointerPhase::Up, {185, 220}});
    tw.frames(1);
    EXPECT_EQ(InputBindings::axis("Horizontal"), 0.f) << "let go: centred";
    EXPECT_EQ(InputBindings::axis("Vertical"), 0.f);

    // The button is anchored to the other side of the canvas, so its centre depends on the canvas
    // size and is read from the layout.
    const glm::vec2 jumpAt = ui::rectTransformOf(jump)->worldRect().center();
    ui::UiSystem::queuePointer({1, ui::PointerPhase::Down, jumpAt});
    tw.frames(1);
    EXPECT_TRUE(InputBindings::held(Action::Jump));
    // No Up is ever sent for this finger: deactivating the button has to release the action by
    // itself, before another frame runs.
    jump->setActive(false);
    EXPECT_FALSE(InputBindings::held(Action::Jump)) << "a hidden button does not stay pressed";
}

TEST(LookPreferencesTest, InvertFlipsThePitchOfEveryDeviceAndTheSensitivityScalesTheMouse) {
    engine::testing::TestWorld tw;
    Input::setCursorLocked(true);
    InputBindings::look(0.f);
    tw.frames(4); // the jump of the pointer to the centre is over
    Input::setAxis("LookY", 1.f);
    // A full axis over a step of 0.1 gives 16, a rate of 160 per unit of time.
    EXPECT_FLOAT_EQ(InputBindings::look(0.1f).y, 16.f);
    InputBindings::setLookPreferences({.invertY = true, .mouseSensitivity = 1.f});
    EXPECT_FLOAT_EQ(InputBindings::look(0.1f).y, -16.f);
    // Otherwise the axis set above could still add to the mouse results below.
    Input::clearAxis("LookY");

    // Sends the same movement of (20, 10) under the given preferences, so results differ by the
    // preferences alone. Looking with a time step of 0 still turns the view, since mouse movement
    // is not scaled by time.
    const auto mouse = [&](kits::touch::LookPreferences prefs) {
        InputBindings::setLookPreferences(prefs);
        Input::queue({InputEvent::Kind::MouseMove, KeyCode::None, 0, {640, 360}, 0, {20, 10}});
        tw.frames(1);
        return InputBindings::look(0.f);
    };
    const glm::vec2 plain = mouse({.invertY = false, .mouseSensitivity = 1.f});
    // With a zero here, the doubled and negated comparisons below would hold without proving
    // anything.
    ASSERT_NE(plain.y, 0.f);
    const glm::vec2 fast = mouse({.invertY = false, .mouseSensitivity = 2.f});
    EXPECT_FLOAT_EQ(fast.x, 2 * plain.x);
    EXPECT_FLOAT_EQ(fast.y, 2 * plain.y);
    const glm::vec2 inverted = mouse({.invertY = true, .mouseSensitivity = 1.f});
    EXPECT_FLOAT_EQ(inverted.x, plain.x);
    EXPECT_FLOAT_EQ(inverted.y, -plain.y);
}
