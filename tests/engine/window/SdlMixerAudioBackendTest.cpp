#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include <SDL2/SDL_mixer.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/testing/TestWorld.h"
#include "tests/support/WavFile.h"

using namespace engine;
using engine::testing::TempDir;
using engine::testing::TestWorld;

namespace {

// A mono 16-bit WAV file with a 440 Hz tone.
void writeTone(const std::filesystem::path& file, double seconds) {
    engine::testing::writeWav(file, seconds, 440);
}

void sleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Polls `done` every few milliseconds for up to five seconds (the mixer plays on a thread of its own, at
// whatever speed a loaded machine gives it); answers whether it came true.
template <class Done> bool eventually(Done done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        sleepMs(5);
    }
    return true;
}

// The mixer on SDL's silent dummy device: everything but the loudspeaker.
struct MixerFixture : ::testing::Test {
    TestWorld tw;
    TempDir tmp;
    std::shared_ptr<SdlMixerAudioBackend> mixer;
    std::shared_ptr<AudioClip> tone, shortTone;

    void SetUp() override {
        // SDL picks its driver when audio is opened, so the variable must be set before open(); it
        // is dropped straight after so later SDL start-ups do not inherit it.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        mixer = SdlMixerAudioBackend::open();
        unsetenv("SDL_AUDIODRIVER");
        // A skip in SetUp keeps the test body from running, so the tests can use mixer without a
        // null check. TearDown still runs, and resetting an empty pointer does nothing.
        if (!mixer) GTEST_SKIP() << "SDL's dummy audio device does not open here";
        writeTone(tmp.path() / "tone.wav", 2.0);
        writeTone(tmp.path() / "blip.wav", 0.05);
        tone = AudioClip::load(tmp.path() / "tone.wav");
        shortTone = AudioClip::load(tmp.path() / "blip.wav");
    }
    // Lets go of the mixer while both clips are still held; left to member destruction, the clips,
    // declared after it, would go first.
    void TearDown() override { mixer.reset(); }
};

} // namespace

TEST_F(MixerFixture, PlaysPausesResumesAndStops) {
    mixer->play(1, *tone, false, 1, 1);
    EXPECT_TRUE(mixer->isSounding(1));
    mixer->pause(1);
    EXPECT_FALSE(mixer->isSounding(1));
    mixer->resume(1);
    EXPECT_TRUE(mixer->isSounding(1));
    mixer->setVolume(1, 0.25f);
    EXPECT_TRUE(mixer->isSounding(1));
    mixer->stop(1);
    EXPECT_FALSE(mixer->isSounding(1));
    mixer->resume(1); // nothing to resume
    EXPECT_FALSE(mixer->isSounding(1));
}

// The mixer channels' own volumes, of every channel that is playing, in channel order.
std::vector<int> playingVolumes() {
    std::vector<int> v;
    for (int c = 0; c < Mix_AllocateChannels(-1); ++c)
        if (Mix_Playing(c)) v.push_back(Mix_Volume(c, -1));
    return v;
}

TEST_F(MixerFixture, SourceOneShotAndMasterVolumesReachTheMixer) {
    // SDL_mixer volumes run from 0 to 128, so 0.5 reads back as 64 and 0.25 as 32.
    mixer->play(1, *tone, true, 0.5f, 1);
    EXPECT_EQ(playingVolumes(), (std::vector<int>{64}));
    mixer->setVolume(1, 0.25f);
    EXPECT_EQ(playingVolumes(), (std::vector<int>{32}));
    mixer->playOneShot(1, *tone, 1); // a one-shot has its own volume, not the source's
    EXPECT_EQ(playingVolumes(), (std::vector<int>{32, 128}));
    mixer->setMasterVolume(0.5f);
    // Source volume times master: 0.25 * 0.5 * 128 = 16. The source started first and holds the
    // lowest busy channel, hence front().
    EXPECT_EQ(playingVolumes().front(), 16);
    mixer->play(2, *tone, false, 1, 1);
    EXPECT_EQ(playingVolumes().back(), 64) << "new sounds start at the master volume too";
    // The limit applies before the master factor: 3 becomes 1, and 1 * 0.5 * 128 = 64. Limiting
    // the product 1.5 instead would give 128.
    mixer->setVolume(1, 3); // out of range: held at full
    EXPECT_EQ(playingVolumes().front(), 64);
}

