#pragma once
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "game/core/Singleton.h"

namespace game {

/// The campaign's and gameplay's sound player: a looping ambience or menu music, a looping mission
/// music and one-shot effects. Every source and clip is a setting of the scene object.
class SoundManager : public Singleton<SoundManager> {
public:
    /// A list of clips.
    using ClipList = std::vector<std::shared_ptr<engine::AudioClip>>;

    /// Looping city ambience or menu music.
    engine::Ref<engine::AudioSource> bgAmbientCity;
    /// Looping mission music.
    engine::Ref<engine::AudioSource> bgMission;
    /// One-shot effects.
    engine::Ref<engine::AudioSource> effects;

    std::shared_ptr<engine::AudioClip> citybg;        ///< city ambience of the gameplay scene
    std::shared_ptr<engine::AudioClip> chaseChase;    ///< chase music
    std::shared_ptr<engine::AudioClip> enemyShooting; ///< mission music of fights
    std::shared_ptr<engine::AudioClip> civilianDeath; ///< a civilian's death cry
    std::shared_ptr<engine::AudioClip> surrender;     ///< a civilian giving up
    std::shared_ptr<engine::AudioClip> onComplete;    ///< level complete
    std::shared_ptr<engine::AudioClip> buttonSound;   ///< button click
    std::shared_ptr<engine::AudioClip> mmSound;       ///< menu music
    std::shared_ptr<engine::AudioClip> jumpSound;     ///< landing after a jump
    std::shared_ptr<engine::AudioClip> powerUp;       ///< the robot's power-up attack
    std::shared_ptr<engine::AudioClip> robotSound;    ///< opening the robot hangar
    std::shared_ptr<engine::AudioClip> engineSound;   ///< opening the car garage
    std::shared_ptr<engine::AudioClip> missionStart;  ///< a mission starts
    ClipList arrayEffectObjectiveStart;               ///< objective start effects
    ClipList maleDeathSounds;                         ///< male death cries
    ClipList femaleDeathSounds;                       ///< female death cries
    ClipList voiceOvers;                              ///< voice-overs (no operation plays them)

    /// Sets the ambience source's clip and plays it (a running clip restarts with the new one).
    void CityBgSound(const std::shared_ptr<engine::AudioClip>& clip);
    /// Stops the mission source, sets its clip and plays it.
    void MisssionBgSound(const std::shared_ptr<engine::AudioClip>& clip);
    /// Plays `clip` once on the effects source, over whatever plays there.
    void EffectsSounds(const std::shared_ptr<engine::AudioClip>& clip);
    /// Plays the button click on the loaded scenes' sound manager; silent when there is none.
    static void PlayButtonSound();
    /// Plays a male death cry chosen at random.
    void playMaleDeathSound();
    /// Plays a female death cry chosen at random.
    void playFemaleDeathSound();
    /// Stops the effects source (cuts every one-shot on it).
    void StopObjectiveSound();
    /// Pauses the three sources.
    void PauseAll();
    /// Lets the three sources play on from where `PauseAll` paused them.
    void ResumeAll();
    /// Does nothing.
    void playVoiceOver() {}

    /// Scene-building help: loads every clip setting from "<setting name>.wav" in `folder`, and each list
    /// from "<list name>_<n>.wav" for n = 0, 1, ... as long as such files exist.
    void useClipsFrom(const std::filesystem::path& folder);

protected:
    void start() override;
    void OnApplicationQuitCallback() override {}
    void OnEnableCallback() override {}

private:
    void playRandomFrom(const ClipList& clips);
};

} // namespace game
