/*
 * Drives three audio sources: two that loop on the music volume and one that layers one-shot
 * effects. Callers pass a clip to the methods for the looping sources, while button clicks and the
 * random death cries go through EffectsSounds. The sources are references that may be unset, so
 * each method tests its source before use and a missing one stays silent. useClipsFrom fills the
 * clip fields from a folder; an effect whose clip is still unset plays nothing.
 */
#include "game/services/SoundManager.h"

#include "engine/core/Random.h"
#include "engine/platform/Files.h"

namespace game {

void SoundManager::start() {
    // the ambience and the mission music follow the music volume, the effects the effects volume
    if (auto* source = bgAmbientCity.get()) {
        source->setLoop(true);
        source->setGroup(engine::AudioGroup::Music);
    }
    if (auto* source = bgMission.get()) {
        source->setLoop(true);
        source->setGroup(engine::AudioGroup::Music);
    }
}

void SoundManager::CityBgSound(const std::shared_ptr<engine::AudioClip>& clip) {
    if (auto* source = bgAmbientCity.get()) {
        source->setClip(clip);
        source->play();
    }
}

void SoundManager::MisssionBgSound(const std::shared_ptr<engine::AudioClip>& clip) {
    if (auto* source = bgMission.get()) {
        source->stop();
        source->setClip(clip);
        source->play();
    }
}

void SoundManager::PlayButtonSound() {
    // The method is static, so the clip is read from the instance found here.
    if (SoundManager* sound = Instance()) sound->EffectsSounds(sound->buttonSound);
}

void SoundManager::EffectsSounds(const std::shared_ptr<engine::AudioClip>& clip) {
    auto* source = effects.get();
    // A clip setting that was never filled is a null pointer, so it is tested along with the
    // source.
    if (source && clip) {
        source->playOneShot(clip);
    }
}

void SoundManager::playRandomFrom(const ClipList& clips) {
    // An empty list has no index to draw, so nothing plays.
    if (clips.empty()) {
        return;
    }
    EffectsSounds(clips[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(clips.size())))]);
}

void SoundManager::playMaleDeathSound() {
    playRandomFrom(maleDeathSounds);
}

void SoundManager::playFemaleDeathSound() {
    playRandomFrom(femaleDeathSounds);
}

void SoundManager::StopObjectiveSound() {
    if (auto* source = effects.get()) {
        source->stop();
    }
}

void SoundManager::PauseAll() {
    for (auto* source : {bgAmbientCity.get(), bgMission.get(), effects.get()}) {
        if (source) {
            source->pause();
        }
    }
}

void SoundManager::ResumeAll() {
    for (auto* source : {bgAmbientCity.get(), bgMission.get(), effects.get()}) {
        if (source) {
            source->unPause();
        }
    }
}

void SoundManager::useClipsFrom(const std::filesystem::path& folder) {
    auto load = [&](const std::string& name) { return engine::AudioClip::load(folder / (name + ".wav")); };
    auto loadList = [&](const std::string& name) {
        ClipList clips;
        // Counting ends at the first missing number: with _0, _1 and _3 in the folder the list
        // gets two clips and _3 is not loaded. With no _0 the list comes back empty, which
        // playRandomFrom accepts.
        for (int n = 0; engine::Files::fileExists(folder / (name + "_" + std::to_string(n) + ".wav")); ++n) {
            clips.push_back(load(name + "_" + std::to_string(n)));
        }
        return clips;
    };
    citybg = load("citybg");
    chaseChase = load("chaseChase");
    enemyShooting = load("enemyShooting");
    civilianDeath = load("civilianDeath");
    surrender = load("surrender");
    onComplete = load("onComplete");
    buttonSound = load("buttonSound");
    mmSound = load("mmSound");
    jumpSound = load("jumpSound");
    powerUp = load("powerUp");
    robotSound = load("robotSound");
    engineSound = load("engineSound");
    missionStart = load("missionStart");
    arrayEffectObjectiveStart = loadList("arrayEffectObjectiveStart");
    maleDeathSounds = loadList("maleDeathSounds");
    femaleDeathSounds = loadList("femaleDeathSounds");
    voiceOvers = loadList("voiceOvers");
}

} // namespace game
