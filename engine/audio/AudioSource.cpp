/*
 * Turns a source's settings into calls on its own backend channel. `playing_` says a clip was
 * started, `sounding_` that a clip or a one-shot was, and both last until `stop`, even past the
 * clip's natural end. Setters store the value first and forward it only while `playing_` is set;
 * `play` passes the stored values along.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioBackend.h"

namespace engine {

AudioSource::AudioSource() : channel_(Audio::newChannel()) {}

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (playing_) {
        Audio::backend().setVolume(channel_, effectiveVolume());
    }
}

float AudioSource::effectiveVolume() const {
    // Muting leaves `volume_` alone, so unmuting restores it. A volume of 0.5 in a group at 0.4
    // gives 0.2.
    return mute_ ? 0.0f : volume_ * Audio::groupVolume(group_);
}

void AudioSource::setGroup(AudioGroup group) {
    group_ = group;
    refreshVolume();
}

void AudioSource::refreshVolume() {
    if (playing_) Audio::backend().setVolume(channel_, effectiveVolume());
}

void AudioSource::setPitch(float pitch) {
    pitch_ = pitch;
    if (playing_) {
        Audio::backend().setPitch(channel_, pitch_);
    }
}

void AudioSource::setMute(bool mute) {
    mute_ = mute;
    if (playing_) {
        Audio::backend().setVolume(channel_, effectiveVolume());
    }
}

void AudioSource::setLoop(bool loop) {
    if (loop_ == loop) return;
    loop_ = loop;
    if (playing_) Audio::backend().setLoop(channel_, loop_);
}

void AudioSource::play() {
    if (!clip_ || !isActiveAndEnabled()) {
        return;
    }
    Audio::backend().play(channel_, *clip_, loop_, effectiveVolume(), pitch_);
    sounding_ = true;
    playing_ = true;
    // Starting afresh also ends a pause, so a later `unPause` does nothing.
    paused_ = false;
}

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!clip || !isActiveAndEnabled()) {
        return;
    }
    // The scale may exceed 1, so the product is clamped: 0.8 at scale 2 plays at 1.
    Audio::backend().playOneShot(channel_, *clip, std::clamp(effectiveVolume() * volumeScale, 0.0f, 1.0f));
    sounding_ = true;
}

void AudioSource::pause() {
    // Tests `sounding_`, not `playing_`, so that a source with only one-shots can be paused too.
    if (sounding_ && !paused_) {
        Audio::backend().pause(channel_);
        paused_ = true;
    }
}

void AudioSource::unPause() {
    if (paused_) {
        Audio::backend().resume(channel_);
        paused_ = false;
    }
}

void AudioSource::stop() {
    if (sounding_) {
        Audio::backend().stop(channel_);
    }
    sounding_ = false;
    playing_ = false;
    paused_ = false;
}

bool AudioSource::isPlaying() const {
    // The backend has the last word, because `playing_` stays set when a clip runs out.
    return playing_ && !paused_ && Audio::backend().isPlaying(channel_);
}

void AudioSource::onEnable() {
    if (playOnAwake_ && !playedOnAwake_) {
        // Used up even if `play` finds no clip; enabling the source again does not retry.
        playedOnAwake_ = true;
        play();
    }
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::onDestroy() {
    stop();
}

} // namespace engine
