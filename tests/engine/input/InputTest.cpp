#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/testing/TestWorld.h"

using namespace engine;
using engine::testing::TestWorld;
using K = InputEvent::Kind;

namespace {

// For keyboard events only the kind and key matter; the index, position and value are left at
// zero.
InputEvent key(K kind, KeyCode k) {
    return {kind, k, 0, {}, 0};
}
// The index is the button number for mouse events and the finger id for touch events; moves of the
// mouse pass 0.
InputEvent at(K kind, int index, glm::vec2 p) {
    return {kind, KeyCode::None, index, p, 0};
}

} // namespace

TEST(KeyNames, ReadAsScriptsWriteThem) {
    struct Case {
        const char* name;
        std::optional<KeyCode> key;
    };
    // Covers different letter case, aliases such as Esc and back for Escape, and a bare digit for
    // its Alpha key. Empty, unknown and None names must give no key at all rather than
    // KeyCode::None.
    const Case cases[] = {
        {"Escape", KeyCode::Escape}, {"escape", KeyCode::Escape}, {"Esc", KeyCode::Escape},
        {"back", KeyCode::Escape},   {"Space", KeyCode::Space},   {"w", KeyCode::W},
        {"Return", KeyCode::Return}, {"Enter", KeyCode::Return},  {"UpArrow", KeyCode::UpArrow},
        {"up", KeyCode::UpArrow},    {"3", KeyCode::Alpha3},      {"Alpha0", KeyCode::Alpha0},
        {"F12", KeyCode::F12},       {"", std::nullopt},          {"None", std::nullopt},
        {"Hyper", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keyNamed(c.name), c.key);
    }
    // Every key code from 1 up to Count must have a name that maps back to itself, so a code added
    // without a name of its own fails here.
    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k)
        EXPECT_EQ(keyNamed(keyName(static_cast<KeyCode>(k))), static_cast<KeyCode>(k));
}

// Events queued between frames take effect in the next frame; "went down" lasts exactly one frame.
TEST(Input, KeyDownLastsOneFrameAndHeldUntilReleased) {
    TestWorld tw;
    Input::queue(key(K::KeyDown, KeyCode::Space));
    EXPECT_FALSE(Input::getKey(KeyCode::Space)); // not before the frame
    tw.frames(1);
    EXPECT_TRUE(Input::getKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::getKey(KeyCode::Space));
    EXPECT_TRUE(Input::anyKeyDown());
    tw.frames(1);
    EXPECT_FALSE(Input::getKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::getKey(KeyCode::Space));
    Input::queue(key(K::KeyDown, KeyCode::Space)); // a repeat while held is no new press
    Input::queue(key(K::KeyUp, KeyCode::Space));
    tw.frames(1);
    EXPECT_FALSE(Input::getKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::getKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::getKey(KeyCode::Space));
    // The release mark, like the press mark, is gone after one frame.
    tw.frames(1);
    EXPECT_FALSE(Input::getKeyUp(KeyCode::Space));
}

// By the end of the frame the key is up again, just as before it, so comparing held state between
// frames would miss the tap. Press and release must therefore be recorded as the events are
// processed.
TEST(Input, AQuickTapWithinOneFrameStillCountsAsAPress) {
    TestWorld tw;
    Input::queue(key(K::KeyDown, KeyCode::Escape));
    Input::queue(key(K::KeyUp, KeyCode::Escape));
    tw.frames(1);
    EXPECT_TRUE(Input::getKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::getKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::getKey(KeyCode::Escape));
}

// A key pressed and let go over frames where nothing reads the keys (a loading screen) is over when those
// frames are: the first screen that reads them afterwards does not see a press.
TEST(Input, APressNobodyReadIsOverWithItsFrames) {
    TestWorld tw;
    Input::queue(key(K::KeyDown, KeyCode::Escape));
    tw.frames(1);
    Input::queue(key(K::KeyUp, KeyCode::Escape));
    tw.frames(30);
    EXPECT_FALSE(Input::getKeyDown(KeyCode::Escape));
    EXPECT_FALSE(Input::getKey(KeyCode::Escape));
}

