/*
 * Runs the two sound players against a recording audio backend, so the expectations read a log of
 * audio events instead of audible output. The fixture installs the recorder, a helper builds a
 * player with its sources wired by hand, and a test then calls the player and looks at the newest
 * event or counts events by kind and channel. Start-up behaviour needs a frame from the test world
 * after the wiring is done. The last two tests go further: one loads scenes to see which player
 * instance survives, the other loads the shipped clip files from disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/TestWorld.h"
#include "game/services/GlobalSoundManager.h"
#include "game/services/SoundManager.h"

using namespace engine;
using engine::testing::TestWorld;

namespace {

std::shared_ptr<AudioClip> clip(const std::string& name) {
    return std::make_shared<AudioClip>(name, name + ".wav");
}

// Members are built in declaration order, so the test world exists before the recorder is
// installed. The destructor body runs before the members are destroyed, so the backend is reset
// while the world is still alive and the next test does not inherit this recorder.
struct SoundFixture : ::testing::Test {
    TestWorld tw;
    std::shared_ptr<RecordingAudioBackend> device = std::make_shared<RecordingAudioBackend>();
    SoundFixture() { Audio::setBackend(device); }
    ~SoundFixture() override { Audio::setBackend(nullptr); }

    // Gives each source a GameObject of its own. The sources are assigned after addComponent
    // returns, so a test that depends on start-up must run its first frame after this call, not
    // before.
    game::SoundManager* placeSoundManager() {
        auto* object = GameObject::create("SoundManager");
        auto* sound = object->addComponent<game::SoundManager>();
        sound->bgAmbientCity = GameObject::create("bgAmbientCity")->addComponent<AudioSource>();
        sound->bgMission = GameObject::create("bgMission")->addComponent<AudioSource>();
        sound->effects = GameObject::create("effects")->addComponent<AudioSource>();
        return sound;
    }
    game::GlobalSoundManager* placeGlobalSoundManager() {
        auto* object = GameObject::create("GlobalSoundManager");
        auto* sound = object->addComponent<game::GlobalSoundManager>();
        sound->audioSource = GameObject::create("audioSource")->addComponent<AudioSource>();
        sound->effectAudioSource = GameObject::create("effectAudioSource")->addComponent<AudioSource>();
        return sound;
    }
    // The sources report to one shared device log, so the channel is what separates the ambience
    // from the effects. The cast narrows the signed result of count_if to the int the expectations
    // compare with.
    int count(AudioEvent::Kind kind, std::uint32_t channel) const {
        return static_cast<int>(
            std::count_if(device->events().begin(), device->events().end(),
                          [&](const AudioEvent& e) { return e.kind == kind && e.channel == channel; }));
    }
};

TEST_F(SoundFixture, AmbienceLoopsFromTheFirstFrameAndASecondClipReplacesTheFirst) {
    auto* sound = placeSoundManager();
    tw.frames(1);
    sound->CityBgSound(clip("citybg"));
    sound->CityBgSound(clip("chaseChase"));
    EXPECT_EQ(sound->bgAmbientCity->clip()->name(), "chaseChase");
    EXPECT_TRUE(sound->bgAmbientCity->isPlaying());
    // back() is the newest event of the whole device, so it has to be read before another call
    // logs something.
    EXPECT_TRUE(device->events().back().loop);
    // one channel, so the second play took the place of the first
    EXPECT_EQ(count(AudioEvent::Kind::Play, sound->bgAmbientCity->channel()), 2);

    sound->MisssionBgSound(clip("enemyShooting"));
    EXPECT_EQ(device->events().back().clip, "enemyShooting");
    EXPECT_TRUE(device->events().back().loop);
    EXPECT_TRUE(sound->bgAmbientCity->isPlaying()) << "the mission music plays beside the ambience";
}

TEST_F(SoundFixture, OneShotsPlayOverEachOtherUntilStoppedOrPaused) {
    auto* sound = placeSoundManager();
    tw.frames(1);
    sound->CityBgSound(clip("citybg"));
    sound->EffectsSounds(clip("buttonSound"));
    sound->EffectsSounds(clip("onComplete"));
    EXPECT_EQ(count(AudioEvent::Kind::OneShot, sound->effects->channel()), 2);
    // Two one-shots with no stop event on the channel show that the second did not cut off the
    // first.
    EXPECT_EQ(count(AudioEvent::Kind::Stop, sound->effects->channel()), 0);
    sound->StopObjectiveSound();
    EXPECT_FALSE(sound->effects->isPlaying());
    EXPECT_TRUE(sound->bgAmbientCity->isPlaying()) << "stopping the effects leaves the ambience alone";
    EXPECT_EQ(count(AudioEvent::Kind::Stop, sound->bgAmbientCity->channel()), 0);

    sound->PauseAll();
    EXPECT_FALSE(sound->bgAmbientCity->isPlaying());
    sound->ResumeAll();
    EXPECT_TRUE(sound->bgAmbientCity->isPlaying());
    sound->playVoiceOver();
}

TEST_F(SoundFixture, DeathSoundsComeFromTheirListUniformly) {
    auto* sound = placeSoundManager();
    // With one entry the random pick has a single outcome, so 20 calls must give exactly 20 plays.
    // No frame is run in this test, so the death sounds have to work before the first one.
    sound->maleDeathSounds = {clip("only")};
    for (int i = 0; i < 20; ++i) {
        sound->playMaleDeathSound();
    }
    EXPECT_EQ(device->timesPlayed("only"), 20);

    sound->femaleDeathSounds = {clip("f0"), clip("f1"), clip("f2")};
    for (int i = 0; i < 300; ++i) {
        sound->playFemaleDeathSound();
    }
    for (const char* name : {"f0", "f1", "f2"}) {
        // With 300 uniform picks from three clips each is expected about 100 times, with a
        // standard deviation near 8. The bound of 60 lies almost five deviations lower, so chance
        // hardly ever fails it.
        EXPECT_GT(device->timesPlayed(name), 60) << name;
    }
    sound->maleDeathSounds.clear();
    sound->playMaleDeathSound(); // nothing to play, nothing breaks
    EXPECT_EQ(device->timesPlayed("only"), 20);
}

TEST_F(SoundFixture, GarageMusicStartsOnTheFirstFrameAndEffectsPlayAtFullVolume) {
    auto* sound = placeGlobalSoundManager();
    sound->bgSound = clip("bgSound");
    sound->cashSound = clip("cashSound");
    // The two sources get different volumes, so an effect played through the music source would
    // show up as 0.4 instead of 0.5.
    sound->audioSource->setVolume(0.4f);
    sound->effectAudioSource->setVolume(0.5f);
    // Adding the component does not start the music. That leaves time to assign bgSound, which
    // must be set before the first frame.
    EXPECT_EQ(device->timesPlayed("bgSound"), 0);
    tw.frames(1);
    EXPECT_EQ(device->timesPlayed("bgSound"), 1);
    sound->playCashSound();
    sound->playThisEffect(clip("welcome"));
    EXPECT_EQ(device->events().back().clip, "welcome");
    EXPECT_FLOAT_EQ(device->events().back().volume, 0.5f) << "volume 1 times the source's volume";
    EXPECT_TRUE(sound->audioSource->isPlaying()) << "one-shots do not interrupt the music";
    sound->stopBGSound();
    EXPECT_FALSE(sound->audioSource->isPlaying());
}

TEST_F(SoundFixture, PlayersSurviveSceneLoadsAndALaterCopyRemovesItself) {
    SceneManager::registerScene("Splash", [this] { placeGlobalSoundManager(); });
    // The second scene renames its player so that a search by name can tell it from the one that
    // came with the first scene.
    SceneManager::registerScene("MainMenu",
                                [this] { placeGlobalSoundManager()->gameObject()->setName("copy"); });
    SceneManager::setBuildList({"Splash", "MainMenu"});
    ASSERT_TRUE(SceneManager::loadSceneNow("Splash"));
    auto* first = game::GlobalSoundManager::Instance();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(SceneManager::loadSceneNow("MainMenu"));
    // The copy is required to be gone only after a frame has run, not at the moment the load
    // returns.
    tw.frames(1);
    EXPECT_EQ(game::GlobalSoundManager::Instance(), first);
    EXPECT_EQ(GameObject::find("copy"), nullptr);
}

TEST_F(SoundFixture, ShippedClipsLoadForEverySetting) {
    const std::filesystem::path sounds = std::filesystem::path(IP_ASSETS_DIR) / "sounds";
    auto* garage = placeGlobalSoundManager();
    garage->useClipsFrom(sounds);
    for (const auto& c :
         {garage->cashSound, garage->robotSelected, garage->selectARobot, garage->selectACar,
          garage->carSelected, garage->welcome, garage->shortSiren, garage->shortRobot, garage->bgSound}) {
        // The fatal assertion leaves the test on a null clip, before the following lines
        // dereference it.
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->isLoaded()) << c->name();
        EXPECT_GT(c->length(), 0.0f) << c->name();
    }
    auto* campaign = placeSoundManager();
    campaign->useClipsFrom(sounds);
    EXPECT_TRUE(campaign->citybg->isLoaded());
    EXPECT_TRUE(campaign->missionStart->isLoaded());
    EXPECT_EQ(campaign->maleDeathSounds.size(), 3u);
    EXPECT_EQ(campaign->femaleDeathSounds.size(), 3u);
    EXPECT_EQ(campaign->arrayEffectObjectiveStart.size(), 2u);
    EXPECT_FALSE(campaign->voiceOvers.empty());
    // Read last, so the count covers the loading done by both players.
    EXPECT_EQ(tw.log().countLevel(LogLevel::Warning), 0) << "no clip file is missing";
}

} // namespace
