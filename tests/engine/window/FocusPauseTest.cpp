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

// Focus leaving pauses running play once; coming back leaves it on its pause panel and lifts only the
// hold the focus put on the sound, so a hold already in force (an ad's) outlasts it.
TEST(FocusPause, PausesPlayOnceAndResumesOnlyItsOwnHoldOnTheSound) {
    TestWorld tw;
    int pauses = 0;
    bool playRunning = true;
    FocusPause pause([&] {
        ++pauses;
        const bool was = playRunning;
        playRunning = false;
        return was;
    });
    EXPECT_TRUE(pause.update(false));
    EXPECT_TRUE(pause.update(false));
    EXPECT_EQ(pauses, 1);
    EXPECT_TRUE(pause.pausedPlay());
    EXPECT_TRUE(Audio::allPaused());
    EXPECT_FALSE(pause.update(true));
    EXPECT_FALSE(Audio::allPaused());
    EXPECT_FALSE(playRunning) << "play waits on its pause panel";

    // the next loss finds play already paused; an ad holds the sound the whole time
    Audio::pauseAll();
    EXPECT_TRUE(pause.update(false));
    EXPECT_FALSE(pause.pausedPlay());
    EXPECT_FALSE(pause.update(true));
    EXPECT_TRUE(Audio::allPaused()) << "the ad's hold is still in force";
    Audio::resumeAll();
    EXPECT_FALSE(Audio::allPaused());
}

TEST(FocusPause, ReleasesItsHoldOnTheSoundWhenItEnds) {
    TestWorld tw;
    {
        FocusPause pause;
        pause.update(false);
        EXPECT_TRUE(Audio::allPaused());
    }
    EXPECT_FALSE(Audio::allPaused());
}
