/*
 * Checks that a button with a clip plays it through the sound manager once its listeners have run,
 * and that one without a clip makes no sound. A recording audio backend stands in for the device
 * and counts plays by clip name, so nothing needs to be audible.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/UiSystem.h"
#include "game/services/GlobalSoundManager.h"
#include "game/ui_framework/ZunButtonExt.h"
#include "tests/engine/ui/UiFixtures.h"

using namespace engine;
using namespace game;
using engine::testing::TempDir;
using engine::testing::TestWorld;

namespace {

// The member initialisers run before the constructor body, so the canvas and the sound manager
// already exist when the recording backend is installed. The destructor body runs before the
// members go, so the backend is taken out while the world still stands.
struct ButtonSound : ::testing::Test {
    TestWorld tw;
    TempDir dir;
    std::shared_ptr<RecordingAudioBackend> device = std::make_shared<RecordingAudioBackend>();
    ButtonSound() { Audio::setBackend(device); }
    ~ButtonSound() override { Audio::setBackend(nullptr); }
    ui::Canvas* canvas = uitest::makeCanvas();
    // The manager gets its effect source by hand here, since no scene or prefab wires it up.
    GlobalSoundManager* sound = [] {
        auto* go = GameObject::create("GlobalSoundManager");
        auto* m = go->addComponent<GlobalSoundManager>();
        m->effectAudioSource = go->addComponent<AudioSource>();
        return m;
    }();
    ZunButtonExt* button() {
        auto* img = uitest::makeImage(canvas->gameObject(), "b");
        return img->gameObject()->addComponent<ZunButtonExt>();
    }
};

TEST_F(ButtonSound, TheClickSoundPlaysAfterTheListeners) {
    // The clip needs a file on disk, but the recording backend counts plays without real samples,
    // so four bytes are enough.
    std::ofstream(dir.path() / "click.wav") << "RIFF";
    auto* b = button();
    b->btnSound = std::make_shared<AudioClip>("click", dir.path() / "click.wav");
    std::vector<int> playedWhenListenerRan;
    b->onClick().addListener([&] { playedWhenListenerRan.push_back(device->timesPlayed("click")); });
    ui::UiSystem::queueTap({500, 250});
    tw.frames(1);
    // One entry of 0 says two things: the listener ran once, and the clip had not yet been played
    // at that moment.
    EXPECT_EQ(playedWhenListenerRan, std::vector<int>{0});
    EXPECT_EQ(device->timesPlayed("click"), 1);
    // A direct press on a disabled button must stay silent too, so the count remains 1.
    b->setInteractable(false);
    b->press();
    EXPECT_EQ(device->timesPlayed("click"), 1);
}

TEST_F(ButtonSound, WithoutAClipItIsAPlainButton) {
    auto* b = button();
    int clicks = 0;
    b->onClick().addListener([&] { ++clicks; });
    b->press();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(device->events().empty());
}

} // namespace