TEST(Input, MouseButtonsAndPosition) {
    TestWorld tw;
    Input::queue(at(K::MouseMove, 0, {10, 20}));
    Input::queue(at(K::MouseDown, 0, {12, 22}));
    tw.frames(1);
    // The button event carries its own position and comes later in the queue, so (12, 22) replaces
    // the (10, 20) of the move.
    EXPECT_EQ(Input::mousePosition(), glm::vec2(12, 22));
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    EXPECT_TRUE(Input::getMouseButton(0));
    EXPECT_FALSE(Input::getMouseButton(1));
    EXPECT_FALSE(Input::getMouseButton(7)); // no such button
    Input::queue(at(K::MouseUp, 0, {14, 24}));
    tw.frames(1);
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    EXPECT_FALSE(Input::getMouseButton(0));
}

TEST(Input, TouchesGoThroughTheirPhases) {
    TestWorld tw;
    Input::queue(at(K::TouchDown, 3, {100, 100}));
    Input::queue(at(K::TouchDown, 7, {500, 300}));
    tw.frames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    // getTouch takes a place in the list, not a finger id: finger 3 went down first and is at 0,
    // finger 7 at 1.
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::getTouch(1).fingerId, 7);
    Input::queue(at(K::TouchMove, 3, {110, 95}));
    tw.frames(1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Moved);
    // The delta is measured against the previous frame: 110 - 100 = 10 and 95 - 100 = -5. The
    // later TouchUp repeats (110, 95), so its delta is zero.
    EXPECT_EQ(Input::getTouch(0).deltaPosition, glm::vec2(10, -5));
    EXPECT_EQ(Input::getTouch(1).phase, TouchPhase::Stationary);
    Input::queue(at(K::TouchUp, 3, {110, 95}));
    tw.frames(1);
    // The lifted finger is still counted in the frame that reports Ended, so scripts get to see
    // that phase.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::getTouch(0).deltaPosition, glm::vec2(0, 0));
    tw.frames(1);
    ASSERT_EQ(Input::touchCount(), 1); // an ended finger leaves the frame after
    EXPECT_EQ(Input::getTouch(0).fingerId, 7);
    EXPECT_EQ(Input::getTouch(5).fingerId, 0); // out of range reads as an empty touch
}

TEST(Input, NamedAxesFollowKeysAndStickUnlessHeld) {
    TestWorld tw;
    EXPECT_EQ(Input::getAxis("Horizontal"), 0);
    Input::queue(key(K::KeyDown, KeyCode::D));
    Input::queue(key(K::KeyDown, KeyCode::UpArrow));
    tw.frames(1);
    EXPECT_EQ(Input::getAxis("Horizontal"), 1);
    EXPECT_EQ(Input::getAxis("Vertical"), 1);
    // D is still held and gives +1, A gives -1, and the sum is 0.
    Input::queue(key(K::KeyDown, KeyCode::A)); // both directions cancel
    tw.frames(1);
    EXPECT_EQ(Input::getAxis("Horizontal"), 0);
    // a stick pushed forward reads negative on the device and positive on the axis
    Input::queue({K::GamepadConnected, KeyCode::None, 0, {}, 0});
    Input::queue({K::GamepadAxisMoved, KeyCode::None, int(GamepadAxis::LeftY), {}, -0.5f});
    // Releasing the key in the same frame leaves the stick alone on the axis, so -0.5 on the
    // device reads as exactly 0.5.
    Input::queue(key(K::KeyUp, KeyCode::UpArrow));
    tw.frames(1);
    EXPECT_TRUE(Input::gamepadConnected());
    EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), 0.5f);
    Input::setAxis("Vertical", -3);
    EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), -1); // clamped
    Input::setAxis("Fire", 1);
    EXPECT_FLOAT_EQ(Input::getAxis("Fire"), 1);
    // A value from setAxis hides keys and stick until it is cleared; the stick has not moved
    // meanwhile, so 0.5 comes back.
    Input::clearAxis("Vertical");
    EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), 0.5f);
    EXPECT_EQ(Input::getAxis("NoSuchAxis"), 0);
}

