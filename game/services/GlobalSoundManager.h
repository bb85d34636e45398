#pragma once
#include <filesystem>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "game/core/Singleton.h"

namespace game {

/// The garage's sound player: one looping background music and one-shot voice lines and effects.
/// Every source and clip is a setting of the scene object.
class GlobalSoundManager : public Singleton<GlobalSoundManager> {
public:
    /// Plays the background music.
    engine::Ref<engine::AudioSource> audioSource;
    /// Plays the one-shots.
    engine::Ref<engine::AudioSource> effectAudioSource;

    std::shared_ptr<engine::AudioClip> cashSound;     ///< every change of the coin balance
    std::shared_ptr<engine::AudioClip> robotSelected; ///< "Robot selected"
    std::shared_ptr<engine::AudioClip> selectARobot;  ///< "Select a robot"
    std::shared_ptr<engine::AudioClip> selectACar;    ///< "Select a car"
    std::shared_ptr<engine::AudioClip> carSelected;   ///< "Car selected"
    std::shared_ptr<engine::AudioClip> welcome;       ///< "Welcome, officer"
    std::shared_ptr<engine::AudioClip> shortSiren;    ///< a short police siren
    std::shared_ptr<engine::AudioClip> shortRobot;    ///< a short robot sound (no operation plays it)
    std::shared_ptr<engine::AudioClip> bgSound;       ///< the garage menu music

    /// Sets the background source's clip to `bgSound` and plays it.
    void playBgSound();
    /// Stops the background source.
    void stopBGSound();
    /// Plays `clip` once on the effects source at volume 1.
    void playThisEffect(const std::shared_ptr<engine::AudioClip>& clip);
    /// Plays the cash sound once on the effects source at volume 1.
    void playCashSound();

    /// Scene-building help: loads every clip setting from "<setting name>.wav" in `folder`.
    void useClipsFrom(const std::filesystem::path& folder);

protected:
    void start() override;
    void OnApplicationQuitCallback() override {}
    void OnEnableCallback() override;
    void onDestroy() override;

private:
    int coinListener_ = 0; // the game state's listener id while this manager is the registered one
};

} // namespace game
