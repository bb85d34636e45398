/*
 * Follows game settings from storage to the systems they control. The store tests write
 * preferences, directly or through save(), and check what load() makes of them; the apply tests
 * call apply() and then query audio, display, look input, touch controls and the loaded scene. The
 * display hook, the on-screen requirement and the render quality are set through static or free
 * functions, so a test that sets one of them puts it back before it ends.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderQuality.h"
#include "engine/testing/TestWorld.h"
#include "game/data/GameSettings.h"
#include "kits/touch/InputBindings.h"
#include "kits/touch/TouchControls.h"
#include "tests/support/WavFile.h"

using namespace engine;
using engine::testing::TestWorld;
using game::DrawDistance;
using game::GameSettings;
using game::ShadowSetting;

namespace {

// The save test compares load() with a second call of this function, so it has to return the same
// values each time.
GameSettings changed() {
    GameSettings s;
    s.musicVolume = 0.3f;
    s.effectsVolume = 0.6f;
    s.shadows = ShadowSetting::Off;
    s.drawDistance = DrawDistance::Near;
    s.vsync = false;
    s.fullscreen = true;
    s.invertLook = true;
    s.mouseSensitivity = 2.5f;
    s.onScreenControls = true;
    return s;
}

// A city-like scene: a sun with shadows and a street camera that sees 900 m, with fog from 80 to 420 m.
void cityScene() {
    GameObject::create("Sun")->addComponent<Light>()->setShadows(true);
    GameObject::create("Main Camera")->addComponent<Camera>()->setFarClipPlane(900);
    RenderSettings::current().fog = true;
    RenderSettings::current().fogStart = 80;
    RenderSettings::current().fogEnd = 420;
}

} // namespace

TEST(GameSettingsStore, SettingsSurviveARestartAndRestoringDefaultsForgetsThem) {
    TestWorld tw;
    EXPECT_EQ(GameSettings::load(), GameSettings{}) << "a first start reads the defaults";
    changed().save();
    tw.restart();
    EXPECT_EQ(GameSettings::load(), changed());
    GameSettings::restoreDefaults();
    tw.restart();
    EXPECT_EQ(GameSettings::load(), GameSettings{});
    // Searching backwards from position 0 can match only at the very start of the key, so the
    // result is 0 for a key with the prefix and npos for any other.
    for (const std::string& key : PlayerPrefs::keys())
        EXPECT_NE(key.rfind(GameSettings::kKeyPrefix, 0), 0u) << key << " is left behind";
}

TEST(GameSettingsStore, ValuesOutOfTheirRangeReadAsTheNearestGoodOne) {
    TestWorld tw;
    // The stored numbers fail in different ways. Finite floats are pulled to the end of their
    // range: 7 reads as 1 and -4 as 0.25. NaN has no nearest value, and std::clamp would hand it
    // back unchanged, so the default is expected. The enum numbers 9 and -1 also read as the
    // default.
    PlayerPrefs::setFloat("Settings.MusicVolume", 7.f);
    PlayerPrefs::setFloat("Settings.EffectsVolume", std::numeric_limits<float>::quiet_NaN());
    PlayerPrefs::setFloat("Settings.MouseSensitivity", -4.f);
    PlayerPrefs::setInt("Settings.Shadows", 9);
    PlayerPrefs::setInt("Settings.DrawDistance", -1);
    const GameSettings s = GameSettings::load();
    EXPECT_FLOAT_EQ(s.musicVolume, 1.f);
    EXPECT_FLOAT_EQ(s.effectsVolume, GameSettings{}.effectsVolume);
    EXPECT_FLOAT_EQ(s.mouseSensitivity, 0.25f);
    EXPECT_EQ(s.shadows, GameSettings{}.shadows);
    EXPECT_EQ(s.drawDistance, GameSettings{}.drawDistance);
}

TEST(GameSettingsApply, TheVolumesReachTheMixerAndTheControlsTheirKits) {
    TestWorld tw;
    engine::testing::TempDir dir;
    engine::testing::writeWav(dir.path() / "theme.wav", 0.1);
    auto* music = GameObject::create("music")->addComponent<AudioSource>();
    music->setGroup(AudioGroup::Music);
    music->setClip(AudioClip::load(dir.path() / "theme.wav"));
    music->setLoop(true);
    music->play();
    GameSettings s = changed();
    // changed() turns shadows off; High replaces that here so that the render quality has a value
    // to be checked against.
    s.shadows = ShadowSetting::High;
    // Both start as the opposite of what changed() holds, so the checks below fail if the hook is
    // not called.
    bool fullscreen = false, vsync = true;
    GameSettings::setDisplayHook([&](bool f, bool v) { fullscreen = f, vsync = v; });
    s.apply();
    // The hook holds references to two locals of this test, so it must be gone before they are,
    // and the later apply() calls run without it.
    GameSettings::setDisplayHook(nullptr);
    EXPECT_FLOAT_EQ(tw.audio().events().back().volume, 0.3f) << "the music playing now follows";
    EXPECT_FLOAT_EQ(Audio::groupVolume(AudioGroup::Effects), 0.6f);
    EXPECT_EQ(renderQuality(), RenderQuality::High);
    EXPECT_TRUE(kits::touch::InputBindings::lookPreferences().invertY);
    EXPECT_FLOAT_EQ(kits::touch::InputBindings::lookPreferences().mouseSensitivity, 2.5f);
    EXPECT_TRUE(kits::touch::TouchControls::visible());
    EXPECT_TRUE(fullscreen);
    EXPECT_FALSE(vsync);

    // a phone keeps its on-screen controls whatever the setting
    s.onScreenControls = false;
    s.apply();
    EXPECT_FALSE(kits::touch::TouchControls::visible());
    GameSettings::setOnScreenControlsRequired(true);
    s.apply();
    // Cleared before the check so the requirement does not leak into other tests. The controls
    // stay visible because nothing has been applied since.
    GameSettings::setOnScreenControlsRequired(false);
    EXPECT_TRUE(kits::touch::TouchControls::visible());
    setRenderQuality(RenderQuality::Medium); // the quality outlives worlds
}

TEST(GameSettingsApply, InvertedLookTurnsTheViewTheOtherWay) {
    TestWorld tw;
    Input::setAxis("LookY", 1.f);
    // Has to be read before apply(), as it is the reference that the inverted value is compared
    // with.
    const float plain = kits::touch::InputBindings::look(0.1f).y;
    GameSettings s;
    s.invertLook = true;
    s.apply();
    EXPECT_GT(plain, 0.f);
    EXPECT_FLOAT_EQ(kits::touch::InputBindings::look(0.1f).y, -plain);
}

TEST(GameSettingsApply, ShadowsOffAndANearViewChangeTheSceneAndGiveItBackWhenUndone) {
    TestWorld tw;
    SceneManager::registerScene("City", cityScene);
    ASSERT_TRUE(SceneManager::loadSceneNow("City"));
    GameSettings s;
    s.shadows = ShadowSetting::Off;
    s.drawDistance = DrawDistance::Near;
    s.apply();
    Light* sun = GameObject::find("Sun")->getComponent<Light>();
    Camera* cam = Camera::main();
    EXPECT_FALSE(sun->shadows());
    // The near view brings both the 900 m far plane and the 420 m fog end down to 180.
    EXPECT_FLOAT_EQ(cam->farClipPlane(), 180.f);
    EXPECT_FLOAT_EQ(RenderSettings::current().fogEnd, 180.f) << "the fog hides the edge of the view";

    // a scene loaded later starts with the settings in force
    ASSERT_TRUE(SceneManager::loadSceneNow("City"));
    // Loading runs cityScene again, which creates another sun and camera with shadows on and a 900
    // m view. Both pointers are fetched anew, because the earlier ones belong to the scene that
    // was replaced.
    sun = GameObject::find("Sun")->getComponent<Light>();
    cam = Camera::main();
    EXPECT_FALSE(sun->shadows());
    EXPECT_FLOAT_EQ(cam->farClipPlane(), 180.f);

    s.shadows = ShadowSetting::Low;
    s.drawDistance = DrawDistance::Far;
    // This undoes the limits on the second load of the scene, so its own 900, 80 and 420 must have
    // been remembered when the settings were imposed on it. Low still allows shadows; it is the
    // render quality that changes.
    s.apply();
    EXPECT_TRUE(sun->shadows()) << "the scene's own choice comes back";
    EXPECT_FLOAT_EQ(cam->farClipPlane(), 900.f);
    EXPECT_FLOAT_EQ(RenderSettings::current().fogStart, 80.f);
    EXPECT_FLOAT_EQ(RenderSettings::current().fogEnd, 420.f);
    EXPECT_EQ(renderQuality(), RenderQuality::Low);
    setRenderQuality(RenderQuality::Medium);
}
