/*
 * Builds input recordings as text and hands them to `InputRecording::parse`, which gives back
 * either a recording or an error naming a line. One test composes its text with the recorder's own
 * line writers and compares the result field by field; the others use handwritten text to fix what
 * happens to an unfinished file and to malformed ones. In the format, inputs come first and the
 * `frame` line after them closes the frame they belong to. Line numbers in errors and entries
 * count from 1 over the whole text.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/input/InputRecording.h"

using namespace engine;
using K = InputEvent::Kind;

namespace {

const std::string kStart = "iron-precinct-input 1\nfrontend garage\nscene GamePlay_Tovin_New 2\n";

} // namespace

// What the recorder writes reads back exactly: the start, every kind of event, pointer changes, a
// script's action with quotes, and frame times that are not round in decimal.
TEST(InputRecording, WhatIsWrittenReadsBackExactly) {
    InputRecording::Start start;
    // The largest 64-bit unsigned value, which is lost if the seed passes through a signed integer
    // or a double on its way to text or back.
    start.seed = 18446744073709551615ull;
    start.frontEnd = "garage";
    start.scene = "GamePlay_Tovin_New 2";
    start.screen = {640, 360};
    start.fixedDeltaTime = 0.02f;
    // The initialisers run kind, key, index, position, value, delta, so only the mouse move, which
    // names a sixth, has a delta other than the default. Values such as 0.1f, 1e-7f and
    // -0.3333333f have no short exact decimal form, so they come back equal only if enough digits
    // are written.
    const InputEvent events[] = {
        {K::KeyDown, KeyCode::LeftControl, 0, {}, 0},
        {K::KeyUp, KeyCode::Alpha3, 0, {}, 0},
        {K::MouseMove, KeyCode::None, 0, {0.1f, 359.9f}, 0, {-3.25f, 1e-7f}},
        {K::MouseDown, KeyCode::None, 2, {12, 34}, 0},
        {K::MouseUp, KeyCode::None, 1, {12, 34}, 0},
        {K::Scroll, KeyCode::None, 0, {0, -1}, 0},
        {K::TouchDown, KeyCode::None, 7, {1.5f, 2.5f}, 0},
        {K::TouchMove, KeyCode::None, 7, {3, 4}, 0},
        {K::TouchUp, KeyCode::None, 7, {3, 4}, 0},
        {K::TouchCancel, KeyCode::None, 8, {5, 6}, 0},
        {K::GamepadAxisMoved, KeyCode::None, 5, {}, -0.3333333f},
        {K::GamepadDown, KeyCode::None, 14, {}, 0},
        {K::GamepadUp, KeyCode::None, 0, {}, 0},
        {K::GamepadConnected, KeyCode::None, 0, {}, 0},
        {K::GamepadDisconnected, KeyCode::None, 0, {}, 0},
    };
    std::string text = InputRecording::startText(start);
    for (const auto& e : events)
        text += InputRecording::eventLine(e) + "\n";
    text += InputRecording::pointerLine(-1, 2, {640.f / 3, 0.7f}) + "\n";
    text += InputRecording::actionLine("send \"Player Body\" TakeDamage 5") + "\n";
    // This closes the first frame, which owns all the inputs written so far. The comment and the
    // blank line after it must count as nothing, or the second frame would not come back empty.
    text += InputRecording::frameLine(1.0 / 60) + "\n# a comment\n\n";
    // Near 1/60 neighbouring doubles lie about 3.5e-18 apart, so taking off 1e-17 gives a
    // different number a few steps away. Written with 15 significant digits the two times would
    // look the same; the exact comparisons below need 17.
    text += InputRecording::frameLine(1.0 / 60 - 1e-17) + "\n" + InputRecording::endLine() + "\n";

    std::string error;
    auto rec = InputRecording::parse(text, error);
    ASSERT_TRUE(rec) << error << "\n" << text;
    EXPECT_TRUE(rec->complete);
    EXPECT_EQ(rec->start.seed, start.seed);
    EXPECT_EQ(rec->start.frontEnd, "garage");
    EXPECT_EQ(rec->start.scene, "GamePlay_Tovin_New 2");
    EXPECT_EQ(rec->start.screen, glm::ivec2(640, 360));
    // Compared as float, so the step has to survive only to float precision, unlike the frame
    // times, which must match as doubles.
    EXPECT_EQ(static_cast<float>(rec->start.fixedDeltaTime), 0.02f);
    ASSERT_EQ(rec->frames.size(), 2u);
    EXPECT_EQ(rec->frames[0].seconds, 1.0 / 60);
    EXPECT_EQ(rec->frames[1].seconds, 1.0 / 60 - 1e-17);
    EXPECT_TRUE(rec->frames[1].inputs.empty());
    const auto& in = rec->frames[0].inputs;
    // The two beyond the events are the pointer change and the action, read back in the order they
    // were written.
    ASSERT_EQ(in.size(), std::size(events) + 2);
    for (std::size_t i = 0; i < std::size(events); ++i) {
        SCOPED_TRACE(InputRecording::eventLine(events[i]));
        ASSERT_EQ(in[i].kind, InputRecording::Entry::Kind::Device);
        const InputEvent& got = in[i].event;
        EXPECT_EQ(got.kind, events[i].kind);
        EXPECT_EQ(got.key, events[i].key);
        EXPECT_EQ(got.index, events[i].index);
        EXPECT_EQ(got.position, events[i].position);
        EXPECT_EQ(got.delta, events[i].delta);
        EXPECT_EQ(got.value, events[i].value);
    }
    const auto& pointer = in[std::size(events)];
    EXPECT_EQ(pointer.kind, InputRecording::Entry::Kind::Pointer);
    EXPECT_EQ(pointer.pointerId, -1);
    EXPECT_EQ(pointer.pointerPhase, 2);
    EXPECT_EQ(pointer.position, glm::vec2(640.f / 3, 0.7f));
    EXPECT_EQ(in.back().kind, InputRecording::Entry::Kind::Action);
    EXPECT_EQ(in.back().action, "send \"Player Body\" TakeDamage 5");
    EXPECT_EQ(in.back().line, 23);
}

// A play that crashed has no `end`: it replays up to its last frame, and what came after it is dropped.
TEST(InputRecording, AFileWithoutItsEndStopsAtTheLastFrame) {
    std::string error;
    // Only `key down W` lies before a `frame` line, so it is the one input kept; `key up W` has no
    // frame to close it.
    auto rec = InputRecording::parse(kStart + "key down W\nframe 0.5\nkey up W\n", error);
    ASSERT_TRUE(rec) << error;
    EXPECT_FALSE(rec->complete);
    ASSERT_EQ(rec->frames.size(), 1u);
    EXPECT_EQ(rec->frames[0].inputs.size(), 1u);
}

// A malformed file is refused with the line that is wrong.
TEST(InputRecording, AMalformedFileIsRefusedWithItsLine) {
    struct Case {
        std::string text, error;
    };
    const Case cases[] = {
        {"", "line 1: not an input recording (it is empty)"},
        {"# only a comment\n", "line 1: not an input recording (it is empty)"},
        {"seed 1\n", "line 1: not an input recording"},
        {"iron-precinct-input 2\n", "line 1: version 2 is not known"},
        {"iron-precinct-input one\n", "line 1: expected 'iron-precinct-input VERSION'"},
        {"iron-precinct-input 1\nscene GamePlay\n", "line 3: the recording does not say its front end"},
        {"iron-precinct-input 1\nfrontend campaign\n", "line 3: the recording does not say its scene"},
        {kStart + "seed 1\nseed 2\n", "line 5: 'seed' given twice"},
        {kStart + "seed -1\n", "line 4: '-1' is not a seed"},
        {kStart + "screen 0 720\n", "line 4: '0' is not a screen width"},
        {kStart + "fixed 0\n", "line 4: '0' is not a fixed step"},
        {kStart + "frame 0.1\nseed 3\n", "line 5: 'seed' after the first input"},
        {kStart + "frame -0.1\n", "line 4: '-0.1' is not a frame time"},
        {kStart + "frame nan\n", "line 4: 'nan' is not a frame time"},
        {kStart + "frame 11\n", "line 4: '11' is not a frame time"},
        {kStart + "frame\n", "line 4: expected 'frame SECONDS'"},
        {kStart + "key down Hyper\n", "line 4: unknown key 'Hyper'"},
        {kStart + "key down esc\n", "line 4: unknown key 'esc'"},
        {kStart + "key press W\n", "line 4: expected 'key down|up KEY'"},
        {kStart + "mouse down 3 1 1\n", "line 4: '3' is not a mouse button"},
        {kStart + "mouse move 1 inf 0 0\n", "line 4: 'inf' is not a screen coordinate"},
        {kStart + "mouse move 1 2 3\n", "line 4: expected 'mouse move X Y DX DY'"},
        {kStart + "touch hover 1 1 1\n", "line 4: expected 'touch down|move|up|cancel"},
        {kStart + "pad axis 6 0\n", "line 4: '6' is not a pad axis"},
        {kStart + "pad axis 0 1.5\n", "line 4: '1.5' is not an axis value"},
        {kStart + "pad down 15\n", "line 4: '15' is not a pad button"},
        {kStart + "pointer tap -1 1 1\n", "line 4: expected 'pointer down|move|up ID X Y'"},
        {kStart + "pointer down -2 1 1\n", "line 4: '-2' is not a pointer id"},
        {kStart + "do\n", "line 4: expected 'do ACTION'"},
        {kStart + "jump\n", "line 4: unknown input 'jump'"},
        {kStart + "end\nframe 0.1\n", "line 5: text after 'end'"},
        {kStart + std::string("frame 0.1\0\n", 11), "line 4: a NUL byte"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(InputRecording::parse(c.text, error));
        // `rfind` from position 0 tests for a prefix, so a case may give just the beginning of a
        // message, as the `touch hover` one does.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}
