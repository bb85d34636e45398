/*
 * Reads the player's settings from the preference store, bringing bad values back into range, and
 * pushes them to the mixer, renderer, input, window and scenes. `apply` sends the global parts
 * first, then remembers the settings in a per-world `SceneState` and adjusts the scene's lights,
 * cameras and fog. A scene-load listener repeats the scene part with the settings applied last.
 * What the scene had of its own is recorded before it is overwritten, so a looser setting can give
 * it back. Saving or restoring defaults touches just the store; an `apply` must follow for the
 * change to show.
 */
#include "game/data/GameSettings.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ClassWide.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderQuality.h"
#include "kits/touch/InputBindings.h"
#include "kits/touch/TouchControls.h"

namespace game {

using engine::PlayerPrefs;

namespace {

constexpr std::string_view kMusicVolume = "Settings.MusicVolume";
constexpr std::string_view kEffectsVolume = "Settings.EffectsVolume";
constexpr std::string_view kShadows = "Settings.Shadows";
constexpr std::string_view kDrawDistance = "Settings.DrawDistance";
constexpr std::string_view kVsync = "Settings.VSync";
constexpr std::string_view kFullscreen = "Settings.FullScreen";
constexpr std::string_view kInvertLook = "Settings.InvertLook";
constexpr std::string_view kMouseSensitivity = "Settings.MouseSensitivity";
constexpr std::string_view kOnScreenControls = "Settings.OnScreenControls";
// The list `restoreDefaults` walks: a key left out here would keep its stored value through a
// reset.
constexpr std::string_view kAllKeys[] = {kMusicVolume,     kEffectsVolume, kShadows,    kDrawDistance,
                                         kVsync,           kFullscreen,    kInvertLook, kMouseSensitivity,
                                         kOnScreenControls};

// What the settings changed in the scenes of this world, so a later change can give it back.
struct SceneState {
    engine::Subscription onLoad;
    bool listening = false;
    GameSettings settings;
    std::vector<engine::Ref<engine::Light>> darkened;                 // lights whose shadows were put out
    std::vector<std::pair<engine::Ref<engine::Camera>, float>> reach; // screen cameras and their own reach
    // While true, `fogStart` and `fogEnd` hold the scene's values, not the capped ones.
    bool fogKnown = false;
    float fogStart = 0, fogEnd = 0; // the scene's own fog
};

SceneState& sceneState() {
    static engine::ClassWide<SceneState> value;
    return value.get();
}

bool& onScreenControlsRequired() {
    static bool required = false;
    return required;
}

std::function<void(bool, bool)>& displayHook() {
    static std::function<void(bool, bool)> hook;
    return hook;
}

// A finite value outside the range moves to the nearer limit: a stored volume of 1.7 reads as 1.
// NaN and infinity give the fallback; `std::clamp` alone would let NaN through.
float readFloat(std::string_view key, float fallback, float low, float high) {
    const float v = PlayerPrefs::getFloat(key, fallback);
    return std::isfinite(v) ? std::clamp(v, low, high) : fallback;
}

// Choices are stored as enumerator numbers, so `last` must be the highest one, and reordering an
// enum changes what stored numbers mean. With `last` High (3), a stored 7 or -1 gives the
// fallback.
template <class E> E readChoice(std::string_view key, E fallback, E last) {
    const int v = PlayerPrefs::getInt(key, static_cast<int>(fallback));
    return v >= 0 && v <= static_cast<int>(last) ? static_cast<E>(v) : fallback;
}

bool readFlag(std::string_view key, bool fallback) {
    return PlayerPrefs::getInt(key, fallback ? 1 : 0) != 0;
}

} // namespace

GameSettings GameSettings::load() {
    // Supplies the fallbacks, so the defaults are written just once, in the header's member
    // initialisers.
    const GameSettings d;
    GameSettings s;
    s.musicVolume = readFloat(kMusicVolume, d.musicVolume, 0.f, 1.f);
    s.effectsVolume = readFloat(kEffectsVolume, d.effectsVolume, 0.f, 1.f);
    s.shadows = readChoice(kShadows, d.shadows, ShadowSetting::High);
    s.drawDistance = readChoice(kDrawDistance, d.drawDistance, DrawDistance::Far);
    s.vsync = readFlag(kVsync, d.vsync);
    s.fullscreen = readFlag(kFullscreen, d.fullscreen);
    s.invertLook = readFlag(kInvertLook, d.invertLook);
    s.mouseSensitivity = readFloat(kMouseSensitivity, d.mouseSensitivity, 0.25f, 3.f);
    s.onScreenControls = readFlag(kOnScreenControls, d.onScreenControls);
    return s;
}

void GameSettings::save() const {
    PlayerPrefs::Batch oneSave;
    PlayerPrefs::setFloat(kMusicVolume, musicVolume);
    PlayerPrefs::setFloat(kEffectsVolume, effectsVolume);
    PlayerPrefs::setInt(kShadows, static_cast<int>(shadows));
    PlayerPrefs::setInt(kDrawDistance, static_cast<int>(drawDistance));
    PlayerPrefs::setInt(kVsync, vsync ? 1 : 0);
    PlayerPrefs::setInt(kFullscreen, fullscreen ? 1 : 0);
    PlayerPrefs::setInt(kInvertLook, invertLook ? 1 : 0);
    PlayerPrefs::setFloat(kMouseSensitivity, mouseSensitivity);
    PlayerPrefs::setInt(kOnScreenControls, onScreenControls ? 1 : 0);
}

void GameSettings::restoreDefaults() {
    PlayerPrefs::Batch oneSave;
    for (std::string_view key : kAllKeys)
        PlayerPrefs::deleteKey(key);
}

// Far leaves the switch for the 0 below, which `applyToScene` takes as no cap.
float GameSettings::drawDistanceMetres(DrawDistance distance) {
    switch (distance) {
    case DrawDistance::Near:
        return 180.f;
    case DrawDistance::Medium:
        return 300.f;
    case DrawDistance::Far:
        break;
    }
    return 0.f;
}

void GameSettings::setOnScreenControlsRequired(bool required) {
    onScreenControlsRequired() = required;
}

// Installing the hook does not call it; the window hears the settings at the next `apply`.
void GameSettings::setDisplayHook(std::function<void(bool fullscreen, bool vsync)> hook) {
    displayHook() = std::move(hook);
}

void GameSettings::apply() const {
    engine::Audio::setGroupVolume(engine::AudioGroup::Music, musicVolume);
    engine::Audio::setGroupVolume(engine::AudioGroup::Effects, effectsVolume);
    // With shadows off the render quality keeps its last value; `applyToScene` turns off the
    // lights' shadows instead.
    if (shadows != ShadowSetting::Off)
        engine::setRenderQuality(shadows == ShadowSetting::Low    ? engine::RenderQuality::Low
                                 : shadows == ShadowSetting::High ? engine::RenderQuality::High
                                                                  : engine::RenderQuality::Medium);
    kits::touch::InputBindings::setLookPreferences(
        {.invertY = invertLook, .mouseSensitivity = mouseSensitivity});
    kits::touch::TouchControls::setForcedOn(onScreenControls || onScreenControlsRequired());
    if (const auto& hook = displayHook()) hook(fullscreen, vsync);

    SceneState& st = sceneState();
    // Updated on each `apply`, because the listener below reads it at later loads instead of
    // capturing the settings it was subscribed with.
    st.settings = *this;
    if (!engine::World::current()) return;
    // One subscription is enough; another would run the scene part twice per load.
    if (!st.listening) {
        st.listening = true;
        st.onLoad = engine::SceneManager::sceneLoaded().subscribe([](engine::Scene) {
            SceneState& s = sceneState();
            // a new scene: its own light, cameras and fog are the ones to keep
            s.fogKnown = false;
            // Surviving cameras keep their recorded reach. Recording them anew would mistake a
            // capped far plane for their own.
            std::erase_if(s.reach, [](const auto& r) { return !r.first; });
            applyToScene(s.settings);
        });
    }
    applyToScene(*this);
}

void GameSettings::applyStored() {
    load().apply();
}

void GameSettings::applyToScene(const GameSettings& s) {
    SceneState& st = sceneState();
    // shadows: put out every light's shadows, or give back the ones put out
    if (s.shadows == ShadowSetting::Off) {
        for (engine::Light* light : engine::findObjectsOfType<engine::Light>(true)) {
            // Lights already without shadows are not recorded, so turning shadows back on gives
            // them none they lacked, and applying Off twice adds no duplicates.
            if (!light->shadows()) continue;
            light->setShadows(false);
            st.darkened.emplace_back(light);
        }
    } else {
        for (auto& light : st.darkened)
            if (light) light->setShadows(true);
        st.darkened.clear();
    }
    // draw distance: the screen's perspective cameras reach no further than the setting, the fog closes in
    const float cap = drawDistanceMetres(s.drawDistance);
    for (engine::Camera* cam : engine::findObjectsOfType<engine::Camera>(true)) {
        if (cam->targetTexture() || cam->orthographic()) continue;
        auto it = std::find_if(st.reach.begin(), st.reach.end(),
                               [cam](const auto& r) { return r.first.get() == cam; });
        if (it == st.reach.end())
            it = st.reach.insert(st.reach.end(), {engine::Ref(cam), cam->farClipPlane()});
        // Worked out from the recorded reach, not the current one: a camera of 1000 goes to 180 at
        // Near, 300 at Medium and back to 1000 at Far, while one of 100 stays at 100.
        cam->setFarClipPlane(cap > 0 ? std::min(it->second, cap) : it->second);
    }
    engine::RenderSettings& rs = engine::RenderSettings::current();
    if (!st.fogKnown) {
        st.fogKnown = true;
        st.fogStart = rs.fogStart;
        st.fogEnd = rs.fogEnd;
    }
    // Also worked out from the recorded values: fog from 200 to 500 becomes 150 to 300 at Medium.
    // Holding the start to half the cap keeps a stretch of fog in front of the shortened view's
    // edge.
    rs.fogEnd = cap > 0 ? std::min(st.fogEnd, cap) : st.fogEnd;
    rs.fogStart = cap > 0 ? std::min(st.fogStart, cap * 0.5f) : st.fogStart;
}

} // namespace game
