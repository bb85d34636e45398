/*
 * Plays the music and the one-shot effects through two separate sources, and sounds the cash clip
 * by itself when the game state reports a coin change. Enabling registers that listener,
 * destruction removes it, and start() begins the music. Without its source, a play or stop call
 * does nothing.
 */
#include "game/services/GlobalSoundManager.h"

#include "game/data/GameStateController.h"

namespace game {

// An id of 0 means no listener is registered, so enabling again does not add a second one that
// would double the sound.
void GlobalSoundManager::OnEnableCallback() {
    // Every coin change of the game state sounds the till.
    if (coinListener_ == 0) {
        // The listener keeps a Ref and checks it at each change, instead of relying on a bare
        // `this`.
        engine::Ref<GlobalSoundManager> self(this);
        coinListener_ = GameStateController::addChangeListener([self](const ProgressChange& change) {
            if (change.what != ProgressChange::What::Coins) {
                return;
            }
            if (auto* sound = self.get()) {
                sound->playCashSound();
            }
        });
    }
}

void GlobalSoundManager::onDestroy() {
    if (coinListener_ != 0) {
        GameStateController::removeChangeListener(coinListener_);
        coinListener_ = 0;
    }
}

void GlobalSoundManager::start() {
    if (auto* source = audioSource.get()) source->setGroup(engine::AudioGroup::Music); // the music volume
    playBgSound();
}

void GlobalSoundManager::playBgSound() {
    if (auto* source = audioSource.get()) {
        source->setClip(bgSound);
        source->play();
    }
}

void GlobalSoundManager::stopBGSound() {
    if (auto* source = audioSource.get()) {
        source->stop();
    }
}

void GlobalSoundManager::playThisEffect(const std::shared_ptr<engine::AudioClip>& clip) {
    auto* source = effectAudioSource.get();
    if (source && clip) {
        source->playOneShot(clip, 1.0f);
    }
}

void GlobalSoundManager::playCashSound() {
    playThisEffect(cashSound);
}

void GlobalSoundManager::useClipsFrom(const std::filesystem::path& folder) {
    auto load = [&](const char* name) {
        return engine::AudioClip::load(folder / (std::string(name) + ".wav"));
    };
    cashSound = load("cashSound");
    robotSelected = load("robotSelected");
    selectARobot = load("selectARobot");
    selectACar = load("selectACar");
    carSelected = load("carSelected");
    welcome = load("welcome");
    shortSiren = load("shortSiren");
    shortRobot = load("shortRobot");
    // Loading does not touch the source: the new music is heard only after the next playBgSound().
    bgSound = load("bgSound");
}

} // namespace game
