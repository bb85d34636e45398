/*
 * Checks that losing the window's focus pauses all sound and releases held keys, that coming back
 * resumes the sound, and that repeating the same state sends nothing. Focus states are fed in by
 * hand, and a recording audio backend shows what was sent.
 */
#include <gtest/gtest.h>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/input/Input.h"
#include "engine/testing/TestWorld.h"
#include "engine/window/FocusPause.h"

using namespace engine;
using engine::testing::TestWorld;

TEST(FocusPause, PausesSoundAndLetsGoOfKeysOnlyOnChanges) {
    TestWorld tw;
    auto audio = std::make_shared<RecordingAudioBackend>();
    Audio::setBackend(audio);
    Input::queue({InputEvent::Kind::KeyDown, KeyCode::W, 0, {}, 0});
    tw.frames(1);
    ASSERT_TRUE(Input::getKey(KeyCode::W));

    FocusPause pause;
    EXPECT_FALSE(pause.update(true));
    // Being in focus is the starting state, so reporting it first is no change.
    EXPECT_TRUE(audio->events().empty());
    EXPECT_TRUE(pause.update(false));
    EXPECT_TRUE(pause.update(false)); // still away: nothing more is sent
    ASSERT_EQ(audio->events().size(), 1u);
    EXPECT_EQ(audio->events()[0].kind, AudioEvent::Kind::AllPaused);
    EXPECT_TRUE(audio->events()[0].loop); // paused
    // The release shows in the input state after the next frame.
    tw.frames(1);
    EXPECT_FALSE(Input::getKey(KeyCode::W));

    EXPECT_FALSE(pause.update(true));
    ASSERT_EQ(audio->events().size(), 2u);
    EXPECT_EQ(audio->events()[1].kind, AudioEvent::Kind::AllPaused);
    EXPECT_FALSE(audio->events()[1].loop); // resumed
    Audio::setBackend(nullptr);
}