TEST(Input, ReleaseAllLetsGoOfEverythingInTheNextFrame) {
    TestWorld tw;
    Input::queue(key(K::KeyDown, KeyCode::W));
    Input::queue(at(K::MouseDown, 1, {5, 5}));
    Input::queue(at(K::TouchDown, 1, {5, 5}));
    Input::queue({K::GamepadDown, KeyCode::None, int(GamepadButton::South), {}, 0});
    tw.frames(1);
    EXPECT_TRUE(Input::getGamepadButtonDown(GamepadButton::South));
    Input::releaseAll(); // the window lost focus
    tw.frames(1);
    EXPECT_FALSE(Input::getKey(KeyCode::W));
    EXPECT_TRUE(Input::getKeyUp(KeyCode::W));
    EXPECT_FALSE(Input::getMouseButton(1));
    EXPECT_FALSE(Input::getGamepadButton(GamepadButton::South));
    ASSERT_EQ(Input::touchCount(), 1);
    // The touch stays listed for this frame but as Canceled, not Ended, so a script can tell a
    // forced release from a lifted finger.
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Canceled);
}

TEST(Input, StartsEmptyInEveryWorld) {
    {
        TestWorld tw;
        Input::queue(key(K::KeyDown, KeyCode::W));
        tw.frames(1);
        Input::setAxis("Horizontal", 1);
        // Confirms that the first world really held the key; otherwise the checks on the fresh
        // world would prove nothing.
        ASSERT_TRUE(Input::getKey(KeyCode::W));
    }
    TestWorld fresh;
    fresh.frames(1);
    EXPECT_FALSE(Input::getKey(KeyCode::W));
    EXPECT_EQ(Input::getAxis("Horizontal"), 0);
}

// Focus loss lets go of what the devices hold and drops pointer motion not yet applied, whoever reads
// input; with a script or a replay as the source it changes nothing, as no device fed that input.
TEST(Input, FocusLossClearsOnlyTheDevicesInput) {
    struct Case {
        InputSource source;
        bool cleared;
    };
    for (const Case c : {Case{InputSource::Devices, true}, Case{InputSource::Script, false},
                         Case{InputSource::Replay, false}}) {
        SCOPED_TRACE(static_cast<int>(c.source));
        TestWorld tw;
        EXPECT_EQ(Input::source(), InputSource::Devices) << "a new world reads the devices";
        Input::setSource(c.source);
        Input::queue(key(K::KeyDown, KeyCode::W));
        tw.frames(1);
        Input::queue({K::MouseMove, KeyCode::None, 0, {40, 30}, 0, {25, -5}});
        Input::focusLost();
        tw.frames(1);
        EXPECT_EQ(Input::mouseDelta(), c.cleared ? glm::vec2(0) : glm::vec2(25, -5));
        tw.frames(1);
        EXPECT_EQ(Input::getKey(KeyCode::W), !c.cleared);
    }
}

// A recorder hears every event as it takes effect, in order, in the frame it takes effect.
TEST(Input, TheAppliedListenerHearsEventsInTheFrameTheyTakeEffect) {
    TestWorld tw;
    std::vector<std::pair<std::uint64_t, K>> heard;
    Input::setAppliedListener(
        [&](const InputEvent& e) { heard.emplace_back(tw.world().time().frameCount, e.kind); });
    Input::queue(key(K::KeyDown, KeyCode::W));
    Input::queue(at(K::MouseDown, 0, {1, 1}));
    EXPECT_TRUE(heard.empty()) << "queued is not yet applied";
    tw.frames(1);
    EXPECT_FALSE(Input::getKey(KeyCode::A)); // the frame's first read applies the queue
    const std::uint64_t frame = tw.world().time().frameCount;
    Input::queue(key(K::KeyUp, KeyCode::W));
    tw.frames(1);
    Input::getKey(KeyCode::W);
    const std::vector<std::pair<std::uint64_t, K>> expected = {
        {frame, K::KeyDown}, {frame, K::MouseDown}, {frame + 1, K::KeyUp}};
    EXPECT_EQ(heard, expected);
}
