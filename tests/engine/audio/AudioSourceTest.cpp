/*
 * Plays short generated WAV files through audio sources in a simulated world and compares two
 * views of the result: what the source says about itself and what the recording device was asked
 * to do. The usual path is to write a file, load it as a clip, give it to a source, start it,
 * advance the world's time and then read the device's journal of requests. The journal belongs to
 * the device the fixture takes from its world, so counts and order in it cover everything a test
 * has done so far.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "tests/support/WavFile.h"

using namespace engine;
using engine::testing::TempDir;
using engine::testing::TestWorld;

namespace {

using engine::testing::writeWav;

// GoogleTest builds a new fixture for each test, so the world, the folder and the journal are not
// shared between tests.
struct AudioFixture : ::testing::Test {
    TestWorld tw;
    TempDir dir;
    // Borrowed from tw, never deleted here. Members are initialised in declaration order, so tw
    // has to stay above this line.
    RecordingAudioBackend* device = &tw.audio();
};

TEST_F(AudioFixture, ClipPlayedOnceStopsBeingPlayedAfterItsLengthInRealTime) {
    writeWav(dir.path() / "beep.wav", 0.5);
    auto clip = AudioClip::load(dir.path() / "beep.wav");
    EXPECT_TRUE(clip->isLoaded());
    EXPECT_NEAR(clip->length(), 0.5f, 1e-3f);
    auto* source = GameObject::create("speaker")->addComponent<AudioSource>();
    source->setClip(clip);
    source->play();
    EXPECT_TRUE(source->isPlaying());
    // Clips run on real time, so with the scale at 0 this still uses up 0.3 s of the 0.5 s clip.
    // After the pause another 0.3 s makes 0.6 s, past the end; the 1.0 s spent paused is left out
    // of the sum.
    tw.setTimeScale(0.0f);
    tw.advance(0.3);
    source->pause();
    EXPECT_FALSE(source->isPlaying());
    tw.advance(1.0);
    source->unPause();
    EXPECT_TRUE(source->isPlaying()) << "time spent paused does not count";
    tw.advance(0.3);
    EXPECT_FALSE(source->isPlaying());
    // Resuming carries on the same play, so it must not be counted as a second start.
    EXPECT_EQ(device->timesPlayed("beep"), 1);
}

TEST_F(AudioFixture, LoopOneShotsVolumeAndDisablingReachTheDevice) {
    writeWav(dir.path() / "music.wav", 0.1);
    writeWav(dir.path() / "coin.wav", 0.1);
    auto* source = GameObject::create("music")->addComponent<AudioSource>();
    source->setClip(AudioClip::load(dir.path() / "music.wav"));
    source->setLoop(true);
    source->setVolume(0.5f);
    source->play();
    // The one-shot's own scale multiplies the source's volume: 0.5 * 0.5 gives the 0.25 checked
    // below.
    source->playOneShot(AudioClip::load(dir.path() / "coin.wav"), 0.5f);
    tw.advance(2.0);
    EXPECT_TRUE(source->isPlaying()) << "a looping clip plays on";
    // Clamped to 1.0, which still differs from the earlier 0.5 and so produces the third event.
    source->setVolume(2.0f);
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
    // Disabling sends the fourth event, Stop. The play() after it must add nothing, which is why
    // the journal has to hold exactly four.
    source->setEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    source->play();
    const auto& events = device->events();
    ASSERT_EQ(events.size(), 4u) << "a disabled source plays nothing";
    EXPECT_EQ(events[0].kind, AudioEvent::Kind::Play);
    EXPECT_TRUE(events[0].loop);
    EXPECT_FLOAT_EQ(events[0].volume, 0.5f);
    EXPECT_EQ(events[1].kind, AudioEvent::Kind::OneShot);
    EXPECT_FLOAT_EQ(events[1].volume, 0.25f);
    EXPECT_EQ(events[2].kind, AudioEvent::Kind::Volume);
    EXPECT_EQ(events[3].kind, AudioEvent::Kind::Stop);
}

TEST_F(AudioFixture, PauseAndStopReachOneShotsPlayedWithoutAClip) {
    writeWav(dir.path() / "coin.wav", 0.1);
    auto* effects = GameObject::create("effects")->addComponent<AudioSource>();
    effects->pause();
    effects->stop();
    EXPECT_TRUE(device->events().empty()) << "a source that never sounded asks nothing of the device";
    // No clip is ever set on this source; the three calls that follow must still act on the
    // channel the one-shot uses.
    effects->playOneShot(AudioClip::load(dir.path() / "coin.wav"));
    effects->pause();
    effects->unPause();
    effects->stop();
    std::vector<AudioEvent::Kind> kinds;
    for (const auto& e : device->events())
        kinds.push_back(e.kind);
    EXPECT_EQ(kinds, (std::vector<AudioEvent::Kind>{AudioEvent::Kind::OneShot, AudioEvent::Kind::Pause,
                                                    AudioEvent::Kind::Resume, AudioEvent::Kind::Stop}));
}

TEST_F(AudioFixture, MissingClipFileIsAWarningAndSilence) {
    // Loading a missing file still gives a clip object that can be asked about its state, so
    // callers need no null check here; the failure shows in isLoaded() and in the log.
    auto clip = AudioClip::load(dir.path() / "nothing.ogg");
    EXPECT_FALSE(clip->isLoaded());
    EXPECT_TRUE(tw.log().containsFragment("nothing.ogg"));
    auto* source = GameObject::create("speaker")->addComponent<AudioSource>();
    source->setClip(clip);
    // The request still reaches the device, marked silent, so a missing file leaves a trace in the
    // journal.
    source->play();
    ASSERT_EQ(device->events().size(), 1u);
    EXPECT_TRUE(device->events()[0].silent);
}

} // namespace

TEST_F(AudioFixture, LoopFlagSetWhileAClipPlaysReachesTheDevice) {
    writeWav(dir.path() / "menu.wav", 0.5);
    auto* source = GameObject::create("music")->addComponent<AudioSource>();
    source->setClip(AudioClip::load(dir.path() / "menu.wav"));
    source->play();        // started by one component's first frame ...
    source->setLoop(true); // ... made to loop by another's
    ASSERT_EQ(device->events().back().kind, AudioEvent::Kind::Loop);
    EXPECT_TRUE(device->events().back().loop);
    // Four lengths of the 0.5 s clip: without the loop request the channel would have ended long
    // before.
    tw.advance(2.0);
    EXPECT_TRUE(device->isPlaying(source->channel())) << "the device loops the clip that was playing";
    EXPECT_TRUE(source->isPlaying());
    source->setLoop(false); // the round playing now is the last
    // Whatever is left of the current round is at most 0.5 s, so 0.6 s is enough to pass its end.
    tw.advance(0.6);
    EXPECT_FALSE(device->isPlaying(source->channel()));
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(device->timesPlayed("menu"), 1) << "the clip was never restarted";
}

TEST_F(AudioFixture, PlayingFollowsTheDevice) {
    writeWav(dir.path() / "siren.wav", 0.5);
    auto clip = AudioClip::load(dir.path() / "siren.wav");
    // One row per run: the source's settings, the seconds to wait and whether it should still
    // sound afterwards. At pitch 2 the 0.5 s clip lasts 0.25 s, so it is over by 0.3 s.
    struct Case {
        const char* what;
        bool loop;
        float pitch;
        double after;
        bool playing;
    };
    const Case cases[] = {
        {"a looping clip plays on", true, 1.f, 3.0, true},
        {"a clip played once ends at its length", false, 1.f, 0.6, false},
        {"a clip played once is still on before its end", false, 1.f, 0.4, true},
        {"a faster clip ends sooner", false, 2.f, 0.3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Sources of earlier rows stay in the world, the looping one still sounding, so the checks
        // ask about this source's own channel.
        auto* source = GameObject::create("siren")->addComponent<AudioSource>();
        source->setClip(clip);
        source->setLoop(c.loop);
        source->setPitch(c.pitch);
        source->play();
        tw.advance(c.after);
        EXPECT_EQ(source->isPlaying(), c.playing);
        EXPECT_EQ(device->isPlaying(source->channel()), c.playing);
    }
    // the device stopping a channel on its own (a lost device, a stolen channel) ends the source's play
    auto* source = GameObject::create("siren")->addComponent<AudioSource>();
    source->setClip(clip);
    source->setLoop(true);
    source->play();
    // The stop goes straight to the device, past the source. A source that trusted its own loop
    // flag would go on answering true.
    device->stop(source->channel());
    EXPECT_FALSE(source->isPlaying());
}

// A long headless run makes sounds without end: the journal keeps the most recent requests only, while
// the starts of each clip are still counted over the whole run.
TEST_F(AudioFixture, TheJournalKeepsTheRecentRequestsAndCountsEveryStart) {
    writeWav(dir.path() / "shot.wav", 0.1);
    writeWav(dir.path() / "boom.wav", 0.1);
    auto shot = AudioClip::load(dir.path() / "shot.wav");
    auto boom = AudioClip::load(dir.path() / "boom.wav");
    auto* source = GameObject::create("gun")->addComponent<AudioSource>();
    const std::size_t limit = RecordingAudioBackend::kDefaultHistoryLimit;
    // With the boom this makes 3 * limit + 1 requests. The journal holds limit of them, so 2 *
    // limit + 1 have been dropped.
    for (std::size_t i = 0; i < 3 * limit; ++i)
        source->playOneShot(shot, 1.0f);
    source->playOneShot(boom, 1.0f);
    EXPECT_EQ(device->events().size(), limit);
    EXPECT_EQ(device->droppedEvents(), 2 * limit + 1);
    EXPECT_EQ(device->events().back().clip, "boom") << "the newest request is kept";
    EXPECT_EQ(device->playedClips().back(), "boom");
    EXPECT_EQ(device->timesPlayed("shot"), int(3 * limit));
    EXPECT_EQ(device->timesPlayed("boom"), 1);

    // Lowering the limit trims what is already stored, from the oldest end: the last shot and the
    // boom remain.
    device->setHistoryLimit(2);
    ASSERT_EQ(device->events().size(), 2u);
    EXPECT_EQ(device->playedClips(), (std::vector<std::string>{"shot", "boom"}));
    // Clearing resets the start counts too, not just the journal.
    device->clear();
    EXPECT_TRUE(device->events().empty());
    EXPECT_EQ(device->timesPlayed("shot"), 0);
}

TEST_F(AudioFixture, AGroupVolumeScalesItsSourcesAtOnceAndLeavesTheOtherGroupAlone) {
    writeWav(dir.path() / "music.wav", 0.1);
    writeWav(dir.path() / "shot.wav", 0.1);
    auto* music = GameObject::create("music")->addComponent<AudioSource>();
    music->setGroup(AudioGroup::Music);
    music->setClip(AudioClip::load(dir.path() / "music.wav"));
    music->setLoop(true);
    music->setVolume(0.5f);
    music->play();
    // Left in its default group, so it shows whether a change to the music group spills over.
    auto* effects = GameObject::create("effects")->addComponent<AudioSource>();
    effects->setClip(AudioClip::load(dir.path() / "shot.wav"));
    effects->setLoop(true);
    effects->play();
    // The plays above are already in the journal; the check below measures growth from here.
    const std::size_t before = device->events().size();
    // The level sent is the product of both volumes, 0.5 * 0.4 = 0.2, and it goes out without
    // waiting for a frame.
    Audio::setGroupVolume(AudioGroup::Music, 0.4f);
    const auto& events = device->events();
    ASSERT_EQ(events.size(), before + 1) << "only the music's channel hears of it";
    EXPECT_EQ(events.back().kind, AudioEvent::Kind::Volume);
    EXPECT_EQ(events.back().channel, music->channel());
    EXPECT_FLOAT_EQ(events.back().volume, 0.2f);
    effects->playOneShot(AudioClip::load(dir.path() / "shot.wav"));
    EXPECT_FLOAT_EQ(device->events().back().volume, 1.f);
    music->play();
    EXPECT_FLOAT_EQ(device->events().back().volume, 0.2f)
        << "a clip started later plays at the group's level";
    // Group volumes are clamped to 1 like those of a source.
    Audio::setGroupVolume(AudioGroup::Music, 3.f);
    EXPECT_FLOAT_EQ(Audio::groupVolume(AudioGroup::Music), 1.f);
}