TEST_F(MixerFixture, OneShotsPlayOverTheClipAndClipsOfOtherSourcesAreSeparate) {
    mixer->play(1, *tone, true, 1, 1);
    mixer->play(2, *tone, true, 1, 1);
    // Forty one-shots exceed SDL_mixer's default of 8 channels, and none may take a channel from
    // the two loops.
    for (int i = 0; i < 40; ++i)
        mixer->playOneShot(1, *shortTone, 1); // more than the mixer's first channels
    EXPECT_TRUE(mixer->isSounding(1));
    EXPECT_TRUE(mixer->isSounding(2));
    mixer->stop(2);
    EXPECT_TRUE(mixer->isSounding(1));
}

TEST_F(MixerFixture, AClipPlayedOnceEndsAndALoopGoesOn) {
    mixer->play(1, *shortTone, false, 1, 1);
    mixer->play(2, *shortTone, true, 1, 1);
    EXPECT_TRUE(eventually([&] { return !mixer->isSounding(1); })) << "a 0.05 s clip played once ends";
    // the loop started with it has come to its end too, and goes on
    sleepMs(100);
    EXPECT_TRUE(mixer->isSounding(2));
}

TEST_F(MixerFixture, LoopSetWhileAClipPlaysCarriesItOnAndUnsettingItLetsItEnd) {
    mixer->play(1, *shortTone, false, 1, 1);
    mixer->setLoop(1, true); // the loop flag arrives after the clip started
    sleepMs(300);
    EXPECT_TRUE(mixer->isPlaying(1)) << "0.05 s played once would have ended";
    mixer->setLoop(1, false);
    EXPECT_TRUE(eventually([&] { return !mixer->isPlaying(1); })) << "without the loop it ends";
    mixer->play(2, *shortTone, false, 1, 1);
    ASSERT_TRUE(eventually([&] { return !mixer->isPlaying(2); }));
    mixer->setLoop(2, true); // too late: a finished clip does not come back
    EXPECT_FALSE(mixer->isPlaying(2));
}

TEST_F(MixerFixture, PitchChangesKeepALoopSounding) {
    mixer->play(1, *tone, true, 1, 1);
    for (float p : {1.2f, 1.21f, 0.5f, 2.f, 1.f}) {
        mixer->setPitch(1, p);
        EXPECT_TRUE(mixer->isSounding(1)) << p;
    }
    // at a quarter of its speed a clip lasts four times as long
    mixer->play(2, *shortTone, false, 1, 0.25f);
    mixer->play(3, *shortTone, false, 1, 1);
    ASSERT_TRUE(eventually([&] { return !mixer->isSounding(3); }));
    EXPECT_TRUE(mixer->isSounding(2))
        << "0.05 s at quarter speed lasts 0.2 s, after the same clip at full speed";
    EXPECT_TRUE(eventually([&] { return !mixer->isSounding(2); }));
}

TEST_F(MixerFixture, PausingEverythingKeepsWhatASourcePausedItself) {
    mixer->play(1, *tone, true, 1, 1);
    mixer->play(2, *tone, true, 1, 1);
    mixer->pause(2);
    mixer->setAllPaused(true);
    EXPECT_FALSE(mixer->isSounding(1));
    mixer->play(3, *tone, true, 1, 1); // started while everything is paused: waits too
    EXPECT_FALSE(mixer->isSounding(3));
    // Lifting the global pause must leave a source's own pause in force: 2 stays silent, while 1
    // and 3 were held only by the global one.
    mixer->setAllPaused(false);
    EXPECT_TRUE(mixer->isSounding(1));
    EXPECT_FALSE(mixer->isSounding(2));
    EXPECT_TRUE(mixer->isSounding(3));
}

TEST_F(MixerFixture, MissingOrUndecodableFilesAreSilenceWithOneWarning) {
    auto missing = AudioClip::load(tmp.path() / "missing.wav");
    // The temporary stream closes at the end of this statement, so the text is written out before
    // load() is called.
    std::ofstream(tmp.path() / "noise.wav") << "not a sound";
    auto broken = AudioClip::load(tmp.path() / "noise.wav");
    // Drops whatever loading logged; the count below covers playback alone.
    tw.log().clear();
    mixer->play(1, *missing, true, 1, 1);
    mixer->playOneShot(1, *missing, 1);
    EXPECT_FALSE(mixer->isSounding(1));
    mixer->play(2, *broken, false, 1, 1);
    mixer->play(2, *broken, false, 1, 1);
    mixer->playOneShot(2, *broken, 1);
    // Two plays, a one-shot and this pitch change all involve the broken clip's source, yet just
    // one line naming the file is expected.
    mixer->setPitch(2, 2);
    EXPECT_FALSE(mixer->isSounding(2));
    int warnings = 0;
    for (const auto& l : tw.log().lines())
        if (l.text.find("noise.wav") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
}
